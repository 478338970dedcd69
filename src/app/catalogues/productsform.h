#pragma once

#include "catalogues/catalogueeditor.h"
#include "db/list.h"
#include "widgets/datagrid.h"

#include <QWidget>

class CatalogueMenu;
class AppContext;
class Navigator;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The product types catalogue: a grid over the window's own list of product types,
// a navigator whose Insert and Edit add and change a product type from the edit
// fields, an own pop-up menu to delete or view one, and the buttons that add the
// material or paint current in the main window's lists to the filter lists of the
// product type current in the main window's product list, or clear them.
class ProductsForm : public QWidget
{
    Q_OBJECT
public:
    explicit ProductsForm(AppContext &context, QWidget *parent = nullptr);
    ~ProductsForm() override;

    // Shows the window as the selection window does: its own list opened when
    // closed, the grid's columns fitted and the grid enabled.
    void showCatalogue();

    // The window's own list of product types, ordered by name.
    List ZQ_type_products;

    QGroupBox *grpProducts;
    DataGrid *dbgrdh1;
    CatalogueMenu *PopupMenu1;
    QGroupBox *grpFilterMaterials;
    QPushButton *btn_add_mat, *btn_clear_mat;
    Navigator *DBNavigator1;
    QGroupBox *grpFilterPaints;
    QPushButton *btn_add_paint, *btn_clear_paint;
    QGroupBox *grpFields;
    QLineEdit *e_product_name, *e_product_sign, *e_product_comment;
    QComboBox *cbb_mat, *cbb_paint;
    // "расценки по умолчанию", carrying the main window's product menu pm1.
    QLabel *lbl_defaults;

public slots:
    void DBNavigator1InsertClick();
    void DBNavigator1EditClick();
    // "Просмотр" of the own menu: the current product type of the window's own list.
    void viewClick();
    // pm1 "Просмотр": the current product type of the main window's product list.
    void pm1ViewClick();
    void btn_add_matClick();
    void btn_add_paintClick();
    void btn_clear_matClick();
    void btn_clear_paintClick();
    void dbgrdh1CellEdited(int row, const QString &field, const QString &text);
    // Ctrl+Del in the grid deletes the current record after the grid's own question.
    void dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers);

private:
    void clearFilter(FilterKind kind);

    AppContext &m_context;
    CatalogueEditor m_editor;
};
