#include "cataloguelayout.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace catalogue_layout {

void setWindowFont(QWidget *window)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    window->setFont(font);
}

void placeCentred(QWidget *window, int width, int height)
{
    window->resize(width, height);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void setColumns(DataGrid *grid, QList<DataGrid::Column> columns)
{
    const QFontMetrics metrics(grid->font());
    for (DataGrid::Column &column : columns) {
        if (column.width == 0)
            column.width = std::max(64, metrics.horizontalAdvance(column.title) + 16);
    }
    grid->setColumns(columns);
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

}  // namespace catalogue_layout
