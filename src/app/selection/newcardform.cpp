/*
 * The selection window for adding a line to the order's project. Three grids show the main data's
 * product, material and paint lists, each with a "Выбрано" box that confirms the choice, plus size
 * fields and pricing combos. Picking a product by click, by Enter or by leaving its grid takes the
 * product's default pricing and may narrow the material and paint lists to the product's filter
 * lists. Picking a material may fill the thickness. BitBtn1 needs all three boxes ticked, prices
 * the line into the project grid's new row and, on success, resets the boxes and filters. Enter
 * moves focus along a fixed chain through the event filter.
 */
#include "selection/newcardform.h"

#include "db/list.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/statements.h"
#include "main/dialogs.h"
#include "main/appcontext.h"
#include "catalogues/cataloguelayout.h"
#include "catalogues/materialsform.h"
#include "text/numbers.h"
#include "catalogues/paintsform.h"
#include "pricing/plywood.h"
#include "pricing/pricing.h"
#include "pricing/productdefaults.h"
#include "catalogues/productsform.h"
#include "pricing/selectedline.h"
#include "widgets/formparts.h"
#include "widgets/keyfilter.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// A typed Enter arrives as this character code, which the key-press handlers compare against.
constexpr char16_t kEnter = 13;

const QString kNotConfirmed = QStringLiteral("Не подтвержден выбор!!");
const QString kBadPrice = QStringLiteral("Возможно в справочнике некорректная расценка");
const QString kNoSize = QStringLiteral("Не задан размер");

const QList<DataGrid::Column> kMaterialColumns = {
    {schema::id, schema::id, 30},
    {schema::fmaterial_name, QStringLiteral("Наименование"), 220},
    {schema::fmaterial_sign, QStringLiteral("Обозн."), 110},
    {schema::fmaterial_price_m, QStringLiteral("пог.м"), 80},
    {schema::fmaterial_price_m2, QStringLiteral("кв.м."), 80},
    {schema::fmaterial_price_n, QStringLiteral("за шт."), 80},
    {schema::fmaterial_comment, QStringLiteral("Примеч."), 200},
};

const QList<DataGrid::Column> kPaintColumns = {
    {schema::id, schema::id, 30},
    {schema::fpaint_name, QStringLiteral("Наименование"), 200},
    {schema::fpaint_sign, QStringLiteral("Обозн."), 80},
    {schema::fpaint_price_m, QStringLiteral("пог.м"), 60},
    {schema::fpaint_price_m2, QStringLiteral("кв.м"), 60},
    {schema::fpaint_price_n, QStringLiteral("шт."), 60},
    {schema::fpaint_comment, QStringLiteral("Примеч."), 160},
};

QPushButton *addDefaultButton(QWidget *parent, const char *name, const QRect &place, const QString &caption,
                              const QString &hint = {})
{
    QPushButton *button = addButton(parent, name, place, caption, hint);
    // A focused button is pressed by Enter as well as by the space bar.
    button->setAutoDefault(true);
    return button;
}

// A check box with a bold caption in the given colour, placed at the given point and sized to its
// text.
QCheckBox *addCheckBox(QWidget *parent, const char *name, int left, int top, const QString &caption,
                       const QColor &colour, const QString &hint = {})
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    box->move(left, top);
    box->adjustSize();
    return box;
}

QComboBox *addComboBox(QWidget *parent, const char *name, const QRect &place, const QStringList &items, int current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // A typed text stays a text: it is never added as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(current);
    box->setGeometry(place);
    return box;
}

// The first two columns stay frozen. The shared selection search fills both of the first two
// behaviour slots, the remembered current column is searched, and Esc stops the search.
DataGrid *addGrid(QWidget *parent, const char *name, const QRect &place, const QList<DataGrid::Column> &columns,
                  List *list, SearchFamily *search)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(place);
    grid->setColumns(columns);
    grid->setList(list);
    grid->setFrozenColumns(2);
    grid->setBehaviour({search, search, DataGrid::SearchColumn::CurrentRemembered, DataGrid::AfterEsc::Stop, {}});
    return grid;
}

}  // namespace

// The groups are built before the keyboard setup, because setUpKeyboard refers to widgets from
// every group.
NewCardForm::NewCardForm(AppContext &context, QWidget *parent) : QWidget(parent, Qt::Tool), m_context(context)
{
    setObjectName(QStringLiteral("f_new_card"));
    setWindowTitle(QStringLiteral("Форма подбора"));
    setFont(tahoma(13));

    buildProducts();
    buildMaterials();
    buildPaints();
    buildAdd();
    setUpKeyboard();

    setFixedSize(925, 802);
    centreOnScreen(this);
}

NewCardForm::~NewCardForm()
{
    // Disconnecting here, before the base class destroys the child widgets, keeps focus changes
    // during that teardown from reaching focusChanged on a half-destroyed window.
    disconnect(qApp, &QApplication::focusChanged, this, &NewCardForm::focusChanged);
}

void NewCardForm::buildProducts()
{
    grpProducts = new QGroupBox(QStringLiteral("Изделия"), this);
    grpProducts->setObjectName(QStringLiteral("grpProducts"));
    grpProducts->setGeometry(4, 2, 917, 300);
    QWidget *g = grpProducts;

    BitBtn3 = addDefaultButton(g, "BitBtn3", {10, 38, 100, 28}, QStringLiteral("Справочник"));
    lblQuantity = addLabel(g, 124, 24, QStringLiteral("Количество"));
    e_quntity = addEdit(g, "e_quntity", {124, 40, 80, 26}, QStringLiteral("0"));
    lblLength = addLabel(g, 216, 24, QStringLiteral("Длина (м)"));
    e_length = addEdit(g, "e_length", {216, 40, 80, 26}, QStringLiteral("0"));
    lblWidth = addLabel(g, 308, 24, QStringLiteral("Ширина (м)"));
    e_width = addEdit(g, "e_width", {308, 40, 80, 26}, QStringLiteral("0"));
    lblThick = addLabel(g, 400, 24, QStringLiteral("Толщина (м)"));
    e_thick = addEdit(g, "e_thick", {400, 40, 80, 26}, QStringLiteral("0"));
    chbx_product = addCheckBox(g, "chbx_product", 504, 44, QStringLiteral("Выбрано"), Qt::red);

    // Product columns come from the catalogue layout, with these widths.
    dbgrdh1 =
        addGrid(g, "dbgrdh1", {8, 74, 901, 218},
                catalogue_layout::catalogueGridColumns(Catalogue::Products, {30, 190, 90, 80, 140, 110, 110, 200}),
                &m_context.data().products, &selectionSearch);

    connect(BitBtn3, &QPushButton::clicked, this, &NewCardForm::BitBtn3Click);
    connect(chbx_product, &QCheckBox::toggled, this, &NewCardForm::chbx_productClick);
    connect(dbgrdh1, &QAbstractItemView::clicked, this, &NewCardForm::dbgrdh1CellClick);
    connect(dbgrdh1, &DataGrid::keyPressed, this, &NewCardForm::dbgrdh1KeyPress);
    connect(dbgrdh1, &DataGrid::keyDown, this, &NewCardForm::dbgrdh1KeyDown);
}

void NewCardForm::buildMaterials()
{
    grpMaterials = new QGroupBox(QStringLiteral("Материалы"), this);
    grpMaterials->setObjectName(QStringLiteral("grpMaterials"));
    grpMaterials->setGeometry(4, 304, 917, 262);
    QWidget *g = grpMaterials;

    BitBtn4 = addDefaultButton(g, "BitBtn4", {10, 38, 100, 28}, QStringLiteral("Справочник"));
    lblPriceType = addLabel(g, 124, 24, QStringLiteral("Тип расценки"));
    // The material pricing starts at the per-square-metre item and the painting method at Full;
    // product defaults overwrite both later.
    cbb3 = addComboBox(g, "cbb3", {124, 40, 140, 26}, kPriceTypes, PriceType::PerSquareMetre);
    chbx_material = addCheckBox(g, "chbx_material", 284, 44, QStringLiteral("Выбрано"), Qt::red);
    chbx_fltr_mat = addCheckBox(g, "chbx_fltr_mat", 394, 44, QStringLiteral("Фильтр"), Qt::blue,
                                QStringLiteral("Фильтр списка материалов по изделию"));

    dbgrdh2 = addGrid(g, "dbgrdh2", {8, 74, 901, 180}, kMaterialColumns, &m_context.data().materials, &selectionSearch);

    connect(BitBtn4, &QPushButton::clicked, this, &NewCardForm::BitBtn4Click);
    connect(chbx_fltr_mat, &QCheckBox::toggled, this, &NewCardForm::chbx_fltr_matClick);
    connect(dbgrdh2, &QAbstractItemView::clicked, this, &NewCardForm::dbgrdh2CellClick);
    connect(dbgrdh2, &DataGrid::keyPressed, this, &NewCardForm::dbgrdh2KeyPress);
}

void NewCardForm::buildPaints()
{
    grpPaints = new QGroupBox(QStringLiteral("Окраска"), this);
    grpPaints->setObjectName(QStringLiteral("grpPaints"));
    grpPaints->setGeometry(4, 568, 604, 230);
    QWidget *g = grpPaints;

    BitBtn2 = addDefaultButton(g, "BitBtn2", {10, 38, 100, 28}, QStringLiteral("Справочник"));
    lblMethod = addLabel(g, 124, 24, QStringLiteral("Метод "));
    cbb1 = addComboBox(g, "cbb1", {124, 40, 196, 26}, kPaintingMethods, PaintingMethod::Full);
    chbx_paint = addCheckBox(g, "chbx_paint", 334, 44, QStringLiteral("Выбрано"), Qt::red);
    chbx_fltr_paint = addCheckBox(g, "chbx_fltr_paint", 444, 44, QStringLiteral("Фильтр"), Qt::blue,
                                  QStringLiteral("Фильтр списка красок по изделию"));

    dbgrdh3 = addGrid(g, "dbgrdh3", {8, 74, 588, 148}, kPaintColumns, &m_context.data().paints, &selectionSearch);

    connect(BitBtn2, &QPushButton::clicked, this, &NewCardForm::BitBtn2Click);
    connect(chbx_fltr_paint, &QCheckBox::toggled, this, &NewCardForm::chbx_fltr_paintClick);
    connect(dbgrdh3, &DataGrid::keyPressed, this, &NewCardForm::dbgrdh3KeyPress);
}

void NewCardForm::buildAdd()
{
    grpAdd = new QGroupBox(this);
    grpAdd->setObjectName(QStringLiteral("grpAdd"));
    grpAdd->setGeometry(612, 568, 309, 230);
    QWidget *g = grpAdd;

    BitBtn1 = addDefaultButton(g, "BitBtn1", {8, 22, 293, 36}, QStringLiteral("Внести в проект  спецификации"),
                               QStringLiteral("Вносит в проект  спецификации"));
    BitBtn1->setFont(tahoma(13, true));
    lblAdded = addLabel(g, 8, 66, QStringLiteral("внесены изделия"));

    ListBox1 = new QListWidget(g);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Список вносимых изделий в данном сеансе подготовки заказа"));
    ListBox1->setGeometry(8, 84, 293, 138);
    ListBox1->setFont(tahoma(13, true));
    QPalette palette = ListBox1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    ListBox1->setPalette(palette);

    connect(BitBtn1, &QPushButton::clicked, this, &NewCardForm::BitBtn1Click);
}

void NewCardForm::setUpKeyboard()
{
    // Quantity accepts only whole-number keys; the three sizes accept decimal keys.
    KeyFilter::install(e_quntity, &filterWholeKey);
    for (QLineEdit *edit : {e_length, e_width, e_thick})
        KeyFilter::install(edit, &filterDecimalKey);

    // Each key is the widget where Enter is pressed and each value is where focus goes next. For
    // example, Enter in e_thick moves to chbx_product, and Enter there moves to the materials
    // grid.
    m_enterMoves = {
        {e_quntity, e_length},   {e_length, e_width},      {e_width, e_thick},       {e_thick, chbx_product},
        {chbx_product, dbgrdh2}, {chbx_material, dbgrdh3}, {chbx_fltr_mat, dbgrdh3}, {chbx_fltr_paint, dbgrdh3},
        {cbb1, chbx_paint},      {chbx_paint, BitBtn1},
    };
    // The filter is installed on every key of the chain, which also lets the four size fields
    // report leaving.
    for (auto move = m_enterMoves.cbegin(); move != m_enterMoves.cend(); ++move)
        move.key()->installEventFilter(this);

    // Focus changes are watched application-wide so that leaving the products grid can be noticed.
    connect(qApp, &QApplication::focusChanged, this, &NewCardForm::focusChanged);
}

void NewCardForm::setCatalogueWindows(ProductsForm *products, MaterialsForm *materials, PaintsForm *paints)
{
    m_products = products;
    m_materials = materials;
    m_paints = paints;
}

// Runs the command and shows the message of any std::exception as an error. Exceptions of other
// types are not caught here.
void NewCardForm::reporting(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &failure) {
        m_context.dialogs().error(QString::fromStdString(failure.what()));
    }
}

// Reopens the three lists with their by-name statements and unticks the three confirmation boxes;
// the filter boxes are left as they are. The window is then shown and brought forward, each grid
// is fitted to its list, and focus goes to the products grid.
void NewCardForm::openSelection()
{
    reporting([this] {
        MainData &mainData = m_context.data();
        const std::pair<List *, const QString *> ordered[] = {
            {&mainData.products, &statements::kProductsByName},
            {&mainData.materials, &statements::kMaterialsByName},
            {&mainData.paints, &statements::kPaintsByName},
        };
        for (const auto &[list, statement] : ordered)
            reopenWith(*list, *statement);
        for (QCheckBox *box : {chbx_product, chbx_material, chbx_paint})
            box->setChecked(false);
        show();
        raise();
        activateWindow();
        DbGridEhOpti(dbgrdh1, &mainData.products);
        DbGridEhOpti(dbgrdh2, &mainData.materials);
        DbGridEhOpti(dbgrdh3, &mainData.paints);
        dbgrdh1->setFocus();
    });
}

void NewCardForm::clearAddedProducts()
{
    ListBox1->clear();
}

// Gives an index only when the edit text equals that item's text exactly. For example, cbb3 at
// index 2 with its text edited to "за кв.м " gives nullopt, and the typed text is used instead.
std::optional<int> NewCardForm::chosenItem(const QComboBox *box)
{
    const int index = box->currentIndex();
    if (index < 0 || box->currentText() != box->itemText(index))
        return std::nullopt;
    return index;
}

// Sets both combos from the current product's stored pricing texts through defaultItemIndex.
void NewCardForm::takeProductDefaults()
{
    const List &products = m_context.data().products;
    cbb3->setCurrentIndex(defaultItemIndex(kPriceTypes, products.text(schema::fproduct_type_price_mat)));
    cbb1->setCurrentIndex(defaultItemIndex(kPaintingMethods, products.text(schema::fproduct_type_price_paint)));
}

// Narrows the material and paint lists to the current product's filter lists. With Enter, a blank
// filter list shows every record. A "Фильтр" box is ticked only when its list was narrowed and is
// never cleared here; ticking it does not reopen the list, because its handler acts only on
// clearing.
void NewCardForm::applyProductFilters(FilterVariant variant)
{
    MainData &mainData = m_context.data();
    const QString materials = mainData.products.text(schema::fproduct_fltr_mat);
    const QString paints = mainData.products.text(schema::fproduct_fltr_paint);
    const bool showAllWhenBlank = variant == FilterVariant::Enter;
    if (narrowToFilterList(mainData.materials, FilterKind::Materials, materials, showAllWhenBlank))
        chbx_fltr_mat->setChecked(true);
    if (narrowToFilterList(mainData.paints, FilterKind::Paints, paints, showAllWhenBlank))
        chbx_fltr_paint->setChecked(true);
}

// The thickness field changes only when a thickness is found in the current material's name;
// otherwise it keeps its text.
void NewCardForm::takePlywoodThickness()
{
    const std::optional<QString> thickness = plywoodThickness(m_context.data().materials.text(schema::fmaterial_name));
    if (thickness)
        e_thick->setText(*thickness);
}

void NewCardForm::dbgrdh1CellClick()
{
    reporting([this] {
        takeProductDefaults();
        applyProductFilters(FilterVariant::Click);
    });
}

// Enter applies the filters before the defaults, the reverse of a click, and then moves focus to
// the quantity field.
void NewCardForm::dbgrdh1KeyPress(QChar c)
{
    if (c != QChar(kEnter))
        return;
    reporting([this] {
        applyProductFilters(FilterVariant::Enter);
        takeProductDefaults();
        e_quntity->setFocus(Qt::TabFocusReason);
    });
}

// F1 only emits the context's signals asking for the main window and the focus timer; nothing else
// happens here.
void NewCardForm::dbgrdh1KeyDown(int key)
{
    if (key != Qt::Key_F1)
        return;
    emit m_context.mainWindowRequested();
    emit m_context.focusTimerRequested();
}

void NewCardForm::dbgrdh1Exit()
{
    takeProductDefaults();
}

void NewCardForm::focusChanged(QWidget *old, QWidget *now)
{
    // Counts a focus change as leaving the grid only when focus moves from the grid or a widget
    // inside it to another widget of this same window. Moving to another window, or to no widget,
    // takes no defaults.
    const bool left = old && (old == dbgrdh1 || dbgrdh1->isAncestorOf(old));
    const bool stays = now && (now == dbgrdh1 || dbgrdh1->isAncestorOf(now));
    if (left && !stays && now && now->window() == this)
        dbgrdh1Exit();
}

void NewCardForm::dbgrdh2CellClick()
{
    takePlywoodThickness();
}

void NewCardForm::dbgrdh2KeyPress(QChar c)
{
    if (c != QChar(kEnter))
        return;
    takePlywoodThickness();
    chbx_material->setFocus();
}

void NewCardForm::dbgrdh3KeyPress(QChar c)
{
    if (c == QChar(kEnter))
        cbb1->setFocus();
}

// The product is confirmed only with all three sizes given. Clearing the box here
// changes its state again; that change is not tested a second time.
void NewCardForm::chbx_productClick()
{
    // This guard stops the programmatic unticking below from running the check again.
    if (m_testingSizes)
        return;
    for (const QLineEdit *size : {e_length, e_width, e_thick}) {
        // Only blank sizes fail; the starting value "0" passes.
        if (trim32(size->text()).isEmpty()) {
            {
                // The rollback puts m_testingSizes back when the inner block ends, before the
                // message is shown.
                const QScopedValueRollback testing(m_testingSizes, true);
                chbx_product->setChecked(false);
            }
            m_context.dialogs().message(kNoSize);
            return;
        }
    }
}

// Clearing the box reopens the full materials list; ticking it does nothing here.
void NewCardForm::chbx_fltr_matClick()
{
    if (!chbx_fltr_mat->isChecked())
        reporting([this] { reopenWith(m_context.data().materials, statements::kMaterials); });
}

void NewCardForm::chbx_fltr_paintClick()
{
    if (!chbx_fltr_paint->isChecked())
        reporting([this] { reopenWith(m_context.data().paints, statements::kPaints); });
}

// Clears a "Фильтр" box; the list shows every record afterwards even when the box
// was clear already.
void NewCardForm::clearFilterBox(QCheckBox *box, List &list, const QString &statement)
{
    if (box->isChecked())
        box->setChecked(false);
    else
        reopenWith(list, statement);
}

void NewCardForm::BitBtn1Click()
{
    ProjectGrid &project = *m_context.project();
    // The target row is taken before the confirmation check.
    const int row = project.rowForNewLine();
    if (!chbx_product->isChecked() || !chbx_material->isChecked() || !chbx_paint->isChecked()) {
        m_context.dialogs().message(kNotConfirmed);
        return;
    }

    MainData &mainData = m_context.data();
    const LineInput line = selectedLine(mainData.products, mainData.materials, mainData.paints,
                                        {e_quntity->text(), e_length->text(), e_width->text(), e_thick->text(),
                                         cbb3->currentText(), chosenItem(cbb3), cbb1->currentText(), chosenItem(cbb1)});

    // The priced cells are written to the row even when pricing is not ok; only the reset
    // afterwards is skipped, so the choices stay for another try.
    const LinePricing priced = priceLine(line, PricingRules::SelectionAdd);
    {
        // The update scope ends with this block, before any message is shown.
        const ProjectGrid::UpdateScope updating(project);
        priced.cells.applyTo(project, row);
    }
    if (!priced.ok()) {
        m_context.dialogs().message(kBadPrice);
        return;
    }

    reporting([this, &mainData, &line] {
        for (QCheckBox *box : {chbx_product, chbx_material, chbx_paint})
            box->setChecked(false);
        // Unticking a ticked filter box reopens its list through the box's own handler.
        clearFilterBox(chbx_fltr_paint, mainData.paints, statements::kPaints);
        clearFilterBox(chbx_fltr_mat, mainData.materials, statements::kMaterials);
        ListBox1->addItem(line.productName);
        dbgrdh1->setFocus();
    });
}

// The three catalogue buttons do nothing until setCatalogueWindows has supplied the windows.
void NewCardForm::BitBtn2Click()
{
    if (m_paints)
        m_paints->showCatalogue();
}

void NewCardForm::BitBtn3Click()
{
    if (m_products)
        m_products->showCatalogue();
}

void NewCardForm::BitBtn4Click()
{
    if (m_materials)
        m_materials->showCatalogue();
}

void NewCardForm::fieldExit(QLineEdit *field)
{
    // Quantity is tidied as a whole number and the three sizes as decimals.
    field->setText(field == e_quntity ? cleanWholeField(field->text()) : cleanDecimalField(field->text()));
}

bool NewCardForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a size field tidies its text. Enter or Return on a widget in the chain moves focus
    // on and is consumed. Every other event goes on to the base filter.
    if (leavesField(event)) {
        for (QLineEdit *field : {e_quntity, e_length, e_width, e_thick}) {
            if (watched == field)
                fieldExit(field);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QWidget *next = m_enterMoves.value(watched);
        if (next && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
