/*
 * Builds and drives the side panel that shows and edits the designer's current selection: text,
 * font, alignment, frame, picture, line and band properties, each in its own group box. Every edit
 * widget's change signal calls DesignerScene::editObjects or editBand with an undo step name and,
 * for typed values, a merge key. The scene's changed and selectionChanged signals call refresh,
 * which writes the model's values back into the widgets with their signals blocked, so showing a
 * value never makes a new edit. build must run before the first refresh, because refresh reads
 * every widget it creates.
 */
#include "printing/designer/designerproperties.h"

#include "db/names.h"
#include "main/dialogs.h"
#include "orderdocument.h"
#include "orders/ordervariables.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Merge keys: successive changes of one field undo as one step.
enum Field {
    // Starting at 1 keeps every key nonzero. Each typed property has its own key, so typing into
    // the width box and then the height box gives two undo steps, not one.
    kX = 1,
    kY,
    kWidth,
    kHeight,
    kText,
    kSize,
    kFrameWidth,
    kLineWidth,
    kBandHeight,
    kDataSet
};

// Checked against the file's size before anything is read, so an oversized file is never loaded
// into memory. It equals the "8 МБ" quoted in the message that loadPicture shows.
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

// Creates a millimetre spin box: one decimal, 1 mm per arrow step. With keyboard tracking off,
// valueChanged fires when the value is confirmed (Enter, focus leaving, an arrow step), not on
// each keystroke. Typing "12.5" therefore makes one edit, not one each for "1", "12" and "12.5".
QDoubleSpinBox *millimetres(const char *name, double min, double max)
{
    auto *spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setDecimals(1);
    spin->setSingleStep(1);
    spin->setKeyboardTracking(false);
    spin->setSuffix(QStringLiteral(" мм"));
    return spin;
}

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Blocks the spin box's signals while refresh writes the model's value into it; without the
// blocker, valueChanged would fire and record the unchanged value as a new undo step. The blocker
// releases the signals when it goes out of scope.
void setSpin(QDoubleSpinBox *spin, double value)
{
    const QSignalBlocker block(spin);
    spin->setValue(value);
}

void setCheck(QCheckBox *box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

void setIndex(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

// An invalid colour, which the "Без фона" button stores for "no background", is drawn as a white
// swatch.
void setSwatch(QPushButton *button, const QColor &colour)
{
    QPixmap swatch(14, 14);
    swatch.fill(colour.isValid() ? colour : QColor(Qt::white));
    button->setIcon(QIcon(swatch));
}

}  // namespace

// Order matters: build creates the widgets that refresh fills, and the first refresh shows the
// scene's state before any change signal arrives.
DesignerProperties::DesignerProperties(DesignerScene &scene, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_scene(scene), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("designerProperties"));
    build();
    connect(&m_scene, &DesignerScene::changed, this, &DesignerProperties::refresh);
    connect(&m_scene, &DesignerScene::selectionChanged, this, &DesignerProperties::refresh);
    refresh();
}

// Built once, on the first call, in the order OrderVariables::names() gives. A name with no
// caption in the table below uses the name itself as its caption, so a new variable still shows up
// in the insert menu.
const QList<DesignerProperties::Field> &DesignerProperties::orderFields()
{
    static const QList<Field> fields = [] {
        const QHash<QString, QString> captions = {
            {QStringLiteral("num_order"), QStringLiteral("Номер и дата заказа")},
            {QStringLiteral("podbor"), QStringLiteral("Подбор выкраса")},
            {QStringLiteral("project"), QStringLiteral("Дизайн-проект")},
            {QStringLiteral("fitting"), QStringLiteral("Крепежные материалы")},
            {QStringLiteral("deliv"), QStringLiteral("Доставка")},
            {QStringLiteral("manager"), QStringLiteral("Менеджер")},
            {QStringLiteral("addresse"), QStringLiteral("Адрес объекта")},
            {QStringLiteral("phone"), QStringLiteral("Телефон")},
            {QStringLiteral("fio"), QStringLiteral("ФИО заказчика")},
            {QStringLiteral("date_order"), QStringLiteral("Дата заказа")},
            {QStringLiteral("comment"), QStringLiteral("Примечания")},
            {QStringLiteral("itogo_all"), QStringLiteral("Итого с покраской")},
            {QStringLiteral("itogo_all_prop"), QStringLiteral("Итого с покраской прописью")},
            {QStringLiteral("itogo_mat"), QStringLiteral("Итого без покраски")},
            {QStringLiteral("itogo_paint"), QStringLiteral("Стоимость изделий с покраской")},
        };
        QList<Field> list;
        for (const QString &name : OrderVariables::names())
            list.append({name, captions.value(name, name)});
        return list;
    }();
    return fields;
}

// Specification line columns with their captions, in menu order. Each name becomes the quoted
// field part of an expression in buildTextGroup.
const QList<DesignerProperties::Field> &DesignerProperties::lineFields()
{
    namespace S = schema;
    static const QList<Field> fields = {
        {S::id, QStringLiteral("Номер строки в базе")},
        {S::fnomenkl_product_name, QStringLiteral("Наименование изделия")},
        {S::fnomenkl_product_sign, QStringLiteral("Обозначение изделия")},
        {S::fnomenkl_comment, QStringLiteral("Комментарий")},
        {S::fnomenkl_l, QStringLiteral("Длина, м")},
        {S::fnomenkl_w, QStringLiteral("Ширина, м")},
        {S::fnomenkl_t, QStringLiteral("Толщина, м")},
        {S::fnomenkl_a, QStringLiteral("Общая площадь, кв. м")},
        {S::fnomenkl_material_name, QStringLiteral("Материал изделия")},
        {S::fnomenkl_paint_name, QStringLiteral("Вид покраски")},
        {S::fnomenkl_paint_sign, QStringLiteral("Обозначение покраски")},
        {S::fnomenkl_paint_price, QStringLiteral("Расценка покраски")},
        {S::fnomenkl_quantity, QStringLiteral("Количество, шт")},
        {S::fnomenkl_material_price, QStringLiteral("Расценка материала")},
        {S::fnomenkl_material_price_type, QStringLiteral("Тип расценки материала")},
        {S::fnomenkl_paint_price_type, QStringLiteral("Метод покраски")},
        {S::fnomenkl_forder, QStringLiteral("Номер заказа в базе")},
        {S::fnomenkl_paint_area, QStringLiteral("Площадь покраски, кв. м")},
        {S::fnomenkl_sum_mat, QStringLiteral("Стоимость без покраски")},
        {S::fnomenkl_sum_paint, QStringLiteral("Стоимость покраски")},
        {S::fnomenkl_sum_all, QStringLiteral("Общая стоимость")},
        {S::fnomenkl_material_sign, QStringLiteral("Обозначение материала")},
    };
    return fields;
}

// Lays out a bold title label, then the eight property groups in a fixed order. The trailing
// stretch keeps them packed at the top when the panel is taller than its contents.
void DesignerProperties::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    title = named(new QLabel, "prop_title");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    for (QGroupBox *group : {buildGeometryGroup(), buildTextGroup(), buildFontGroup(), buildAlignGroup(),
                             buildFrameGroup(), buildPictureGroup(), buildLineGroup(), buildBandGroup()})
        layout->addWidget(group);
    layout->addStretch();
    // Enter in a field confirms the field; it must not press a button of the
    // designer's window (a dialog's buttons take Enter by default).
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

// Position and size of the selected objects, in millimetres. The spin boxes accept −1000 to 1000;
// the scene then limits the result to its room.
QGroupBox *DesignerProperties::buildGeometryGroup()
{
    geometryGroup = named(new QGroupBox(QStringLiteral("Положение и размер")), "prop_geometry");
    auto *form = new QFormLayout(geometryGroup);
    prop_x = millimetres("prop_x", -1000, 1000);
    prop_y = millimetres("prop_y", -1000, 1000);
    prop_width = millimetres("prop_width", -1000, 1000);
    prop_height = millimetres("prop_height", -1000, 1000);
    form->addRow(QStringLiteral("Слева:"), prop_x);
    form->addRow(QStringLiteral("Сверху:"), prop_y);
    form->addRow(QStringLiteral("Ширина:"), prop_width);
    form->addRow(QStringLiteral("Высота:"), prop_height);
    // A typed place or size that would take an object off the page stops at its edge.
    auto geometry = [this](QDoubleSpinBox *spin, int key, const QString &name, bool moves, auto apply) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, key, name, moves, apply](double v) {
            const QRectF room = m_scene.room();
            m_scene.editObjects(
                name,
                [&](ReportObject &o) {
                    apply(o.rect, v);
                    o.rect = moves ? DesignerScene::movedInto(o.rect, room) : DesignerScene::cutTo(o.rect, room);
                },
                key);
            refresh();
        });
    };
    // moveLeft and moveTop shift the rectangle and keep its size; setWidth and setHeight below
    // keep its top-left corner.
    geometry(prop_x, kX, QStringLiteral("Положение"), true, [](QRectF &r, double v) { r.moveLeft(v); });
    geometry(prop_y, kY, QStringLiteral("Положение"), true, [](QRectF &r, double v) { r.moveTop(v); });
    geometry(prop_width, kWidth, QStringLiteral("Изменение размера"), false,
             [](QRectF &r, double v) { r.setWidth(v); });
    geometry(prop_height, kHeight, QStringLiteral("Изменение размера"), false,
             [](QRectF &r, double v) { r.setHeight(v); });
    return geometryGroup;
}

QGroupBox *DesignerProperties::buildTextGroup()
{
    textGroup = named(new QGroupBox(QStringLiteral("Текст")), "prop_text_group");
    auto *box = new QVBoxLayout(textGroup);
    prop_text = named(new QPlainTextEdit, "prop_text");
    // Tab moves focus to the next widget instead of typing a tab character into the template text.
    prop_text->setTabChangesFocus(true);
    prop_text->setMinimumHeight(70);
    prop_text->setMaximumHeight(110);
    box->addWidget(prop_text);
    prop_insert = named(new QToolButton, "prop_insert");
    prop_insert->setText(QStringLiteral("Вставить поле"));
    prop_insert->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(prop_insert);
    // Each field by its Russian caption, with the name the template writes.
    auto entry = [](const QString &caption, const QString &name) {
        return QStringLiteral("%1 — %2").arg(caption, name);
    };
    QMenu *variables = menu->addMenu(QStringLiteral("Данные заказа"));
    // An order variable is inserted as its bare name in brackets, e.g. "[phone]".
    for (const auto &[name, caption] : orderFields())
        variables->addAction(entry(caption, name), this,
                             [this, name] { insertExpression(QStringLiteral("[%1]").arg(name)); });
    QMenu *fields = menu->addMenu(QStringLiteral("Строки спецификации (%1)").arg(OrderDocument::kDataSetName));
    for (const auto &[field, caption] : lineFields()) {
        // A line column is inserted qualified by the data set, with the field name in double
        // quotes; "id" becomes [<data set>."id"].
        const QString expression = QStringLiteral("[%1.\"%2\"]").arg(OrderDocument::kDataSetName, field);
        fields->addAction(entry(caption, field), this, [this, expression] { insertExpression(expression); });
    }
    menu->addSeparator();
    menu->addAction(entry(QStringLiteral("Номер строки"), QStringLiteral("line")), this,
                    [this] { insertExpression(QStringLiteral("[line]")); });
    menu->addAction(entry(QStringLiteral("Номер страницы"), QStringLiteral("Page#")), this,
                    [this] { insertExpression(QStringLiteral("[Page#]")); });
    menu->addAction(entry(QStringLiteral("Число страниц"), QStringLiteral("TotalPages#")), this,
                    [this] { insertExpression(QStringLiteral("[TotalPages#]")); });
    prop_insert->setMenu(menu);
    box->addWidget(prop_insert, 0, Qt::AlignLeft);
    // Fires on every keystroke. Under the kText merge key, one run of typing undoes as one step.
    // refresh sets the text with this signal blocked, so loading a selection's text makes no edit.
    connect(prop_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = prop_text->toPlainText();
        editText(
            QStringLiteral("Изменение текста"), [&](ReportObject &o) { o.text = text; }, kText);
    });
    return textGroup;
}

QGroupBox *DesignerProperties::buildFontGroup()
{
    fontGroup = named(new QGroupBox(QStringLiteral("Шрифт")), "prop_font_group");
    auto *form = new QFormLayout(fontGroup);
    prop_font = named(new QFontComboBox, "prop_font");
    prop_font->setMinimumWidth(120);
    prop_size = named(new QSpinBox, "prop_size");
    prop_size->setRange(1, 200);
    prop_size->setSuffix(QStringLiteral(" px"));
    prop_size->setKeyboardTracking(false);
    prop_bold = named(new QCheckBox(QStringLiteral("Жирный")), "prop_bold");
    prop_italic = named(new QCheckBox(QStringLiteral("Курсив")), "prop_italic");
    prop_color = named(new QPushButton(QStringLiteral("Цвет…")), "prop_color");
    auto *styles = new QHBoxLayout;
    styles->addWidget(prop_bold);
    styles->addWidget(prop_italic);
    styles->addStretch();
    form->addRow(QStringLiteral("Шрифт:"), prop_font);
    form->addRow(QStringLiteral("Размер:"), prop_size);
    form->addRow(styles);
    form->addRow(QStringLiteral("Цвет текста:"), prop_color);
    // Font family, bold and italic changes pass no merge key of their own, unlike the typed values
    // in this group.
    connect(prop_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        editText(QStringLiteral("Шрифт"), [&](ReportObject &o) { o.fontFamily = font.family(); });
    });
    connect(prop_size, &QSpinBox::valueChanged, this, [this](int size) {
        editText(
            QStringLiteral("Размер шрифта"), [&](ReportObject &o) { o.fontSize = size; }, kSize);
    });
    connect(prop_bold, &QCheckBox::toggled, this,
            [this](bool on) { editText(QStringLiteral("Жирный шрифт"), [&](ReportObject &o) { o.bold = on; }); });
    connect(prop_italic, &QCheckBox::toggled, this,
            [this](bool on) { editText(QStringLiteral("Курсив"), [&](ReportObject &o) { o.italic = on; }); });
    connect(prop_color, &QPushButton::clicked, this, [this] { chooseColour(false); });
    return fontGroup;
}

QGroupBox *DesignerProperties::buildAlignGroup()
{
    alignGroup = named(new QGroupBox(QStringLiteral("Выравнивание")), "prop_align_group");
    auto *form = new QFormLayout(alignGroup);
    prop_halign = named(new QComboBox, "prop_halign");
    prop_halign->addItems({QStringLiteral("Влево"), QStringLiteral("По центру"), QStringLiteral("Вправо")});
    prop_valign = named(new QComboBox, "prop_valign");
    prop_valign->addItems({QStringLiteral("Вверх"), QStringLiteral("По центру"), QStringLiteral("Вниз")});
    prop_wrap = named(new QCheckBox(QStringLiteral("Переносить по словам")), "prop_wrap");
    form->addRow(QStringLiteral("По горизонтали:"), prop_halign);
    form->addRow(QStringLiteral("По вертикали:"), prop_valign);
    form->addRow(prop_wrap);
    prop_grow = named(new QCheckBox(QStringLiteral("Растягивать по содержимому")), "prop_grow");
    prop_grow->setToolTip(
        QStringLiteral("Текст, который не помещается, увеличивает высоту объекта и сдвигает вниз "
                       "то, что ниже; иначе лишнее обрезается по краю объекта"));
    form->addRow(prop_grow);
    // The combo box index is cast straight to ReportObject::HAlign, so the items above must stay
    // in the order of that enum's values; the same holds for the vertical box and VAlign.
    connect(prop_halign, &QComboBox::currentIndexChanged, this, [this](int i) {
        editText(QStringLiteral("Выравнивание текста"), [&](ReportObject &o) { o.hAlign = ReportObject::HAlign(i); });
    });
    connect(prop_valign, &QComboBox::currentIndexChanged, this, [this](int i) {
        editText(QStringLiteral("Выравнивание текста"), [&](ReportObject &o) { o.vAlign = ReportObject::VAlign(i); });
    });
    connect(prop_wrap, &QCheckBox::toggled, this, [this](bool on) {
        editText(QStringLiteral("Перенос по словам"), [&](ReportObject &o) { o.wordWrap = on; });
    });
    connect(prop_grow, &QCheckBox::toggled, this, [this](bool on) {
        editText(QStringLiteral("Растягивание по содержимому"), [&](ReportObject &o) { o.grow = on; });
    });
    return alignGroup;
}

QGroupBox *DesignerProperties::buildFrameGroup()
{
    frameGroup = named(new QGroupBox(QStringLiteral("Рамка и фон")), "prop_frame_group");
    auto *form = new QFormLayout(frameGroup);
    prop_frame_left = named(new QCheckBox(QStringLiteral("Слева")), "prop_frame_left");
    prop_frame_top = named(new QCheckBox(QStringLiteral("Сверху")), "prop_frame_top");
    prop_frame_right = named(new QCheckBox(QStringLiteral("Справа")), "prop_frame_right");
    prop_frame_bottom = named(new QCheckBox(QStringLiteral("Снизу")), "prop_frame_bottom");
    auto *sides = new QGridLayout;
    sides->addWidget(prop_frame_left, 0, 0);
    sides->addWidget(prop_frame_top, 0, 1);
    sides->addWidget(prop_frame_right, 1, 0);
    sides->addWidget(prop_frame_bottom, 1, 1);
    form->addRow(QStringLiteral("Линии рамки:"), sides);
    prop_frame_width = millimetres("prop_frame_width", 0.05, 5);
    prop_frame_width->setDecimals(2);
    prop_frame_width->setSingleStep(0.05);
    form->addRow(QStringLiteral("Толщина:"), prop_frame_width);
    prop_background = named(new QPushButton(QStringLiteral("Цвет…")), "prop_background");
    prop_no_background = named(new QPushButton(QStringLiteral("Без фона")), "prop_no_background");
    auto *background = new QHBoxLayout;
    background->addWidget(prop_background);
    background->addWidget(prop_no_background);
    form->addRow(QStringLiteral("Фон:"), background);
    // Pairs each check box with a pointer to the ReportFrame side it controls, so one loop
    // connects all four and each writes only its own side.
    const std::pair<QCheckBox *, bool ReportFrame::*> boxes[] = {{prop_frame_left, &ReportFrame::left},
                                                                 {prop_frame_top, &ReportFrame::top},
                                                                 {prop_frame_right, &ReportFrame::right},
                                                                 {prop_frame_bottom, &ReportFrame::bottom}};
    for (const auto &[box, side] : boxes) {
        connect(box, &QCheckBox::toggled, this, [this, side](bool on) {
            editText(QStringLiteral("Рамка"), [&](ReportObject &o) { o.frame.*side = on; });
        });
    }
    // The frame thickness is stored in lineWidth, the field the line group also writes. The two
    // are still separate undo runs, because they use different merge keys.
    connect(prop_frame_width, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editText(
            QStringLiteral("Толщина рамки"), [&](ReportObject &o) { o.lineWidth = v; }, kFrameWidth);
    });
    connect(prop_background, &QPushButton::clicked, this, [this] { chooseColour(true); });
    // An invalid QColor means no background; refresh then shows the swatch as white.
    connect(prop_no_background, &QPushButton::clicked, this,
            [this] { editText(QStringLiteral("Фон"), [](ReportObject &o) { o.background = QColor(); }); });
    return frameGroup;
}

QGroupBox *DesignerProperties::buildPictureGroup()
{
    pictureGroup = named(new QGroupBox(QStringLiteral("Рисунок")), "prop_picture_group");
    auto *box = new QVBoxLayout(pictureGroup);
    prop_load_picture = named(new QPushButton(QStringLiteral("Загрузить рисунок…")), "prop_load_picture");
    box->addWidget(prop_load_picture);
    connect(prop_load_picture, &QPushButton::clicked, this, [this] {
        const QString path = m_dialogs.openFileName(QStringLiteral("Загрузка рисунка"), QString(),
                                                    QStringLiteral("Рисунки PNG и JPEG (*.png *.jpg *.jpeg)"));
        // An empty path means the file dialog returned nothing, so nothing is loaded.
        if (!path.isEmpty())
            loadPicture(path);
    });
    return pictureGroup;
}

QGroupBox *DesignerProperties::buildLineGroup()
{
    lineGroup = named(new QGroupBox(QStringLiteral("Линия")), "prop_line_group");
    auto *form = new QFormLayout(lineGroup);
    prop_line_width = millimetres("prop_line_width", 0.05, 5);
    prop_line_width->setDecimals(2);
    prop_line_width->setSingleStep(0.05);
    prop_line_color = named(new QPushButton(QStringLiteral("Цвет…")), "prop_line_color");
    form->addRow(QStringLiteral("Толщина:"), prop_line_width);
    form->addRow(QStringLiteral("Цвет:"), prop_line_color);
    // Writes only to line objects, so a mixed selection keeps its texts' frame thickness as it
    // was.
    connect(prop_line_width, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        m_scene.editObjects(
            QStringLiteral("Толщина линии"),
            [&](ReportObject &o) {
                if (o.kind == ReportObject::Kind::Line)
                    o.lineWidth = v;
            },
            kLineWidth);
    });
    connect(prop_line_color, &QPushButton::clicked, this, &DesignerProperties::chooseLineColour);
    return lineGroup;
}

QGroupBox *DesignerProperties::buildBandGroup()
{
    bandGroup = named(new QGroupBox(QStringLiteral("Полоса")), "prop_band_group");
    auto *form = new QFormLayout(bandGroup);
    // The lower bound is the scene's minimum size, so a band cannot be typed smaller than that.
    prop_band_height = millimetres("prop_band_height", DesignerScene::kMinSizeMm, 1000);
    prop_dataset = named(new QComboBox, "prop_dataset");
    prop_dataset->setEditable(true);
    // The box is editable: it offers an empty entry and the document's data set name, but any
    // typed name is accepted.
    prop_dataset->addItems({QString(), OrderDocument::kDataSetName});
    form->addRow(QStringLiteral("Высота:"), prop_band_height);
    form->addRow(QStringLiteral("Набор данных:"), prop_dataset);
    connect(prop_band_height, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        m_scene.editBand(
            QStringLiteral("Высота полосы"), [&](ReportBand &b) { b.height = v; }, kBandHeight);
    });
    // currentTextChanged fires as the user types. kDataSet merges those keystrokes into one undo
    // step, and trimming keeps stray spaces out of the stored name.
    connect(prop_dataset, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        m_scene.editBand(
            QStringLiteral("Набор данных"), [&](ReportBand &b) { b.dataSet = text.trimmed(); }, kDataSet);
    });
    return bandGroup;
}

// Walks the selection in its own order and returns the first object of the given kind, or nullptr
// if no selected object has it. refresh and the colour choosers take their shown values from this
// object.
const ReportObject *DesignerProperties::firstOf(ReportObject::Kind kind) const
{
    for (const DesignerScene::Ref &ref : m_scene.selection()) {
        if (m_scene.object(ref).kind == kind)
            return &m_scene.object(ref);
    }
    return nullptr;
}

// Applies the edit only to text objects in the selection, so a text property set on a mixed
// selection leaves lines and pictures untouched. The merge key is passed through unchanged.
void DesignerProperties::editText(const QString &name, const std::function<void(ReportObject &)> &edit, int mergeKey)
{
    m_scene.editObjects(
        name,
        [&](ReportObject &o) {
            if (o.kind == ReportObject::Kind::Text)
                edit(o);
        },
        mergeKey);
}

// Shows the title and the groups for what is selected, then fills each visible group from the
// first selected object of the matching kind. With no selection, the title names the current band,
// or says there are no bands, or asks for a choice.
void DesignerProperties::refresh()
{
    const QList<DesignerScene::Ref> &selection = m_scene.selection();
    const ReportTemplate &report = m_scene.report();
    const int band = m_scene.currentBand();

    if (selection.isEmpty()) {
        if (band >= 0)
            title->setText(QStringLiteral("Полоса: %1").arg(DesignerScene::bandTitle(report.bands.at(band))));
        else if (report.bands.isEmpty())
            title->setText(QStringLiteral("Шаблон без полос"));
        else
            title->setText(QStringLiteral("Выберите объект или полосу"));
    } else if (selection.size() == 1) {
        const ReportObject &o = m_scene.object(selection.first());
        const QString kind = o.kind == ReportObject::Kind::Picture ? QStringLiteral("Рисунок")
                             : o.kind == ReportObject::Kind::Line  ? QStringLiteral("Линия")
                                                                   : QStringLiteral("Текст");
        title->setText(QStringLiteral("%1 «%2»").arg(kind, o.name));
    } else {
        title->setText(QStringLiteral("Выделено объектов: %1").arg(selection.size()));
    }

    geometryGroup->setVisible(!selection.isEmpty());
    if (!selection.isEmpty()) {
        // With several objects selected, the geometry boxes show the first one's rectangle; a
        // typed value is then applied to all of them.
        const QRectF r = m_scene.object(selection.first()).rect;
        setSpin(prop_x, r.x());
        setSpin(prop_y, r.y());
        setSpin(prop_width, r.width());
        setSpin(prop_height, r.height());
    }
    // While the scene reports a drag, only the title and geometry are brought up to date; the
    // other groups keep their contents until a refresh outside a drag.
    if (m_scene.isDragging())
        return;

    const ReportObject *text = firstOf(ReportObject::Kind::Text);
    // The text, font, alignment and frame groups all follow one test: shown when at least one text
    // is selected. A mixed selection can therefore show these groups together with the picture and
    // line groups.
    for (QGroupBox *g : {textGroup, fontGroup, alignGroup, frameGroup})
        g->setVisible(text);
    if (text) {
        // A text is typed into one object at a time; the other properties apply to all.
        prop_text->setEnabled(selection.size() == 1);
        prop_insert->setEnabled(selection.size() == 1);
        // Compared first because setPlainText resets the editor's cursor. The user's own typing
        // triggers a refresh through the scene, and without this check every keystroke would send
        // the cursor back to the start.
        if (prop_text->toPlainText() != text->text) {
            const QSignalBlocker block(prop_text);
            prop_text->setPlainText(text->text);
        }
        {
            // The font combo box and the integer size box need their own blockers, because the
            // helpers above take only double spin boxes, check boxes and plain combo boxes.
            const QSignalBlocker block(prop_font);
            prop_font->setCurrentFont(QFont(text->fontFamily));
        }
        {
            const QSignalBlocker block(prop_size);
            prop_size->setValue(text->fontSize);
        }
        setCheck(prop_bold, text->bold);
        setCheck(prop_italic, text->italic);
        setSwatch(prop_color, text->color);
        setIndex(prop_halign, int(text->hAlign));
        setIndex(prop_valign, int(text->vAlign));
        setCheck(prop_wrap, text->wordWrap);
        setCheck(prop_grow, text->grow);
        setCheck(prop_frame_left, text->frame.left);
        setCheck(prop_frame_top, text->frame.top);
        setCheck(prop_frame_right, text->frame.right);
        setCheck(prop_frame_bottom, text->frame.bottom);
        setSpin(prop_frame_width, text->lineWidth);
        setSwatch(prop_background, text->background);
    }
    pictureGroup->setVisible(firstOf(ReportObject::Kind::Picture));
    const ReportObject *line = firstOf(ReportObject::Kind::Line);
    lineGroup->setVisible(line);
    if (line) {
        setSpin(prop_line_width, line->lineWidth);
        setSwatch(prop_line_color, line->color);
    }

    bandGroup->setVisible(band >= 0);
    if (band >= 0) {
        const ReportBand &b = report.bands.at(band);
        setSpin(prop_band_height, b.height);
        // Only a Data band uses a data set. For other bands the box is shown but cannot be
        // changed.
        prop_dataset->setEnabled(b.kind == ReportBand::Kind::Data);
        // Set only when it differs, for the same reason as the template text: the user may be
        // typing in this editable box.
        if (prop_dataset->currentText() != b.dataSet) {
            const QSignalBlocker block(prop_dataset);
            prop_dataset->setCurrentText(b.dataSet);
        }
    }
}

// Lets the user pick a text or background colour, starting from the first selected text's colour,
// or from white when it has no background. An invalid colour from the dialog leaves every object
// as it was; a valid one goes to every selected text.
void DesignerProperties::chooseColour(bool background)
{
    const ReportObject *text = firstOf(ReportObject::Kind::Text);
    if (!text)
        return;
    const QColor initial =
        background ? (text->background.isValid() ? text->background : QColor(Qt::white)) : text->color;
    const QColor colour =
        m_dialogs.colour(background ? QStringLiteral("Цвет фона") : QStringLiteral("Цвет текста"), initial);
    if (!colour.isValid())
        return;
    if (background)
        editText(QStringLiteral("Фон"), [&](ReportObject &o) { o.background = colour; });
    else
        editText(QStringLiteral("Цвет текста"), [&](ReportObject &o) { o.color = colour; });
}

// Starts the dialog from the first selected line's colour and applies the chosen colour only to
// line objects in the selection.
void DesignerProperties::chooseLineColour()
{
    const ReportObject *line = firstOf(ReportObject::Kind::Line);
    if (!line)
        return;
    const QColor colour = m_dialogs.colour(QStringLiteral("Цвет линии"), line->color);
    if (!colour.isValid())
        return;
    m_scene.editObjects(QStringLiteral("Цвет линии"), [&](ReportObject &o) {
        if (o.kind == ReportObject::Kind::Line)
            o.color = colour;
    });
}

// The file is opened, its size is checked, and only then are its bytes read. The format comes from
// the bytes through a reader on an in-memory buffer, so a PNG named .jpg is still taken as PNG.
// The image must also decode. Returns false after showing a message when any step fails.
bool DesignerProperties::loadPicture(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.message(QStringLiteral("Не удалось открыть файл %1: %2").arg(shown, file.errorString()));
        return false;
    }
    if (file.size() > kMaxPictureBytes) {
        m_dialogs.message(QStringLiteral("Рисунок %1 слишком велик: допустимо не более 8 МБ.").arg(shown));
        return false;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QImage image;
    if ((format == "png" || format == "jpeg") && reader.read(&image)) {
        // The template keeps pictures as PNG: a PNG as it is, a JPEG converted.
        QByteArray png = bytes;
        if (format != "png") {
            png.clear();
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            image.save(&out, "PNG");
        }
        // When any picture is selected, the new image replaces the image of every selected
        // picture; otherwise the scene adds a new picture object holding it.
        if (firstOf(ReportObject::Kind::Picture)) {
            m_scene.editObjects(QStringLiteral("Загрузка рисунка"), [&](ReportObject &o) {
                if (o.kind == ReportObject::Kind::Picture)
                    o.picture = png;
            });
        } else {
            m_scene.addObject(DesignerScene::NewObject::Picture, png);
        }
        return true;
    }
    m_dialogs.message(QStringLiteral("Файл %1 не является рисунком PNG или JPEG.").arg(shown));
    return false;
}

// Inserts at the editor's cursor, replacing any selected text. This goes through textChanged and
// so becomes an ordinary text edit. Nothing happens when the editor is disabled (several objects
// selected) or no text is selected; focus then returns to the editor so typing can go on.
void DesignerProperties::insertExpression(const QString &expression)
{
    if (!prop_text->isEnabled() || !firstOf(ReportObject::Kind::Text))
        return;
    prop_text->insertPlainText(expression);
    prop_text->setFocus();
}

// Gives the editor focus with all of its text selected, so what is typed next replaces the text.
// Does nothing when no text object is selected.
void DesignerProperties::focusText()
{
    if (firstOf(ReportObject::Kind::Text)) {
        prop_text->setFocus();
        prop_text->selectAll();
    }
}
