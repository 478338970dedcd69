/*
 * The product types catalogue window. It shows a grid over its own product list, ZQ_type_products,
 * with fields below it for adding and editing records through the navigator, combo boxes for the
 * default pricing types, and buttons that append the current material or paint to a product's
 * filter lists or clear those lists. Every change runs through the main data's ZQ_exe. Afterwards
 * the main data's product list, this window's list or both are reopened and moved back to the
 * changed record, by id or by name prefix. Database errors are caught and shown through the
 * dialogs. The filter buttons act on the main data's current product, material and paint, not on
 * the row selected in this window's grid.
 */
#include "productsform.h"

#include "cataloguelayout.h"
#include "cataloguemenu.h"
#include "cataloguemessages.h"
#include "catalogues.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/statements.h"
#include "dberrorreport.h"
#include "dialogs.h"
#include "appcontext.h"
#include "numbers.h"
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

// Schema field names, used as grid columns and as keys for reading, locating and filtering
// records.
const QString kId = schema::id;
const QString kName = schema::fproduct_name;
const QString kPriceType = schema::fproduct_type_price_mat;
const QString kPaintingMethod = schema::fproduct_type_price_paint;
const QString kMaterialFilter = schema::fproduct_fltr_mat;
const QString kPaintFilter = schema::fproduct_fltr_paint;

// Each column is given as field, caption and width; the first two stay frozen in the grid.
const QList<DataGrid::Column> kColumns = {
    {kId, QStringLiteral("ID"), 0},
    {kName, QStringLiteral("Наименование"), 178},
    {schema::fproduct_sign, QStringLiteral("Обозначение"), 84},
    {kPriceType, QStringLiteral("Материал"), 0},
    {kPaintingMethod, QStringLiteral("Окраска"), 113},
    {kMaterialFilter, QStringLiteral("Фильтр мат."), 0},
    {kPaintFilter, QStringLiteral("Фильтр крас."), 0},
    {schema::fproduct_comment, QStringLiteral("Примечания"), 0},
};

// Items of the material pricing combo. The first item is empty, and selectItem falls back to it
// when a stored value matches no item.
const QStringList kPriceTypes = {QString(), QStringLiteral("за шт."), QStringLiteral("за кв.м"),
                                 QStringLiteral("за пог.м")};
// Painting method items. Every item after the empty one starts with a space, but selectItem
// compares trimmed texts, so a stored "Верх." still selects " Верх.".
const QStringList kPaintingMethods = {QString(),
                                      QStringLiteral(" Полностью."),
                                      QStringLiteral(" Верх, торцы, вылеты."),
                                      QStringLiteral(" Верх."),
                                      QStringLiteral(" Погонные метры."),
                                      QStringLiteral(" Штучно.")};

// Adds a label and an editable combo in row 1 of the given grid column, starting at the first
// item. NoInsert keeps typed text out of the item list, so the items stay exactly as given.
QComboBox *addCombo(QGridLayout *grid, int column, const char *name, const QString &label, const QStringList &items)
{
    addLabel(grid, column, label);
    auto *combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    grid->addWidget(combo, 1, column);
    return combo;
}

// The item whose trimmed text equals the trimmed value, the last such one;
// the first, empty item when none does.
void selectItem(QComboBox *combo, const QString &value)
{
    const QString wanted = trim32(value);
    int chosen = 0;
    for (int i = 0; i < combo->count(); ++i) {
        // Later matches overwrite earlier ones. For example, the value "Верх." against
        // kPaintingMethods matches only index 3, so chosen becomes 3; an empty value matches index
        // 0.
        if (trim32(combo->itemText(i)) == wanted)
            chosen = i;
    }
    combo->setCurrentIndex(chosen);
    // The edit text is set from the chosen item as well, so the combo's line shows that item
    // rather than whatever text it held before.
    combo->setEditText(combo->itemText(chosen));
}

// Adds a named push button, with an optional tool tip, to the end of the row.
QPushButton *addButton(QBoxLayout *row, const char *name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

}  // namespace

// The window's own list is opened on the main database with the products-by-name statement. The
// grid, the navigator and the popup menu all work on this list, not on the main data's product
// list.
ProductsForm::ProductsForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool),
      ZQ_type_products(context.data().db, QStringLiteral("ZQ_type_products"), statements::kProductsByName),
      m_context(context)
{
    setObjectName(QStringLiteral("f_products"));
    setWindowTitle(QStringLiteral("Изделия"));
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
    setColumns(dbgrdh1, kColumns);
    dbgrdh1->setList(&ZQ_type_products);
    // The ID and name columns stay in place while the other columns scroll sideways.
    dbgrdh1->setFrozenColumns(2);
    dbgrdh1->setEditable(true);
    // The grid searches in its current column, keeps its search state in m_search and remembers
    // its sort in the context's main search. Esc empties the search. The two filter-list columns
    // are left out of searching.
    DataGrid::Behaviour behaviour;
    behaviour.search = &m_search;
    behaviour.sortRemembers = &context.mainSearch;
    behaviour.searchColumn = DataGrid::SearchColumn::Current;
    behaviour.afterEsc = DataGrid::AfterEsc::SearchEmpty;
    behaviour.ignoredSearchFields = {kMaterialFilter, kPaintFilter};
    dbgrdh1->setBehaviour(behaviour);
    // The popup menu runs its statements through ZQ_exe against this window's list, as the
    // products catalogue.
    PopupMenu1 =
        new CatalogueMenu(context.dialogs(), context.data().ZQ_exe, Catalogue::Products, ZQ_type_products, this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    dbgrdh1->setPopupMenu(PopupMenu1);
    inside->addWidget(dbgrdh1, 1);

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

    // The navigator moves over this window's list; its insert and edit buttons are wired to the
    // handlers below.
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

    // addFieldsGroup hands back the group's grid through fieldsGrid, which the next lines use
    // right away.
    QGridLayout *fieldsGrid = nullptr;
    grpFields = addFieldsGroup(grpProducts, &fieldsGrid);
    fieldsGrid->setContentsMargins(8, 4, 8, 4);
    e_product_name = addField(fieldsGrid, 0, "e_product_name", QStringLiteral("Наименование"));
    e_product_sign = addField(fieldsGrid, 1, "e_product_sign", QStringLiteral("Обозначение"));
    cbb_mat = addCombo(fieldsGrid, 2, "cbb_mat", QStringLiteral("тип расценки материал"), kPriceTypes);
    cbb_paint = addCombo(fieldsGrid, 3, "cbb_paint", QStringLiteral("Тип расценки окраски"), kPaintingMethods);
    e_product_comment = addField(fieldsGrid, 4, "e_product_comment", QStringLiteral("Примечания"));
    // The label sits in row 2 under both combos. Right-clicking it opens the context's pm1 menu;
    // that menu's view action fills the fields from the main data's current product
    // (pm1ViewClick).
    lbl_defaults = new QLabel(QStringLiteral("расценки по умолчанию"), grpFields);
    lbl_defaults->setObjectName(QStringLiteral("lbl_defaults"));
    lbl_defaults->setContextMenuPolicy(Qt::CustomContextMenu);
    fieldsGrid->addWidget(lbl_defaults, 2, 2, 1, 2, Qt::AlignHCenter);
    // Stretch factors 4, 2, 2, 3 and 4 make the name and comment columns the widest.
    for (const auto &[column, stretch] : {std::pair{0, 4}, {1, 2}, {2, 2}, {3, 3}, {4, 4}})
        fieldsGrid->setColumnStretch(column, stretch);
    inside->addWidget(grpFields);

    connect(DBNavigator1, &Navigator::insertClicked, this, &ProductsForm::DBNavigator1InsertClick);
    connect(DBNavigator1, &Navigator::editClicked, this, &ProductsForm::DBNavigator1EditClick);
    connect(PopupMenu1, &CatalogueMenu::viewRequested, this, &ProductsForm::viewClick);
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

    // The own list is opened once the whole window has been built.
    openAtStart(ZQ_type_products);
}

// The grid and the navigator (both in the group) read the window's own list
// until they are gone, so they go before the list does.
ProductsForm::~ProductsForm()
{
    delete grpProducts;
}

// Shows the window with its own list through the shared catalogue helper.
void ProductsForm::showCatalogue()
{
    showWithOwnList(this, ZQ_type_products, dbgrdh1, m_context.dialogs());
}

// The values come in the order name, sign, material pricing, painting method and comment,
// untrimmed. The combos give their current text, which may be typed text that matches no item.
ProductFields ProductsForm::fields() const
{
    return {e_product_name->text(), e_product_sign->text(), cbb_mat->currentText(), cbb_paint->currentText(),
            e_product_comment->text()};
}

// Adds the product from the fields, then reopens both product lists. Each list moves to the first
// record whose name starts with the trimmed name: "Стол" can land on "Стол письменный" if that
// record comes first in list order.
void ProductsForm::DBNavigator1InsertClick()
{
    try {
        addProduct(m_context.data().ZQ_exe, fields());
        const QString name = trim32(e_product_name->text());
        for (List *list : {&m_context.data().ZQ_type_products, &ZQ_type_products}) {
            list->reopen();
            list->locate(kName, name, List::Match::Prefix);
        }
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void ProductsForm::DBNavigator1EditClick()
{
    Dialogs &dialogs = m_context.dialogs();
    const bool current = ZQ_type_products.hasCurrent();
    // The id is read before the current-record check, so it is only meaningful when current is
    // true.
    const qint64 id = ZQ_type_products.integer(kId);
    const RecordUpdate update = productUpdate(id, fields());
    // An empty update is reported as "no change" before a missing record is reported.
    if (update.isEmpty()) {
        dialogs.message(kNoChangeData);
        return;
    }
    if (!current) {
        dialogs.message(kNoRecord);
        return;
    }
    const QString idText = QString::number(id);
    try {
        // Both lists are reopened and moved back to the id whether the user confirmed the change
        // or declined it.
        if (dialogs.question(kChangeCaption, kChangeQuestion))
            update.run(m_context.data().ZQ_exe);
        else
            dialogs.message(kChangeCancelled);
        for (List *list : {&m_context.data().ZQ_type_products, &ZQ_type_products}) {
            list->reopen();
            list->locate(kId, idText, List::Match::Exact);
        }
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
}

// Copies the record's trimmed texts into the fields. The combos pick the matching item through
// selectItem, or the empty first item if none matches.
void ProductsForm::showRecord(const List &list)
{
    e_product_name->setText(trim32(list.text(kName)));
    e_product_sign->setText(trim32(list.text(schema::fproduct_sign)));
    e_product_comment->setText(trim32(list.text(schema::fproduct_comment)));
    selectItem(cbb_mat, list.text(kPriceType));
    selectItem(cbb_paint, list.text(kPaintingMethod));
}

// View from this window's own menu shows the current record of its own list.
void ProductsForm::viewClick()
{
    showRecord(ZQ_type_products);
}

// View from the context's pm1 menu shows the main data's current product instead.
void ProductsForm::pm1ViewClick()
{
    showRecord(m_context.data().ZQ_type_products);
}

// Requires a current product in the main data's list and a current material. The material's id is
// appended to the product's material filter list, with the list's present text passed along; then
// both product lists are reopened on the product's id.
void ProductsForm::btn_add_matClick()
{
    MainData &data = m_context.data();
    List &products = data.ZQ_type_products;
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    if (!data.ZQ_type_materials.hasCurrent()) {
        m_context.dialogs().message(kNoMaterial);
        return;
    }
    try {
        // The id is read as text: it is converted to a number for the statement and kept as text
        // for locating the record again.
        const QString productId = products.text(kId);
        appendToFilterList(data.ZQ_exe, FilterKind::Materials, productId.toLongLong(), products.text(kMaterialFilter),
                           data.ZQ_type_materials.integer(kId));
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

// Works like the material button, but only the main data's product list is reopened afterwards,
// and every database error goes through showDbError.
void ProductsForm::btn_add_paintClick()
{
    MainData &data = m_context.data();
    List &products = data.ZQ_type_products;
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    if (!data.ZQ_type_paints.hasCurrent()) {
        m_context.dialogs().message(kNoPaint);
        return;
    }
    try {
        const QString productId = products.text(kId);
        appendToFilterList(data.ZQ_exe, FilterKind::Paints, productId.toLongLong(), products.text(kPaintFilter),
                           data.ZQ_type_paints.integer(kId));
        products.reopen();
        products.locate(kId, productId, List::Match::Exact);
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void ProductsForm::btn_clear_matClick()
{
    clearFilter(true);
}

void ProductsForm::btn_clear_paintClick()
{
    clearFilter(false);
}

// true clears the current product's material filter list and false its paint filter list; both
// product lists are then reopened on the product's id.
void ProductsForm::clearFilter(bool materials)
{
    List &products = m_context.data().ZQ_type_products;
    if (!products.hasCurrent()) {
        m_context.dialogs().message(kNoProduct);
        return;
    }
    try {
        const QString productId = products.text(kId);
        clearFilterList(m_context.data().ZQ_exe, materials ? FilterKind::Materials : FilterKind::Paints,
                        productId.toLongLong());
        for (List *list : {&products, &ZQ_type_products}) {
            list->reopen();
            list->locate(kId, productId, List::Match::Exact);
        }
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

// The id comes from the edited row of this window's list, and only that one field is updated with
// the typed text. CellEditError is caught before DbError, so its own message is shown as a plain
// message.
void ProductsForm::dbgrdh1CellEdited(int row, const QString &field, const QString &text)
{
    try {
        const QString idText = ZQ_type_products.text(row, kId);
        updateCatalogueCell(m_context.data().ZQ_exe, Catalogue::Products, idText.toLongLong(), field, text);
        ZQ_type_products.reopen();
        ZQ_type_products.locate(kId, idText, List::Match::Exact);
    } catch (const CellEditError &refused) {
        m_context.dialogs().message(refused.message());
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
}

void ProductsForm::dbgrdh1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only exactly Ctrl+Delete deletes; Ctrl+Shift+Delete, for example, does nothing here.
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier)
        deleteFromGrid(m_context.dialogs(), m_context.data().ZQ_exe, Catalogue::Products, ZQ_type_products);
}
