/*
 * Helpers shared by the catalogue windows for styling, placing and filling them. The add* helpers
 * lay out a row of fields with the label in grid row 0 and the editor in row 1 of the same column,
 * so each caller picks one column per field. The two list helpers handle errors differently.
 * openAtStart drops a DbError without a word, while showWithOwnList reports it and still binds the
 * grid and shows the window.
 */
#include "catalogues/cataloguelayout.h"

#include "db/dberror.h"
#include "db/list.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"
#include "widgets/formparts.h"
#include "widgets/navigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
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
    // The titles are measured with the grid's font as it is at the time of the call.
    grid->setColumns(fittedToTitles(columns, grid->font()));
}

QList<DataGrid::Column> catalogueGridColumns(Catalogue catalogue, const QList<int> &widths)
{
    const QList<CatalogueColumn> &columns = catalogueTable(catalogue).columns;
    QList<DataGrid::Column> grid;
    grid.reserve(columns.size());
    // widths.value(i) gives 0 past the end of widths, so a short list leaves the trailing columns
    // at 0: widths {0, 178} over four columns gives 0, 178, 0, 0.
    for (qsizetype i = 0; i < columns.size(); ++i)
        grid.append({columns.at(i).field, columns.at(i).title, widths.value(i)});
    return grid;
}

QLabel *addLabel(QGridLayout *grid, int column, const QString &text)
{
    auto *label = new QLabel(text);
    grid->addWidget(label, 0, column);
    return label;
}

QLineEdit *addField(QGridLayout *grid, int column, const char *name, const QString &label, const QString &text)
{
    addLabel(grid, column, label);
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    grid->addWidget(edit, 1, column);
    return edit;
}

QComboBox *addChoice(QGridLayout *grid, int column, const char *name, const QString &label, const QStringList &items)
{
    addLabel(grid, column, label);
    auto *combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // The box is editable so a value can be typed, but NoInsert keeps typed text out of the item
    // list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    grid->addWidget(combo, 1, column);
    return combo;
}

Navigator *addNavigator(List *list, QWidget *parent)
{
    auto *navigator = new Navigator(list, Navigator::Buttons::MovesInsertEdit, parent);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setToolTip(QStringLiteral("Управление записями"));
    navigator->setFixedSize(204, 25);
    return navigator;
}

QGroupBox *addFieldsGroup(QWidget *parent, QGridLayout **fields)
{
    auto *group = new QGroupBox(QStringLiteral("Просмотр/Добавить/Изменить"), parent);
    group->setObjectName(QStringLiteral("grpFields"));
    *fields = new QGridLayout(group);
    (*fields)->setContentsMargins(8, 4, 8, 8);
    (*fields)->setVerticalSpacing(2);
    return group;
}

void openAtStart(List &list)
{
    try {
        list.open();
    } catch (const DbError &) {
    }
}

void showWithOwnList(QWidget *window, List &list, DataGrid *grid, Dialogs &dialogs)
{
    try {
        // A failed open is reported, yet the grid is still bound to the list and the window is
        // still shown.
        list.open();
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
    DbGridEhOpti(grid, &list);
    grid->setEnabled(true);
    window->show();
    // Raising and activating bring an already open window to the front and give it focus.
    window->raise();
    window->activateWindow();
}

}  // namespace catalogue_layout
