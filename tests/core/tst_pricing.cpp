/*
 * Tests line pricing and whole-project recalculation. The first slots check the parsers for price
 * type, painting method and catalogue price text. The next ones feed priceLine a LineInput, made
 * from the worked example by changed(), under PricingRules::Recalculation or
 * PricingRules::SelectionAdd, and compare the exact set of cells written, or the failing step with
 * the cells written before it. The last group runs recalculateProject over TextTable projects
 * against CatalogueDb catalogues, or an empty or damaged SQLite file, and checks rows in place,
 * the failing row and step, and the database's error text.
 */
#include "testsupport/cataloguedb.h"
#include "text/numbers.h"
#include "pricing/pricing.h"
#include "pricing/recalculation.h"
#include "pricing/texttable.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Cells = QMap<int, QString>;
// Registers LineInput and PricingStep so they can be QTest data columns read back with QFETCH.
Q_DECLARE_METATYPE(LineInput)
Q_DECLARE_METATYPE(PricingStep)

namespace C = ProjectColumn;

namespace {

// A catalogue answer with a record found and all three price fields given as text. lookup()
// instead sets only the state, leaving the price fields default.
CataloguePrices found(const QString &perPiece, const QString &perSquareMetre, const QString &perRunningMetre)
{
    CataloguePrices prices;
    prices.lookup = CataloguePrices::Lookup::Found;
    prices.perPiece = perPiece;
    prices.perSquareMetre = perSquareMetre;
    prices.perRunningMetre = perRunningMetre;
    return prices;
}

CataloguePrices lookup(CataloguePrices::Lookup state)
{
    CataloguePrices prices;
    prices.lookup = state;
    return prices;
}

// The line of the worked example: 2 pieces of 1,2 × 0,3 × 0,04 m, material at 900
// per square metre, painted completely with a paint at 200 per square metre.
LineInput workedLine()
{
    // Area 1,2 × 0,3 × 2 = 0,72 and material 0,72 × 900 = 648,00. The full painted area 1,68
    // equals 2 × (0,36 + 0,048 + 0,012) × 2, and painting 1,68 × 200 = 336,00, so the total is
    // 984,00. The per-piece and per-running-metre prices serve the rows that change the price type
    // or method.
    LineInput line;
    line.productName = QStringLiteral("Ступень");
    line.productSign = QStringLiteral("СТ-1");
    line.quantity = QStringLiteral("2");
    line.length = QStringLiteral("1,2");
    line.width = QStringLiteral("0,3");
    line.thickness = QStringLiteral("0,04");
    line.materialName = QStringLiteral("Фанера 40 мм");
    line.materialSign = QStringLiteral("ФК");
    line.priceType = QStringLiteral("за кв.м");
    // SelectionAdd prices by these indices, while Recalculation reads the texts; rows that change
    // only one of the two show which one counts under each rule.
    line.priceTypeIndex = PriceType::PerSquareMetre;
    line.paintName = QStringLiteral("Лак");
    line.paintSign = QStringLiteral("Л-1");
    line.paintingMethod = QStringLiteral(" Полностью.");
    line.methodIndex = PaintingMethod::Full;
    line.material = found(QStringLiteral("120"), QStringLiteral("900"), QStringLiteral("350"));
    line.paint = found(QStringLiteral("60"), QStringLiteral("200"), QStringLiteral("150"));
    return line;
}

LineInput changed(const std::function<void(LineInput &)> &change)
{
    LineInput line = workedLine();
    change(line);
    return line;
}

// Collects only the columns the pricing wrote, so a comparison also catches a cell written that
// should not have been.
Cells written(const PricedCells &cells)
{
    Cells map;
    for (int column = 0; column < ProjectTable::kColumns; ++column) {
        if (cells.contains(column))
            map.insert(column, cells.text(column));
    }
    return map;
}

// The worked example's result cells as the recalculation writes them.
Cells workedCells()
{
    // The paint price keeps the catalogue's text "200", while the material price is written as the
    // amount "900,00".
    return {{C::Area, "0,72"},      {C::MaterialPrice, "900,00"}, {C::MaterialCost, "648,00"}, {C::PaintedArea, "1,68"},
            {C::PaintPrice, "200"}, {C::PaintingCost, "336,00"},  {C::Total, "984,00"}};
}

Cells with(Cells cells, const Cells &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells.insert(it.key(), it.value());
    return cells;
}

Cells without(Cells cells, const QList<int> &columns)
{
    for (int column : columns)
        cells.remove(column);
    return cells;
}

// The line's own cells the selection window's add writes besides the results.
Cells addedOwnCells(const LineInput &line)
{
    // These twelve input cells are written under SelectionAdd alongside the results.
    return {{C::ProductName, line.productName},
            {C::ProductSign, line.productSign},
            {C::Quantity, line.quantity},
            {C::Length, line.length},
            {C::Width, line.width},
            {C::Thickness, line.thickness},
            {C::MaterialName, line.materialName},
            {C::MaterialSign, line.materialSign},
            {C::PriceType, line.priceType},
            {C::PaintName, line.paintName},
            {C::PaintSign, line.paintSign},
            {C::PaintingMethod, line.paintingMethod}};
}

// Every column holds its own "oldN" text, which no computed value equals, so a cell pricing leaves
// alone stays recognisable.
const QStringList kOld = [] {
    QStringList cells;
    for (int column = 0; column < ProjectTable::kColumns; ++column)
        cells.append(QStringLiteral("old%1").arg(column));
    return cells;
}();

// A project line row: product, quantity, length, width, thickness, material, price
// type, paint and method; the result cells hold "oldN" until priced.
QStringList projectRow(const QString &product, const QString &quantity, const QString &length, const QString &width,
                       const QString &thickness, const QString &material, const QString &priceType,
                       const QString &paint, const QString &method)
{
    // Starts from kOld, so the product, material and paint signs and every result cell keep their
    // old texts.
    QStringList row = kOld;
    row[C::ProductName] = product;
    row[C::Quantity] = quantity;
    row[C::Length] = length;
    row[C::Width] = width;
    row[C::Thickness] = thickness;
    row[C::MaterialName] = material;
    row[C::PriceType] = priceType;
    row[C::PaintName] = paint;
    row[C::PaintingMethod] = method;
    return row;
}

// Overlays the expected result cells on the row, giving the row as it should look after pricing.
QStringList pricedRow(QStringList row, const Cells &cells)
{
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        row[it.key()] = it.value();
    return row;
}

}  // namespace

class TestPricing : public QObject
{
    Q_OBJECT

private slots:
    void matchPriceType_data();
    void matchPriceType();
    void matchPaintingMethod_data();
    void matchPaintingMethod();
    void cataloguePrice_data();
    void cataloguePrice();

    void recalculatedLine_data();
    void recalculatedLine();
    void recalculatedLineFailure_data();
    void recalculatedLineFailure();
    void addedLine_data();
    void addedLine();
    void addedLineFailure_data();
    void addedLineFailure();

    void recalculatesWholeProject();
    void namesLookedUpExactlyAfterTrimming();
    void failingLineStopsTheRun_data();
    void failingLineStopsTheRun();
    void projectWithoutLinesIsComplete();
    void readsCurrentPricesAtEveryRun();
    void unreadableCatalogueStopsTheRun();
    void damagedPageAfterFoundRecords();
    void manyDistinctNames();
    void namesFoundWithAndWithoutIndex_data();
    void namesFoundWithAndWithoutIndex();
};

// Only the exact texts match, with no trimming or case folding; the three types are 1 to 3.
void TestPricing::matchPriceType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");  // -1: no price type

    QTest::newRow("per piece") << "за шт." << 1;
    QTest::newRow("per square metre") << "за кв.м" << 2;
    QTest::newRow("per running metre") << "за пог.м" << 3;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("leading blank") << " за шт." << -1;
    QTest::newRow("trailing blank") << "за кв.м " << -1;
    QTest::newRow("capital letter") << "За шт." << -1;
    QTest::newRow("other text") << "за метр" << -1;
}

void TestPricing::matchPriceType()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(::matchPriceType(text).value_or(-1), index);
}

// Methods match after trimming ordinary blanks and tabs, but not a no-break space. Letter case and
// the final point must be exact, and the six methods are 0 to 5.
void TestPricing::matchPaintingMethod_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");  // -1: no method

    QTest::newRow("no painting, as listed") << " Без покраски." << 0;
    QTest::newRow("full, as listed") << " Полностью." << 1;
    QTest::newRow("full, chosen in the table") << "Полностью." << 1;
    QTest::newRow("top, edges, overhangs") << "Верх, торцы, вылеты." << 2;
    QTest::newRow("top, tab and blanks around") << "\tВерх.  " << 3;
    QTest::newRow("running metres") << " Погонные метры." << 4;
    QTest::newRow("pieces") << "Штучно." << 5;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("small letter") << "верх." << -1;
    QTest::newRow("without the point") << " Полностью" << -1;
    QTest::newRow("no-break space is not trimmed") << QStringLiteral("\u00a0Верх.") << -1;
}

void TestPricing::matchPaintingMethod()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(::matchPaintingMethod(text).value_or(-1), index);
}

// Empty or blank fields read as 0, and blanks around a price are trimmed. A blank or no-break
// space may group thousands, and digits past the second decimal are cut: 1 234,567 reads 1234.56.
// A point, or a comma without digits on both sides, is refused.
void TestPricing::cataloguePrice_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("price");

    QTest::newRow("whole") << "900" << true << 900.0;
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    QTest::newRow("empty is 0") << "" << true << 0.0;
    QTest::newRow("blanks only are 0") << " \t " << true << 0.0;
    QTest::newRow("blanks around") << "  200 " << true << 200.0;
    QTest::newRow("group separator, three decimals cut") << QStringLiteral("1\u00a0234,567") << true << 1234.56;
    QTest::newRow("blank as group separator") << "2 450,00" << true << 2450.0;
    QTest::newRow("decimal point") << "12.5" << false << 0.0;
    QTest::newRow("letters") << "дорого" << false << 0.0;
    QTest::newRow("nothing before the comma") << ",75" << false << 0.0;
    QTest::newRow("nothing after the comma") << "5," << false << 0.0;
}

void TestPricing::cataloguePrice()
{
    QFETCH(QString, field);
    QFETCH(bool, valid);
    QFETCH(double, price);
    const std::optional<double> read = readCataloguePrice(field);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, price);
}

void TestPricing::recalculatedLine_data()
{
    QTest::addColumn<LineInput>("line");
    QTest::addColumn<Cells>("expected");  // every cell written, and only those

    QTest::newRow("worked example") << workedLine() << workedCells();
    // Painted area 1,11 at 200 gives 222,00, and 648,00 + 222,00 = 870,00.
    QTest::newRow("top, edges and overhangs")
        << changed([](LineInput &l) { l.paintingMethod = " Верх, торцы, вылеты."; })
        << with(workedCells(), {{C::PaintedArea, "1,11"}, {C::PaintingCost, "222,00"}, {C::Total, "870,00"}});
    // Only the top is painted, so the painted area equals the area: 0,72 × 200 = 144,00, total
    // 792,00.
    QTest::newRow("top") << changed([](LineInput &l) {
        l.paintingMethod = " Верх.";
    }) << with(workedCells(), {{C::PaintedArea, "0,72"}, {C::PaintingCost, "144,00"}, {C::Total, "792,00"}});
    // The painted area is length × quantity, 1,2 × 2 = 2,4, priced per running metre: 2,4 × 150 =
    // 360,00. The total 1 008,00 gains a no-break space, and the painted area is written without a
    // trailing zero.
    QTest::newRow("running metres, paint price per metre")
        << changed([](LineInput &l) { l.paintingMethod = " Погонные метры."; })
        << with(workedCells(), {{C::PaintedArea, "2,4"},
                                {C::PaintPrice, "150"},
                                {C::PaintingCost, "360,00"},
                                {C::Total, "1\u00a0008,00"}});
    // Pieces are counted and written as "2 шт.", then priced per piece: 2 × 60 = 120,00.
    QTest::newRow("pieces, paint price per piece")
        << changed([](LineInput &l) { l.paintingMethod = " Штучно."; })
        << with(workedCells(),
                {{C::PaintedArea, "2 шт."}, {C::PaintPrice, "60"}, {C::PaintingCost, "120,00"}, {C::Total, "768,00"}});
    QTest::newRow("method chosen in the table, without the leading blank")
        << changed([](LineInput &l) { l.paintingMethod = "Полностью."; }) << workedCells();
    // Material by the running metre: 2,4 × 350 = 840,00, so the total is 840,00 + 336,00 = 1
    // 176,00.
    QTest::newRow("per running metre, total with group separator") << changed([](LineInput &l) {
        l.priceType = "за пог.м";
    }) << with(workedCells(), {{C::MaterialPrice, "350,00"}, {C::MaterialCost, "840,00"}, {C::Total, "1\u00a0176,00"}});
    // Material per piece: 2 × 120 = 240,00, so the total is 576,00.
    QTest::newRow("per piece") << changed([](LineInput &l) {
        l.priceType = "за шт.";
    }) << with(workedCells(), {{C::MaterialPrice, "120,00"}, {C::MaterialCost, "240,00"}, {C::Total, "576,00"}});
    // Without an exactly matching price type, the material price and cost are still written, as
    // 0,00. The total is then the painting alone.
    QTest::newRow("empty price type: total is the painting alone")
        << changed([](LineInput &l) { l.priceType = ""; })
        << with(workedCells(), {{C::MaterialPrice, "0,00"}, {C::MaterialCost, "0,00"}, {C::Total, "336,00"}});
    QTest::newRow("typed price type with a leading blank is none")
        << changed([](LineInput &l) { l.priceType = " за шт."; })
        << with(workedCells(), {{C::MaterialPrice, "0,00"}, {C::MaterialCost, "0,00"}, {C::Total, "336,00"}});
    // The trimmed method text replaces the paint name, the paint price and cost become 0,00, and
    // the painted area becomes "0".
    QTest::newRow("no painting") << changed([](LineInput &l) { l.paintingMethod = " Без покраски."; })
                                 << with(workedCells(), {{C::PaintName, "Без покраски."},
                                                         {C::PaintPrice, "0,00"},
                                                         {C::PaintedArea, "0"},
                                                         {C::PaintingCost, "0,00"},
                                                         {C::Total, "648,00"}});
    // An empty method writes only the painted area "0", leaving the paint price, painting cost and
    // total with their old texts.
    QTest::newRow("empty method: paint cells and total not written")
        << changed([](LineInput &l) { l.paintingMethod = ""; })
        << with(without(workedCells(), {C::PaintPrice, C::PaintingCost, C::Total}), {{C::PaintedArea, "0"}});
    // A missing material is priced 0,00, while a missing paint leaves its price cell empty and its
    // cost 0,00.
    QTest::newRow("material not found") << changed([](LineInput &l) {
        l.material = lookup(CataloguePrices::Lookup::NotFound);
    }) << with(workedCells(), {{C::MaterialPrice, "0,00"}, {C::MaterialCost, "0,00"}, {C::Total, "336,00"}});
    QTest::newRow("paint not found") << changed([](LineInput &l) {
        l.paint = lookup(CataloguePrices::Lookup::NotFound);
    }) << with(workedCells(), {{C::PaintPrice, ""}, {C::PaintingCost, "0,00"}, {C::Total, "648,00"}});
    QTest::newRow("empty material price field")
        << changed([](LineInput &l) { l.material.perSquareMetre = " "; })
        << with(workedCells(), {{C::MaterialPrice, "0,00"}, {C::MaterialCost, "0,00"}, {C::Total, "336,00"}});
    // The per-piece price 1 234,567 is cut to 1 234,56 and written as an amount. 2 × 1 234,56 = 2
    // 469,12, so the total is 2 805,12.
    QTest::newRow("material price with group separator and three decimals")
        << changed([](LineInput &l) {
               l.priceType = "за шт.";
               l.material.perPiece = QStringLiteral("1\u00a0234,567");
           })
        << with(workedCells(),
                {{C::MaterialPrice, "1\u00a0234,56"}, {C::MaterialCost, "2\u00a0469,12"}, {C::Total, "2\u00a0805,12"}});
    // The price cell takes the trimmed catalogue text with all three decimals, but the cost uses
    // the cut value. 1,68 × 1 234,56 = 2 074,06, so the total is 2 722,06.
    QTest::newRow("paint price cleaned for use, written trimmed as stored")
        << changed([](LineInput &l) { l.paint.perSquareMetre = QStringLiteral(" 1\u00a0234,567 "); })
        << with(workedCells(),
                {{C::PaintPrice, "1\u00a0234,567"}, {C::PaintingCost, "2\u00a0074,06"}, {C::Total, "2\u00a0722,06"}});
    // The unused per-piece fields hold text that is not a number, and pricing still succeeds.
    QTest::newRow("only the price fields in use are read") << changed([](LineInput &l) {
        l.material.perPiece = "нет";
        l.paint.perPiece = "нет";
    }) << workedCells();
    // For 2,5 pieces: area 0,9, material 810,00, painted area 0,84 × 2,5 = 2,1, painting 420,00,
    // total 1 230,00. Areas are written without trailing zeros.
    QTest::newRow("decimal quantity") << changed([](LineInput &l) { l.quantity = "2,5"; })
                                      << with(workedCells(), {{C::Area, "0,9"},
                                                              {C::MaterialCost, "810,00"},
                                                              {C::PaintedArea, "2,1"},
                                                              {C::PaintingCost, "420,00"},
                                                              {C::Total, "1\u00a0230,00"}});
    // 3 × 0,333 × 0,333 = 0,332667, written as 0,33. The material uses the unrounded area, 1 000 ×
    // 0,332667 = 332,67, while the top painting uses 0,33 × 200 = 66,00. The total is 398,67.
    QTest::newRow("material per square metre from the unrounded sizes")
        << changed([](LineInput &l) {
               l.quantity = "3";
               l.length = "0,333";
               l.width = "0,333";
               l.material.perSquareMetre = "1000";
               l.paintingMethod = " Верх.";
           })
        << with(workedCells(), {{C::Area, "0,33"},
                                {C::MaterialPrice, "1\u00a0000,00"},
                                {C::MaterialCost, "332,67"},
                                {C::PaintedArea, "0,33"},
                                {C::PaintingCost, "66,00"},
                                {C::Total, "398,67"}});
}

// Recalculation must pass every step and write exactly the expected cells, compared as text.
void TestPricing::recalculatedLine()
{
    QFETCH(LineInput, line);
    QFETCH(Cells, expected);
    const LinePricing priced = priceLine(line, PricingRules::Recalculation);
    QCOMPARE(priced.failedStep, PricingStep::None);
    QCOMPARE(written(priced.cells), expected);
}

// All four sizes are read before the area is written, so a bad size leaves nothing. The area
// precedes the material lookup and price, and the material cost and painted area come before the
// paint lookup and price.
void TestPricing::recalculatedLineFailure_data()
{
    QTest::addColumn<LineInput>("line");
    QTest::addColumn<PricingStep>("step");
    QTest::addColumn<Cells>("expected");  // the cells written before the failing step

    const Cells area{{C::Area, "0,72"}};
    const Cells beforePaint{
        {C::Area, "0,72"}, {C::MaterialPrice, "900,00"}, {C::MaterialCost, "648,00"}, {C::PaintedArea, "1,68"}};
    QTest::newRow("quantity with a decimal point")
        << changed([](LineInput &l) { l.quantity = "2.5"; }) << PricingStep::Quantity << Cells();
    QTest::newRow("empty quantity") << changed([](LineInput &l) { l.quantity = ""; }) << PricingStep::Quantity
                                    << Cells();
    // Unlike catalogue prices, sizes accept no group separator, and their comma needs digits on
    // both sides.
    QTest::newRow("length with a group separator")
        << changed([](LineInput &l) { l.length = QStringLiteral("1\u00a0200"); }) << PricingStep::Length << Cells();
    QTest::newRow("width with a letter") << changed([](LineInput &l) { l.width = "0,3м"; }) << PricingStep::Width
                                         << Cells();
    QTest::newRow("thickness with a blank inside: area not yet written")
        << changed([](LineInput &l) { l.thickness = "0, 04"; }) << PricingStep::Thickness << Cells();
    QTest::newRow("material lookup failed")
        << changed([](LineInput &l) { l.material = lookup(CataloguePrices::Lookup::Failed); })
        << PricingStep::MaterialLookup << area;
    QTest::newRow("material price not a number")
        << changed([](LineInput &l) { l.material.perSquareMetre = "9OO"; }) << PricingStep::MaterialPrice << area;
    QTest::newRow("material price with nothing before the comma")
        << changed([](LineInput &l) { l.material.perSquareMetre = ",75"; }) << PricingStep::MaterialPrice << area;
    QTest::newRow("length with nothing after the comma")
        << changed([](LineInput &l) { l.length = "1,"; }) << PricingStep::Length << Cells();
    QTest::newRow("paint lookup failed") << changed([](LineInput &l) {
        l.paint = lookup(CataloguePrices::Lookup::Failed);
    }) << PricingStep::PaintLookup << beforePaint;
    QTest::newRow("paint price not a number")
        << changed([](LineInput &l) { l.paint.perSquareMetre = "200.00"; }) << PricingStep::PaintPrice << beforePaint;
    // 1E300 passes as a quantity and a length, but the area product exceeds the range of double.
    // The run stops at the area step with nothing written.
    QTest::newRow("area beyond the range of numbers") << changed([](LineInput &l) {
        l.quantity = "1E300";
        l.length = "1E300";
    }) << PricingStep::Area << Cells();
    // A price of 1E307 stops at the material price step, with only the area written.
    QTest::newRow("material price beyond the range of numbers")
        << changed([](LineInput &l) { l.material.perSquareMetre = "1E307"; }) << PricingStep::MaterialPrice << area;
}

void TestPricing::recalculatedLineFailure()
{
    QFETCH(LineInput, line);
    QFETCH(PricingStep, step);
    QFETCH(Cells, expected);
    const LinePricing priced = priceLine(line, PricingRules::Recalculation);
    QVERIFY(!priced.ok());
    QCOMPARE(priced.failedStep, step);
    QCOMPARE(written(priced.cells), expected);
}

// SelectionAdd writes the line's twelve input cells as well as the results, and chooses the price
// type and method by their indices.
void TestPricing::addedLine_data()
{
    QTest::addColumn<LineInput>("line");
    QTest::addColumn<Cells>("expected");  // every cell written, and only those

    const auto added = [](const LineInput &line, const Cells &results) { return with(addedOwnCells(line), results); };
    const Cells worked{{C::Area, "0,72"},        {C::MaterialPrice, "900,00"}, {C::MaterialCost, "648,00"},
                       {C::PaintedArea, "1,68"}, {C::PaintPrice, "200"},       {C::PaintingCost, "336,00"},
                       {C::Total, "984,00"}};

    QTest::newRow("worked example") << workedLine() << added(workedLine(), worked);
    LineInput line = changed([](LineInput &l) {
        l.paintingMethod = " Погонные метры.";
        l.methodIndex = PaintingMethod::RunningMetres;
    });
    // Here the painted area is written as an amount, 2,40, where Recalculation writes 2,4.
    QTest::newRow("painted area as amount text") << line
                                                 << added(line, with(worked, {{C::PaintedArea, "2,40"},
                                                                              {C::PaintPrice, "150"},
                                                                              {C::PaintingCost, "360,00"},
                                                                              {C::Total, "1\u00a0008,00"}}));
    line = changed([](LineInput &l) {
        l.paintingMethod = " Штучно.";
        l.methodIndex = PaintingMethod::Pieces;
    });
    QTest::newRow("pieces") << line
                            << added(line, with(worked, {{C::PaintedArea, "2 шт."},
                                                         {C::PaintPrice, "60"},
                                                         {C::PaintingCost, "120,00"},
                                                         {C::Total, "768,00"}}));
    line = changed([](LineInput &l) {
        l.paintingMethod = " Без покраски.";
        l.methodIndex = PaintingMethod::NoPainting;
    });
    // The method text goes into the paint name untrimmed, the paint sign keeps the line's own
    // sign, and the painted area is written 0,00.
    QTest::newRow("no painting: method text in place of the paint, sign kept")
        << line
        << added(line, with(worked, {{C::PaintName, " Без покраски."},
                                     {C::PaintedArea, "0,00"},
                                     {C::PaintPrice, "0,00"},
                                     {C::PaintingCost, "0,00"},
                                     {C::Total, "648,00"}}));
    line = changed([](LineInput &l) {
        l.priceType = "";
        l.priceTypeIndex = PriceType::None;
    });
    // Unlike Recalculation, no price type leaves the material price and cost unwritten. The total
    // is still written as the painting alone.
    QTest::newRow("empty price type: material price and cost not written")
        << line << added(line, with(without(worked, {C::MaterialPrice, C::MaterialCost}), {{C::Total, "336,00"}}));
    line = changed([](LineInput &l) {
        l.priceType = "за метр";
        l.priceTypeIndex = std::nullopt;
    });
    QTest::newRow("typed price type") << line
                                      << added(line, with(without(worked, {C::MaterialPrice, C::MaterialCost}),
                                                          {{C::Total, "336,00"}}));
    line = changed([](LineInput &l) {
        l.paintingMethod = "Лаком";
        l.methodIndex = std::nullopt;
    });
    // An unmatched method writes the painted area as 0,00 and leaves the paint price, painting
    // cost and total unwritten.
    QTest::newRow("typed method: paint price, painting cost and total not written")
        << line
        << added(line, with(without(worked, {C::PaintPrice, C::PaintingCost, C::Total}), {{C::PaintedArea, "0,00"}}));
    line = changed([](LineInput &l) { l.priceTypeIndex = PriceType::PerPiece; });
    // The text still reads per square metre, but the PerPiece index gives 2 × 120 = 240,00.
    QTest::newRow("priced by the box's item, not by its text")
        << line
        << added(line, with(worked, {{C::MaterialPrice, "120,00"}, {C::MaterialCost, "240,00"}, {C::Total, "576,00"}}));
    line = changed([](LineInput &l) {
        l.quantity = "3";
        l.length = "0,333";
        l.width = "0,333";
        l.material.perSquareMetre = "1000";
        l.paintingMethod = " Верх.";
        l.methodIndex = PaintingMethod::Top;
    });
    // Under SelectionAdd the material is priced from the rounded area: 1 000 × 0,33 = 330,00, so
    // the total is 396,00. Recalculation gives 332,67 for the same line.
    QTest::newRow("area and material per square metre from the rounded L × W")
        << line
        << added(line, with(worked, {{C::Area, "0,33"},
                                     {C::MaterialPrice, "1\u00a0000,00"},
                                     {C::MaterialCost, "330,00"},
                                     {C::PaintedArea, "0,33"},
                                     {C::PaintingCost, "66,00"},
                                     {C::Total, "396,00"}}));
    line = changed([](LineInput &l) {
        l.material = lookup(CataloguePrices::Lookup::NotFound);
        l.paint.perSquareMetre = "";
    });
    // The material is missing and the paint field is empty. The material costs 0,00, the empty
    // paint text is written as it stands, and the total is 0,00.
    QTest::newRow("empty material and paint prices") << line
                                                     << added(line, with(worked, {{C::MaterialPrice, "0,00"},
                                                                                  {C::MaterialCost, "0,00"},
                                                                                  {C::PaintPrice, ""},
                                                                                  {C::PaintingCost, "0,00"},
                                                                                  {C::Total, "0,00"}}));
}

void TestPricing::addedLine()
{
    QFETCH(LineInput, line);
    QFETCH(Cells, expected);
    const LinePricing priced = priceLine(line, PricingRules::SelectionAdd);
    QCOMPARE(priced.failedStep, PricingStep::None);
    QCOMPARE(written(priced.cells), expected);
}

// Lists are column indices in ascending order. Cells 0 to 5 are written before any size is
// converted, so a bad thickness and an empty quantity leave the same six. A material price failure
// adds 6, 9, 10 and 11, and a paint price failure leaves 8, 15 and every column after 17
// unwritten.
void TestPricing::addedLineFailure_data()
{
    QTest::addColumn<LineInput>("line");
    QTest::addColumn<PricingStep>("step");
    QTest::addColumn<QList<int>>("columns");  // the cells written before the failing step

    QTest::newRow("thickness: the line's sizes stay written") << changed([](LineInput &l) { l.thickness = "0.04"; })
                                                              << PricingStep::Thickness << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("quantity converted after the sizes")
        << changed([](LineInput &l) { l.quantity = ""; }) << PricingStep::Quantity << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("material price") << changed([](LineInput &l) { l.material.perSquareMetre = "x"; })
                                    << PricingStep::MaterialPrice << QList<int>{0, 1, 2, 3, 4, 5, 6, 9, 10, 11};
    QTest::newRow("paint price") << changed([](LineInput &l) { l.paint.perSquareMetre = "x"; })
                                 << PricingStep::PaintPrice
                                 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17};
}

void TestPricing::addedLineFailure()
{
    QFETCH(LineInput, line);
    QFETCH(PricingStep, step);
    QFETCH(QList<int>, columns);
    const LinePricing priced = priceLine(line, PricingRules::SelectionAdd);
    QCOMPARE(priced.failedStep, step);
    // QMap keys come out in ascending order, matching the sorted lists.
    QCOMPARE(written(priced.cells).keys(), columns);
}

// One run over a project: every kind of line, an empty row left alone, names with
// an apostrophe, two materials of one name and a price with a group separator.
void TestPricing::recalculatesWholeProject()
{
    // Brus is added three times, with per-piece prices 50, 70 and 90 and last arguments 9, 4 and
    // 11. The expected 70 comes from the record given 4, not from the first one added.
    CatalogueDb db;
    db.addMaterial("Фанера 40 мм", "120", "900", "350");
    // A name with double quotes, an apostrophe and a backslash, priced 1 234,567 per square metre.
    // Its row expects 0,5 × 1 234,56 = 617,28, top painting 0,5 × 100 = 50,00 and total 667,28.
    db.addMaterial("Щит \"Сосна\" д'Артаньяна 40\\20", "", "1\u00a0234,567", "", 20);
    db.addMaterial("Брус", "50", "", "", 9);
    db.addMaterial("Брус", "70", "", "", 4);
    db.addMaterial("Брус", "90", "", "", 11);
    db.addPaint("Лак", "60", "200", "150");
    db.addPaint("Морилка 'Орех'", "", "100", "");

    TextTable table(0);
    const QStringList worked =
        projectRow("Ступень", "2", "1,2", "0,3", "0,04", "Фанера 40 мм", "за кв.м", "Лак", " Полностью.");
    const QStringList apostrophes =
        projectRow("Подступенок", "1", "1", "0,5", "0,02", "Щит \"Сосна\" д'Артаньяна 40\\20", "за кв.м",
                   "Морилка 'Орех'", "Верх.");
    const QStringList sameName =
        projectRow("Балясина", "3", "0,9", "0,06", "0,05", "Брус", "за шт.", "Лак", "Без покраски.");
    // A product name of a blank and a tab only marks the row as empty, so pricing leaves every old
    // text in place.
    QStringList empty = kOld;
    empty[C::ProductName] = " \t";
    table.appendRow(worked);
    table.appendRow(empty);
    table.appendRow(apostrophes);
    table.appendRow(sameName);

    // The table is priced in place, reading prices through the given connection.
    const RecalculationResult result = recalculateProject(table, db.connection());
    QVERIFY(result.complete);
    QCOMPARE(result.failedStep, PricingStep::None);
    // Rows are neither added nor removed: the title row plus the four input rows.
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.row(0), kProjectColumnTitles);
    QCOMPARE(table.row(1), pricedRow(worked, workedCells()));
    QCOMPARE(table.row(2), empty);
    QCOMPARE(table.row(3), pricedRow(apostrophes, {{C::Area, "0,5"},
                                                   {C::MaterialPrice, "1\u00a0234,56"},
                                                   {C::MaterialCost, "617,28"},
                                                   {C::PaintedArea, "0,5"},
                                                   {C::PaintPrice, "100"},
                                                   {C::PaintingCost, "50,00"},
                                                   {C::Total, "667,28"}}));
    // Area 3 × 0,9 × 0,06 = 0,162 is written as 0,16. The material costs 3 × 70 = 210,00, which is
    // also the total, since the row is not painted.
    QCOMPARE(table.row(4), pricedRow(sameName, {{C::Area, "0,16"},
                                                {C::MaterialPrice, "70,00"},
                                                {C::MaterialCost, "210,00"},
                                                {C::PaintName, "Без покраски."},
                                                {C::PaintPrice, "0,00"},
                                                {C::PaintedArea, "0"},
                                                {C::PaintingCost, "0,00"},
                                                {C::Total, "210,00"}}));
}

// Catalogue names match after trimming blanks and tabs, with letter case kept. A no-break space is
// neither trimmed nor equal to a blank. Rows whose names do not match get material cost 0,00, an
// empty paint price and painting cost 0,00, and the run still completes.
void TestPricing::namesLookedUpExactlyAfterTrimming()
{
    CatalogueDb db;
    db.addMaterial("Фанера 40 мм", "", "900", "");
    db.addPaint("Лак", "", "200", "");

    TextTable table(0);
    table.appendRow(
        projectRow("Ступень", "2", "1,2", "0,3", "0,04", "  Фанера 40 мм\t", "за кв.м", " Лак ", " Полностью."));
    table.appendRow(projectRow("Ступень", "2", "1,2", "0,3", "0,04", "фанера 40 мм", "за кв.м", "лак", " Полностью."));
    table.appendRow(projectRow("Ступень", "2", "1,2", "0,3", "0,04", QStringLiteral("Фанера\u00a040 мм"), "за кв.м",
                               QStringLiteral("Лак\u00a0"), " Полностью."));

    QVERIFY(recalculateProject(table, db.connection()).complete);
    QCOMPARE(table.cell(C::MaterialCost, 1), "648,00");
    QCOMPARE(table.cell(C::PaintingCost, 1), "336,00");
    for (int row : {2, 3}) {
        QCOMPARE(table.cell(C::MaterialCost, row), "0,00");
        QCOMPARE(table.cell(C::PaintPrice, row), "");
        QCOMPARE(table.cell(C::PaintingCost, row), "0,00");
    }
}

// The second of three rows fails. The first stays priced, the third keeps its old texts, and the
// failing row holds only the cells written before the failing step, with the worked example's
// values.
void TestPricing::failingLineStopsTheRun_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("paintPrice");
    QTest::addColumn<PricingStep>("step");
    QTest::addColumn<QList<int>>("written");  // the failing row's cells written

    QTest::newRow("bad quantity: nothing of the row written") << "2.5"
                                                              << "200" << PricingStep::Quantity << QList<int>{};
    QTest::newRow("bad paint price: cells before it written")
        << "2"
        << "двести" << PricingStep::PaintPrice
        << QList<int>{C::Area, C::MaterialCost, C::MaterialPrice, C::PaintedArea};
}

void TestPricing::failingLineStopsTheRun()
{
    QFETCH(QString, quantity);
    QFETCH(QString, paintPrice);
    QFETCH(PricingStep, step);
    QFETCH(QList<int>, written);

    CatalogueDb db;
    db.addMaterial("Фанера 40 мм", "", "900", "");
    db.addPaint("Лак", "", "200", "");
    // The paint used by the failing row takes the case's price text, so that row can fail at the
    // paint price step.
    db.addPaint("Краска", "", paintPrice, "");

    TextTable table(0);
    const QStringList first =
        projectRow("Ступень", "2", "1,2", "0,3", "0,04", "Фанера 40 мм", "за кв.м", "Лак", " Полностью.");
    const QStringList failing =
        projectRow("Ступень", quantity, "1,2", "0,3", "0,04", "Фанера 40 мм", "за кв.м", "Краска", " Полностью.");
    const QStringList after = first;
    table.appendRow(first);
    table.appendRow(failing);
    table.appendRow(after);

    const RecalculationResult result = recalculateProject(table, db.connection());
    QVERIFY(!result.complete);
    // failedRow counts table rows, with the title as row 0.
    QCOMPARE(result.failedRow, 2);
    QCOMPARE(result.failedStep, step);
    QCOMPARE(table.row(1), pricedRow(first, workedCells()));
    Cells writtenCells;
    for (int column : written)
        writtenCells.insert(column, workedCells().value(column));
    QCOMPARE(table.row(2), pricedRow(failing, writtenCells));
    QCOMPARE(table.row(3), after);
}

// A fresh table's blank row and rows with an empty product name are left as they are, and the run
// still counts as complete.
void TestPricing::projectWithoutLinesIsComplete()
{
    CatalogueDb db;
    TextTable fresh;
    QVERIFY(recalculateProject(fresh, db.connection()).complete);
    QCOMPARE(fresh.row(1), QStringList(ProjectTable::kColumns, QString()));

    TextTable emptyRows(0);
    QStringList row = kOld;
    row[C::ProductName] = "";
    emptyRows.appendRow(row);
    emptyRows.appendRow(row);
    QVERIFY(recalculateProject(emptyRows, db.connection()).complete);
    QCOMPARE(emptyRows.row(1), row);
    QCOMPARE(emptyRows.row(2), row);
}

// Prices are read from the catalogue on each run. With the paint at 250 and one piece, the painted
// area 0,84 costs 210,00, and the material 0,36 × 900 = 324,00 brings the total to 534,00.
void TestPricing::readsCurrentPricesAtEveryRun()
{
    CatalogueDb db;
    db.addMaterial("Фанера 40 мм", "", "900", "");
    const qint64 paint = db.addPaint("Лак", "", "200", "");

    TextTable table(0);
    table.appendRow(projectRow("Ступень", "2", "1,2", "0,3", "0,04", "Фанера 40 мм", "за кв.м", "Лак", " Полностью."));
    QVERIFY(recalculateProject(table, db.connection()).complete);
    QCOMPARE(table.cell(C::Total, 1), "984,00");

    db.runner().exec("update ttype_paints set fpaint_price_m2 = ? where id = ?", {"250", paint});
    table.setCell(C::Quantity, 1, "1");
    QVERIFY(recalculateProject(table, db.connection()).complete);
    QCOMPARE(table.cell(C::PaintPrice, 1), "250");
    QCOMPARE(table.cell(C::PaintedArea, 1), "0,84");
    QCOMPARE(table.cell(C::PaintingCost, 1), "210,00");
    QCOMPARE(table.cell(C::Total, 1), "534,00");
}

// A catalogue that cannot be read stops the run at the first line, with the
// database's reason, instead of pricing every line as not found.
void TestPricing::unreadableCatalogueStopsTheRun()
{
    QTemporaryDir dir;
    {
        // A named connection to a fresh empty file, so ttype_materials does not exist. The inner
        // block destroys this QSqlDatabase handle before removeDatabase, so the connection is not
        // still in use when Qt removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "no tables");
        db.setDatabaseName(dir.filePath("empty.db"));
        QVERIFY(db.open());
        TextTable table(0);
        const QStringList line =
            projectRow("Ступень", "2", "1,2", "0,3", "0,04", "Фанера 40 мм", "за кв.м", "Лак", " Полностью.");
        table.appendRow(line);
        table.appendRow(line);

        const RecalculationResult result = recalculateProject(table, db);
        QVERIFY(!result.complete);
        QCOMPARE(result.failedRow, 1);
        QCOMPARE(result.failedStep, PricingStep::MaterialLookup);
        QVERIFY(result.databaseError.contains("ttype_materials"));
        // The area was written before the failing material lookup, and the second row is never
        // reached.
        QCOMPARE(table.row(1), pricedRow(line, {{C::Area, "0,72"}}));
        QCOMPARE(table.row(2), line);
        db.close();
    }
    QSqlDatabase::removeDatabase("no tables");
}

// A catalogue page that cannot be read after records already found: the names
// on and after it are not taken for missing ones priced at 0.
void TestPricing::damagedPageAfterFoundRecords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c_tamrik.db");
    const int count = 2000;
    {
        CatalogueDb db;
        QSqlDatabase connection = db.connection();
        // Adding 2000 materials in one transaction spreads them over many pages of the file.
        connection.transaction();
        db.addPaint("Лак", "", "200", "");
        for (int i = 0; i < count; ++i)
            db.addMaterial(QStringLiteral("Материал %1").arg(i), "", QString::number(100 + i), "");
        connection.commit();
        // Without the name index, finding a name reads the table's own pages, so the damaged page
        // is read during the lookup.
        db.runner().exec("drop index ix_fmaterial_name");
        // The copy is damaged instead of CatalogueDb's own file.
        QVERIFY(QFile::copy(db.path(), path));
    }
    // The materials came last, so the file's last page holds the last of them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite) && file.size() > 8 * 4096);
    QVERIFY(file.seek(file.size() - 4096));
    // Overwrites the final 4096 bytes, taken as the last page, with 0xFF bytes.
    QCOMPARE(file.write(QByteArray(4096, char(0xFF))), 4096);
    file.close();

    Database db;
    db.openReadOnly(path);
    TextTable table(0);
    // The first material lies on an intact page, while the last one lies on the overwritten page.
    // The run must fail at the material lookup with an error containing "malformed", instead of
    // pricing the missing name at 0.
    table.appendRow(projectRow("Ступень", "1", "1", "1", "0,04", "Материал 0", "за кв.м", "Лак", " Верх."));
    table.appendRow(projectRow("Ступень", "1", "1", "1", "0,04", QStringLiteral("Материал %1").arg(count - 1),
                               "за кв.м", "Лак", " Верх."));
    const RecalculationResult result = recalculateProject(table, db.connection());
    QVERIFY(!result.complete);
    QCOMPARE(result.failedStep, PricingStep::MaterialLookup);
    QVERIFY2(result.databaseError.contains("malformed"), qPrintable(result.databaseError));
}

// Thousands of distinct names in one run: each line finds its own records.
void TestPricing::manyDistinctNames()
{
    // Material i costs i per piece and paint i costs 2 × i. With one piece painted by pieces, row
    // i + 1 must show material cost i, paint price 2i and total 3i, so a lookup that returns
    // another line's record gives a wrong total.
    const int count = 2100;
    CatalogueDb db;
    QSqlDatabase connection = db.connection();
    connection.transaction();
    for (int i = 0; i < count; ++i) {
        db.addMaterial(QStringLiteral("Материал %1").arg(i), QString::number(i), "", "");
        db.addPaint(QStringLiteral("Краска %1").arg(i), QString::number(2 * i), "", "");
    }
    connection.commit();

    TextTable table(0);
    for (int i = 0; i < count; ++i)
        table.appendRow(projectRow("Деталь", "1", "1", "1", "0,1", QStringLiteral("Материал %1").arg(i), "за шт.",
                                   QStringLiteral("Краска %1").arg(i), "Штучно."));
    QVERIFY(recalculateProject(table, connection).complete);
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        QCOMPARE(table.cell(C::MaterialCost, row), amountText(i));
        QCOMPARE(table.cell(C::PaintPrice, row), QString::number(2 * i));
        QCOMPARE(table.cell(C::Total, row), amountText(3 * i));
    }
}

void TestPricing::namesFoundWithAndWithoutIndex_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::newRow("name indexes") << true;
    QTest::newRow("no name indexes") << false;
}

// The names travel to the database as text of their own: quotes, backslashes and
// control characters in a name find exactly that record, whether the catalogue is
// sought through its index or read whole; of two records of one name the first
// one's prices count.
void TestPricing::namesFoundWithAndWithoutIndex()
{
    // The four names are priced 100, 200, 300 and 400 in order. Another paint, whose name adds a
    // backslash before each quote of the first, is priced 999 and must not be taken for it.
    QFETCH(bool, indexed);
    const QStringList names = {QStringLiteral("Лак \"Люкс\""), QStringLiteral("Морилка C:\\орех\\"),
                               QStringLiteral("Масло\u0001\tвоск"), QStringLiteral("\"]},{\"")};
    CatalogueDb db;
    db.addMaterial("Фанера 40 мм", "", "900", "");
    // Two materials share a name, and the first, at 900, must be the one priced.
    db.addMaterial("Фанера 40 мм", "", "1000", "");
    for (int i = 0; i < names.size(); ++i)
        db.addPaint(names.at(i), "", QString::number(100 * (i + 1)), "");
    db.addPaint(QStringLiteral("Лак \\\"Люкс\\\""), "", "999", "");
    if (!indexed) {
        db.runner().exec("drop index ix_fmaterial_name");
        db.runner().exec("drop index ix_fpaint_name");
    }

    TextTable table(0);
    for (const QString &name : names)
        table.appendRow(projectRow("Ступень", "1", "1", "1", "0,04", "Фанера 40 мм", "за кв.м", name, " Верх."));
    // This name is only the beginning of the 999 paint's name, so it matches no record and its
    // paint price stays empty.
    table.appendRow(projectRow("Ступень", "1", "1", "1", "0,04", "Фанера 40 мм", "за кв.м", "Лак \\", " Верх."));
    QVERIFY(recalculateProject(table, db.connection()).complete);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(table.cell(C::MaterialCost, i + 1), "900,00");
        QCOMPARE(table.cell(C::PaintPrice, i + 1), QString::number(100 * (i + 1)));
    }
    QCOMPARE(table.cell(C::PaintPrice, names.size() + 1), "");
}

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
