#pragma once

#include "catalogues/catalogueeditor.h"
#include "db/list.h"
#include "widgets/datagrid.h"

#include <QWidget>

class CatalogueMenu;
class AppContext;
class Navigator;
class QGroupBox;
class QLineEdit;

// The materials catalogue: a grid over the window's own materials list, a navigator
// whose Insert and Edit add and change a material from the edit fields, and a
// pop-up menu to delete a material or view it in the edit fields. Every change
// reopens both the window's own list and the main window's materials list.
class MaterialsForm : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialsForm(AppContext &context, QWidget *parent = nullptr);
    ~MaterialsForm() override;

    // Shows the window as the selection window does: its own list opened when
    // closed, the grid's columns fitted and the grid enabled.
    void showCatalogue();

    // The window's own list of materials, ordered by name.
    List ZQ_type_materials;

    QGroupBox *grpMaterials;
    DataGrid *dbgrdh1;
    CatalogueMenu *PopupMenu1;
    Navigator *DBNavigator1;
    QGroupBox *grpFields;
    QLineEdit *e_material_name, *e_material_sign, *e_material_price_n, *e_material_price_m2, *e_material_price_m,
        *e_material_comment;

public slots:
    void DBNavigator1InsertClick();
    void DBNavigator1EditClick();
    // "Просмотр": the edit fields get the trimmed texts of the current material.
    void viewClick();
    // The six edit fields get the trimmed texts of a materials list's current record.
    void viewRecord(const List &list);
    void dbgrdh1CellEdited(int row, const QString &field, const QString &text);
    // Ctrl+Del in the grid deletes the current record after the grid's own question.
    void dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers);

private:
    CatalogueEditor m_editor;
};
