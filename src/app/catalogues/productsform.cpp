/*
 * Builds the products catalogue window over its own list ZQ_type_products, with a CatalogueEditor
 * set up by productsKind doing the grid, fields, adds, changes, views and deletes. Between the
 * grid and the fields sit two filter groups. Their buttons add the main data's current material or
 * paint to the current product's filter lists, or clear those lists, through the main data's
 * runner. After each filter change the product is found again by its id in every list that was
 * reopened. The label lbl_defaults pops up the context's menu pm1, whose Просмотр fills this
 * window's fields from the main data's products list.
 */
#include "catalogues/productsform.h"

#include "catalogues/cataloguelayout.h"
#include "catalogues/cataloguemenu.h"
#include "catalogues/cataloguemessages.h"
#include "catalogues/catalogues.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/statements.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"
#include "main/appcontext.h"
#include "pricing/productdefaults.h"
#include "widgets/navigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace catalogue_layout;
using namespace catalogue_messages;

namespace {

using Editor = CatalogueEditor::Field::Editor;
using enum CatalogueEditor::ListRole;

// The id column, used to read a product's id and to find the product again after a reopen.
const QString kId = schema::id;

// Its own list beside the main window's: Add and Change reopen both, the menu's
// delete only its own; a declined change still reopens them. The two boxes hold
// the product type's default price type and painting method.
// Built at first use: its item lists come from tables of the core whose own
// initialisation has no order relative to this file's.
const CatalogueEditor::Kind &productsKind()
{
    // The fields are two text fields, two editable choices over the default item lists and a
    // comment; each entry's schema field is the key that the constructor's lineEdit and comboBox
    // lookups use.
    static const CatalogueEditor::Kind kind{
        .catalogue = Catalogue::Products,
        .columnWidths = {0, 178, 84, 0, 113, 0, 0, 0},
        .frozenColumns = 2,
        .editableGrid = true,
        .searchColumn = DataGrid::SearchColumn::Current,
        .sortSetsMainSearch = true,
        .fields = {{schema::fproduct_name, "e_product_name", QStringLiteral("Наименование"), Editor::Text, 4, {}},
                   {schema::fproduct_sign, "e_product_sign", QStringLiteral("Обозначение"), Editor::Text, 2, {}},
                   {schema::fproduct_type_price_mat, "cbb_mat", QStringLiteral("тип расценки материал"), Editor::Choice,
                    2, defaultPriceTypeItems()},
                   {schema::fproduct_type_price_paint, "cbb_paint", QStringLiteral("Тип расценки окраски"),
                    Editor::Choice, 3, defaultPaintingMethodItems()},
                   {schema::fproduct_comment, "e_product_comment", QStringLiteral("Примечания"), Editor::Text, 4, {}}},
        .afterAdd = {{Shared, false}, {Own, false}},
        .addFindsName = true,
        .afterChange = {{Shared, false}, {Own, false}},
        .changeDeclinedReopens = true,
        .afterMenuDelete = {Own},
    };
    return kind;
}

// An empty hint leaves the button with no tooltip. The button has no parent until the row adds it,
// which reparents it to the row's widget.
QPushButton *addButton(QBoxLayout *row, const char *name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

}  // namespace

// The list is initialised before m_editor, which is given its address.
ProductsForm::ProductsForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      ZQ_type_products(context.data().db, QStringLiteral("ZQ_type_products"), statements::kProductsByName),
      m_context(context),
      m_editor(context, productsKind(), &ZQ_type_products)
{
    setObjectName(QStringLiteral("f_products"));
    setWindowTitle(catalogueTable(Catalogue::Products).caption);
    setWindowFont(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    grpProducts = new QGroupBox(QStringLiteral("Типы изделий"), this);
    grpProducts->setObjectName(QStringLiteral("grpProducts"));
    layout->addWidget(grpProducts);
    auto *inside = new QVBoxLayout(grpProducts);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->setSpacing(4);

    dbgrdh1 = new DataGrid(grpProducts);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    m_editor.setUpGrid(dbgrdh1);
    PopupMenu1 = m_editor.addMenu(this);
    dbgrdh1->setPopupMenu(PopupMenu1);
    inside->addWidget(dbgrdh1, 1);

    // One row holds the materials filter, a stretch, the navigator, a stretch and the paints
    // filter, which keeps the navigator centred between the two groups.
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    grpFilterMaterials = new QGroupBox(QStringLiteral("Фильтр материалы"), grpProducts);
    grpFilterMaterials->setObjectName(QStringLiteral("grpFilterMaterials"));
    auto *materialButtons = new QHBoxLayout(grpFilterMaterials);
    materialButtons->setContentsMargins(6, 2, 6, 6);
    btn_add_mat = addButton(materialButtons, "btn_add_mat", QStringLiteral("Добавить материал"),
                            QStringLiteral("Добавить выбранный в таблице материалов"));
    btn_clear_mat = addButton(materialButtons, "btn_clear_mat", QStringLiteral("Очистить"));
    controls->addWidget(grpFilterMaterials);
    controls->addStretch(1);

    DBNavigator1 = addNavigator(&ZQ_type_products, grpProducts);
    controls->addWidget(DBNavigator1, 0, Qt::AlignBottom);
    controls->addStretch(1);

    grpFilterPaints = new QGroupBox(QStringLiteral("Фильтр окраска"), grpProducts);
    grpFilterPaints->setObjectName(QStringLiteral("grpFilterPaints"));
    auto *paintButtons = new QHBoxLayout(grpFilterPaints);
    paintButtons->setContentsMargins(6, 2, 6, 6);
    btn_add_paint = addButton(paintButtons, "btn_add_paint", QStringLiteral("Добавить краску"),
                              QStringLiteral("Добавить выбранный в таблице красок"));
    btn_clear_paint = addButton(paintButtons, "btn_clear_paint", QStringLiteral("Очистить"));
    controls->addWidget(grpFilterPaints);
    inside->addLayout(controls);

    QGridLayout *fieldsGrid = nullptr;
    grpFields = addFieldsGroup(grpProducts, &fieldsGrid);
    // Narrows the bottom margin that addFieldsGroup set from 8 to 4.
    fieldsGrid->setContentsMargins(8, 4, 8, 4);
    m_editor.addFields(fieldsGrid);
    e_product_name = m_editor.lineEdit(schema::fproduct_name);
    e_product_sign = m_editor.lineEdit(schema::fproduct_sign);
    cbb_mat = m_editor.comboBox(schema::fproduct_type_price_mat);
    cbb_paint = m_editor.comboBox(schema::fproduct_type_price_paint);
    e_product_comment = m_editor.lineEdit(schema::fproduct_comment);
    lbl_defaults = new QLabel(QStringLiteral("расценки по умолчанию"), grpFields);
    lbl_defaults->setObjectName(QStringLiteral("lbl_defaults"));
    // With CustomContextMenu, a right click only emits customContextMenuRequested; the lambda
    // below turns that into pm1 at the click's screen point.
    lbl_defaults->setContextMenuPolicy(Qt::CustomContextMenu);
    fieldsGrid->addWidget(lbl_defaults, 2, 2, 1, 2, Qt::AlignHCenter);
    inside->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &ProductsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &ProductsForm::DBNavigator1EditClick);
    connect(PopupMenu1, &CatalogueMenu::viewRequested, this, &ProductsForm::viewClick);
    // pm1's Просмотр fills this window's fields whenever pm1 triggers it, wherever the menu is
    // shown.
    connect(context.pm1, &CatalogueMenu::viewRequested, this, &ProductsForm::pm1ViewClick);
    connect(lbl_defaults, &QLabel::customContextMenuRequested, this,
            [this](const QPoint &at) { m_context.pm1->popup(lbl_defaults->mapToGlobal(at)); });
    connect(btn_add_mat, &QPushButton::clicked, this, &ProductsForm::btn_add_matClick);
    connect(btn_clear_mat, &QPushButton::clicked, this, &ProductsForm::btn_clear_matClick);
    connect(btn_add_paint, &QPushButton::clicked, this, &ProductsForm::btn_add_paintClick);
    connect(btn_clear_paint, &QPushButton::clicked, this, &ProductsForm::btn_clear_paintClick);
    connect(dbgrdh1, &DataGrid::cellEdited, this, &ProductsForm::dbgrdh1CellEdited);
    connect(dbgrdh1, &DataGrid::keyDown, this, &ProductsForm::dbgrdh1KeyDown);

    placeCentred(this, 1037, 509);

    // The list is opened last, after the grid and navigator are bound; a failure leaves it closed
    // with no message.
    openAtStart(ZQ_type_products);
}

// The grid and the navigator (both in the group) read the window's own list
// until they are gone, so they go before the list does.
ProductsForm::~ProductsForm()
{
    // Deleting grpProducts takes the grid and navigator, both parented to it, before members such
    // as the list are destroyed.
    delete grpProducts;
}

void ProductsForm::showCatalogue()
{
    m_editor.showWindow(this, dbgrdh1);
}

void ProductsForm::DBNavigator1InsertClick()
{
    m_editor.insertClick();
}

void ProductsForm::DBNavigator1EditClick()
{
    m_editor.editClick();
}

void ProductsForm::viewClick()
{
    m_editor.viewClick();
}

void ProductsForm::pm1ViewClick()
{
    // Reads the main data's products list, not the window's own list.
    m_editor.viewRecord(m_context.data().products);
}

void ProductsForm::btn_add_matClick()
{
    MainData &mainData = m_context.data();
    List &products = mainData.products;
    // Both the main data's products list and its materials list need a current record; the
    // material's id is what gets added.
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    if (!mainData.materials.hasCurrent()) {
        m_context.dialogs().message(kNoMaterial);
        return;
    }
    // A refused change is reported by showRefusedChange; any other DbError is shown as kNoProduct
    // instead of the error itself, unlike the paint and clear paths.
    try {
        // The id is read before the reopens move the cursor. It is used as text for locate and as
        // a number for the filter call.
        const QString productId = products.text(kId);
        // The product's current filter text goes in together with the material's id.
        appendToFilterList(mainData.runner, FilterKind::Materials, productId.toLongLong(),
                           products.text(schema::fproduct_fltr_mat), mainData.materials.integer(kId));
        // The main list is reopened and relocated before the own list; a DbError in either one
        // stops the rest.
        for (List *list : {&products, &ZQ_type_products}) {
            list->reopen();
            list->locate(kId, productId, List::Match::Exact);
        }
    } catch (const DbError &error) {
        // A change the file refused is told as such; the product was there.
        if (!showRefusedChange(m_context.dialogs(), error))
            m_context.dialogs().message(kNoProduct);
    }
}

void ProductsForm::btn_add_paintClick()
{
    MainData &mainData = m_context.data();
    List &products = mainData.products;
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    if (!mainData.paints.hasCurrent()) {
        m_context.dialogs().message(kNoPaint);
        return;
    }
    try {
        const QString productId = products.text(kId);
        appendToFilterList(mainData.runner, FilterKind::Paints, productId.toLongLong(),
                           products.text(schema::fproduct_fltr_paint), mainData.paints.integer(kId));
        // Only the main data's products list is reopened here; ZQ_type_products is left as it was.
        products.reopen();
        products.locate(kId, productId, List::Match::Exact);
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void ProductsForm::btn_clear_matClick()
{
    clearFilter(FilterKind::Materials);
}

void ProductsForm::btn_clear_paintClick()
{
    clearFilter(FilterKind::Paints);
}

// Needs only a current product. Clearing either filter reopens and relocates both product lists,
// as adding a material does.
void ProductsForm::clearFilter(FilterKind kind)
{
    List &products = m_context.data().products;
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    try {
        // Read before the clear and the reopens, for the same relocation.
        const QString productId = products.text(kId);
        clearFilterList(m_context.data().runner, kind, productId.toLongLong());
        for (List *list : {&products, &ZQ_type_products}) {
            list->reopen();
            list->locate(kId, productId, List::Match::Exact);
        }
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void ProductsForm::dbgrdh1CellEdited(int row, const QString &field, const QString &text)
{
    m_editor.cellEdited(row, field, text);
}

void ProductsForm::dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    m_editor.gridKeyDown(key, modifiers);
}
