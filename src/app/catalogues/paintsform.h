#pragma once

#include "catalogues/catalogueeditor.h"
#include "widgets/datagrid.h"

#include <QWidget>

class AppContext;
class Navigator;
class QGroupBox;
class QLineEdit;

// The paints and lacquers catalogue. It has no list of its own: its grid and
// navigator show the main window's paints list, and the grid carries the main
// window's paints menu pm3, whose "Просмотр" fills this window's edit fields.
class PaintsForm : public QWidget
{
    Q_OBJECT
public:
    explicit PaintsForm(AppContext &context, QWidget *parent = nullptr);

    // Shows the window as the selection window does.
    void showCatalogue();

    QGroupBox *grpPaints;
    DataGrid *DBGrid1;
    Navigator *DBNavigator1;
    QGroupBox *grpFields;
    QLineEdit *e_paint_name, *e_paint_sign, *e_paint_price_n, *e_paint_price_m2, *e_paint_price_m, *e_paint_comment;

public slots:
    void DBNavigator1InsertClick();
    void DBNavigator1EditClick();
    // pm3 "Просмотр": the edit fields get the trimmed texts of the current paint.
    void pm3ViewClick();
    // Leaving the price per piece tidies it: ",5" becomes "0,5", blanks go.
    void e_paint_price_nExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CatalogueEditor m_editor;
};
