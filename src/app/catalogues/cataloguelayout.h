#pragma once

#include "db/cataloguetable.h"
#include "widgets/datagrid.h"

#include <QString>

class Dialogs;
class List;
class Navigator;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// Building blocks shared by the three catalogue windows.
namespace catalogue_layout {

// Tahoma, 13 pixels, the font of the program's windows.
void setWindowFont(QWidget *window);
// Sizes the window's client area and centres it on the screen.
void placeCentred(QWidget *window, int width, int height);
// Gives the grid its columns; a column whose width is 0 is as wide as its title needs.
void setColumns(DataGrid *grid, const QList<DataGrid::Column> &columns);
// The catalogue's columns under their titles, at the widths given in column order.
QList<DataGrid::Column> catalogueGridColumns(Catalogue catalogue, const QList<int> &widths);
// An edit field under its label, in the given column of a row of fields.
QLineEdit *addField(QGridLayout *grid, int column, const char *name, const QString &label, const QString &text = {});
// An editable combo box of the items, on its first item, under its label.
QComboBox *addChoice(QGridLayout *grid, int column, const char *name, const QString &label, const QStringList &items);
// The label above a field or combo box in a row of fields.
QLabel *addLabel(QGridLayout *grid, int column, const QString &text);

// The catalogue's record navigator: moves, Insert and Edit, under its hint.
Navigator *addNavigator(List *list, QWidget *parent);
// The group "Просмотр/Добавить/Изменить" and the grid its fields go into.
QGroupBox *addFieldsGroup(QWidget *parent, QGridLayout **fields);
// Opens a window's own list at creation; without a database it stays closed, as
// the main window has already reported.
void openAtStart(List &list);
// Shows the window over its own list: the list opened, the grid's widths fitted
// and the grid enabled.
void showWithOwnList(QWidget *window, List &list, DataGrid *grid, Dialogs &dialogs);

}  // namespace catalogue_layout
