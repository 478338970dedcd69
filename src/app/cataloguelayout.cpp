/*
 * Helpers the catalogue windows use to build their frames: the window font, centred placement,
 * grid columns fitted to their titles, and labels set over edit fields in a two-row grid layout.
 */
#include "cataloguelayout.h"

#include "widgets/formparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace catalogue_layout {

void setWindowFont(QWidget *window)
{
    window->setFont(tahoma(13));
}

void placeCentred(QWidget *window, int width, int height)
{
    window->resize(width, height);
    centreOnScreen(window);
}

void setColumns(DataGrid *grid, const QList<DataGrid::Column> &columns)
{
    grid->setColumns(fittedToTitles(columns, grid->font()));
}

QLabel *addLabel(QGridLayout *grid, int column, const QString &text)
{
    auto *label = new QLabel(text);
    grid->addWidget(label, 0, column);
    return label;
}

// The label goes in row 0 and the edit in row 1 of the same column, so one row of fields fills two
// grid rows.
QLineEdit *addField(QGridLayout *grid, int column, const char *name, const QString &label, const QString &text)
{
    addLabel(grid, column, label);
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    grid->addWidget(edit, 1, column);
    return edit;
}

}  // namespace catalogue_layout
