/*
 * Builds the materials catalogue window over its own list ZQ_type_materials. A CatalogueEditor set
 * up by materialsKind does the grid setup, the pop-up menu, the edit fields, adding, changing,
 * viewing and deleting. The constructor builds the widgets, connects the navigator, menu and grid
 * signals to slots that each forward to the editor, and opens the list last. The destructor
 * deletes the widgets that read the list before the members are destroyed.
 */
#include "catalogues/materialsform.h"

#include "main/appcontext.h"
#include "catalogues/cataloguelayout.h"
#include "catalogues/cataloguemenu.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/statements.h"
#include "widgets/navigator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace catalogue_layout;

namespace {

using enum CatalogueEditor::ListRole;

// Its own list beside the main window's: Add and Change reopen both, each cursor
// from the last record on, and so does the menu's delete; a declined change still
// reopens them.
// Built at first use: its item lists come from tables of the core whose own
// initialisation has no order relative to this file's.
const CatalogueEditor::Kind &materialsKind()
{
    // Because editableGrid is true, the constructor connects the grid's cellEdited and keyDown
    // signals; the read-only paints grid has no such connections.
    static const CatalogueEditor::Kind kind{
        .catalogue = Catalogue::Materials,
        .columnWidths = {0, 472, 84, 0, 113, 0, 0},
        .frozenColumns = 2,
        .editableGrid = true,
        .searchColumn = DataGrid::SearchColumn::Remembered,
        .sortSetsMainSearch = false,
        .fields = CatalogueEditor::pricedItemFields(Catalogue::Materials,
                                                    {"e_material_name", "e_material_sign", "e_material_price_n",
                                                     "e_material_price_m2", "e_material_price_m", "e_material_comment"},
                                                    5),
        .afterAdd = {{Shared, true}, {Own, true}},
        .addFindsName = true,
        .afterChange = {{Shared, false}, {Own, true}},
        .changeDeclinedReopens = true,
        .afterMenuDelete = {Shared, Own},
    };
    return kind;
}

}  // namespace

// m_editor is handed the address of ZQ_type_materials, so the list must be constructed first;
// members initialise in declaration order, and the list is declared before the editor.
MaterialsForm::MaterialsForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      ZQ_type_materials(context.data().db, QStringLiteral("ZQ_type_materials"), statements::kMaterialsByName),
      m_editor(context, materialsKind(), &ZQ_type_materials)
{
    setObjectName(QStringLiteral("f_materials"));
    setWindowTitle(catalogueTable(Catalogue::Materials).caption);
    setWindowFont(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);

    grpMaterials = new QGroupBox(QStringLiteral("Виды материалов"), this);
    grpMaterials->setObjectName(QStringLiteral("grpMaterials"));
    auto *gridBox = new QVBoxLayout(grpMaterials);
    gridBox->setContentsMargins(4, 4, 4, 4);
    dbgrdh1 = new DataGrid(grpMaterials);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    m_editor.setUpGrid(dbgrdh1);
    // The editor creates the pop-up menu and the grid only carries it; its viewRequested signal is
    // connected below.
    PopupMenu1 = m_editor.addMenu(this);
    dbgrdh1->setPopupMenu(PopupMenu1);
    gridBox->addWidget(dbgrdh1);
    layout->addWidget(grpMaterials, 1);

    // The navigator is a direct child of the window, not of grpMaterials, which is why the
    // destructor deletes it separately.
    DBNavigator1 = addNavigator(&ZQ_type_materials, this);
    layout->addWidget(DBNavigator1, 0, Qt::AlignHCenter);

    QGridLayout *fieldsGrid = nullptr;
    grpFields = addFieldsGroup(this, &fieldsGrid);
    // The edit fields must exist before the lineEdit lookups, which find them by schema field
    // name.
    m_editor.addFields(fieldsGrid);
    e_material_name = m_editor.lineEdit(schema::fmaterial_name);
    e_material_sign = m_editor.lineEdit(schema::fmaterial_sign);
    e_material_price_n = m_editor.lineEdit(schema::fmaterial_price_n);
    e_material_price_m2 = m_editor.lineEdit(schema::fmaterial_price_m2);
    e_material_price_m = m_editor.lineEdit(schema::fmaterial_price_m);
    e_material_comment = m_editor.lineEdit(schema::fmaterial_comment);
    layout->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &MaterialsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &MaterialsForm::DBNavigator1EditClick);
    connect(PopupMenu1, &CatalogueMenu::viewRequested, this, &MaterialsForm::viewClick);
    connect(dbgrdh1, &DataGrid::cellEdited, this, &MaterialsForm::dbgrdh1CellEdited);
    connect(dbgrdh1, &DataGrid::keyDown, this, &MaterialsForm::dbgrdh1KeyDown);

    placeCentred(this, 1109, 487);

    // The list is opened after the grid and navigator are bound; a DbError here leaves the list
    // closed with no message.
    openAtStart(ZQ_type_materials);
}

// The grid and the navigator read the window's own list until they are gone,
// so they go before the list does.
MaterialsForm::~MaterialsForm()
{
    // QWidget's destructor, which would otherwise delete these children, runs only after members
    // such as the list are destroyed; deleting grpMaterials takes the grid with it.
    delete grpMaterials;
    delete DBNavigator1;
}

void MaterialsForm::showCatalogue()
{
    m_editor.showWindow(this, dbgrdh1);
}

void MaterialsForm::DBNavigator1InsertClick()
{
    m_editor.insertClick();
}

void MaterialsForm::DBNavigator1EditClick()
{
    m_editor.editClick();
}

void MaterialsForm::viewClick()
{
    m_editor.viewClick();
}

void MaterialsForm::viewRecord(const List &list)
{
    m_editor.viewRecord(list);
}

void MaterialsForm::dbgrdh1CellEdited(int row, const QString &field, const QString &text)
{
    m_editor.cellEdited(row, field, text);
}

void MaterialsForm::dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    m_editor.gridKeyDown(key, modifiers);
}
