#pragma once

#include "widgets/datagrid.h"

#include <QString>

class QGridLayout;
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
// An edit field under its label, in the given column of a row of fields.
QLineEdit *addField(QGridLayout *grid, int column, const char *name, const QString &label,
                    const QString &text = {});
// The label above a field or combo box in a row of fields.
QLabel *addLabel(QGridLayout *grid, int column, const QString &text);

}  // namespace catalogue_layout
