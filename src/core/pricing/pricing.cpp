#include "pricing/pricing.h"

#include "text/numbers.h"
#include "pricing/projecttable.h"

#include <cmath>
#include <utility>

namespace {

const QStringList &trimmedMethods()
{
    static const QStringList methods = [] {
        QStringList trimmed;
        for (const QString &method : kPaintingMethods)
            trimmed.append(trim32(method));
        return trimmed;
    }();
    return methods;
}

std::optional<int> validIndex(std::optional<int> index, qsizetype count)
{
    if (index && *index >= 0 && *index < count)
        return index;
    return std::nullopt;
}

// A value rounded to hundredths, or nothing when it cannot be written as a number
// text (it left the range of doubles on the way).
std::optional<double> roundedValue(double value)
{
    const double rounded = roundHundredths(value);
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}

const QString &materialPriceField(const CataloguePrices &prices, int priceType)
{
    switch (priceType) {
    case PriceType::PerPiece:
        return prices.perPiece;
    case PriceType::PerSquareMetre:
        return prices.perSquareMetre;
    default:
        return prices.perRunningMetre;
    }
}

const QString &paintPriceField(const CataloguePrices &prices, int method)
{
    switch (method) {
    case PaintingMethod::RunningMetres:
        return prices.perRunningMetre;
    case PaintingMethod::Pieces:
        return prices.perPiece;
    default:
        return prices.perSquareMetre;
    }
}

// The painted area before rounding: pieces for painting by the piece.
double paintedArea(int method, double q, double l, double w, double t)
{
    switch (method) {
    case PaintingMethod::Full:  // both faces and all four edges
        return 2 * l * w * q + 2 * (l + w) * t * q;
    case PaintingMethod::TopEdgesOverhangs:  // the top, the edges and a 0,05 m strip along length and width
        return (l * w + 2 * (l + w) * t + (l + w) / 20) * q;
    case PaintingMethod::Top:
        return l * w * q;
    case PaintingMethod::RunningMetres:
        return l * q;
    case PaintingMethod::Pieces:
        return q;
    default:
        return 0;
    }
}

// How each pricer reads and writes a line: the two differ only in these rules.
struct LineRules
{
    // The order the sizes are read in, each named by the step that fails on it.
    std::array<PricingStep, 4> sizeOrder;
    // The line's own cells (product, sizes, material, price type, paint, method)
    // are written, each at its step.
    bool writesLineCells;
    // The price type and the painting method come from the boxes' items, not from
    // the cells' texts.
    bool readsBoxIndexes;
    // A catalogue that could not be read stops pricing at its look-up.
    bool stopsAtFailedLookup;
    // Area = (L × W rounded) × Q; otherwise L × W × Q rounded.
    bool roundsAreaBeforeQuantity;
    // A material per square metre is priced by that area; otherwise by the
    // unrounded L × W × Q.
    bool pricesSquareMetresByArea;
    // No price type writes 0,00 as material price and cost; otherwise they are left.
    bool zeroWithoutPriceType;
    // The painted area is written as amount text; otherwise as plain number text.
    bool paintedAreaAsAmount;
    // "Без покраски." goes into the paint name trimmed; otherwise as the box lists it.
    bool trimsNoPaintingName;
};

constexpr LineRules kRecalculationRules{
    .sizeOrder = {PricingStep::Quantity, PricingStep::Length, PricingStep::Width, PricingStep::Thickness},
    .writesLineCells = false,
    .readsBoxIndexes = false,
    .stopsAtFailedLookup = true,
    .roundsAreaBeforeQuantity = false,
    .pricesSquareMetresByArea = false,
    .zeroWithoutPriceType = true,
    .paintedAreaAsAmount = false,
    .trimsNoPaintingName = true,
};

constexpr LineRules kSelectionAddRules{
    .sizeOrder = {PricingStep::Length, PricingStep::Width, PricingStep::Thickness, PricingStep::Quantity},
    .writesLineCells = true,
    .readsBoxIndexes = true,
    .stopsAtFailedLookup = false,
    .roundsAreaBeforeQuantity = true,
    .pricesSquareMetresByArea = true,
    .zeroWithoutPriceType = false,
    .paintedAreaAsAmount = true,
    .trimsNoPaintingName = false,
};

const LineRules &rulesFor(PricingRules rules)
{
    return rules == PricingRules::SelectionAdd ? kSelectionAddRules : kRecalculationRules;
}

// The line's sizes as numbers and its area.
struct Sizes
{
    double q = 0;
    double l = 0;
    double w = 0;
    double t = 0;
    double area = 0;
};

// Each step writes its cells and gives the step at which pricing stopped, or
// PricingStep::None to go on.

PricingStep readSizes(const LineInput &line, const LineRules &rules, Sizes &sizes, PricedCells &cells)
{
    namespace C = ProjectColumn;
    if (rules.writesLineCells) {
        cells.set(C::ProductName, line.productName);
        cells.set(C::ProductSign, line.productSign);
        cells.set(C::Quantity, line.quantity);
        cells.set(C::Length, line.length);
        cells.set(C::Width, line.width);
        cells.set(C::Thickness, line.thickness);
    }
    for (const PricingStep size : rules.sizeOrder) {
        const auto [text, value] = [&]() -> std::pair<const QString &, double &> {
            switch (size) {
            case PricingStep::Quantity:
                return {line.quantity, sizes.q};
            case PricingStep::Length:
                return {line.length, sizes.l};
            case PricingStep::Width:
                return {line.width, sizes.w};
            default:
                return {line.thickness, sizes.t};
            }
        }();
        const std::optional<double> number = parseNumber(text);
        if (!number)
            return size;
        value = *number;
    }

    const std::optional<double> rounded =
        rules.roundsAreaBeforeQuantity ? roundedValue(sizes.l * sizes.w) : roundedValue(sizes.l * sizes.w * sizes.q);
    sizes.area = !rounded ? NAN : rules.roundsAreaBeforeQuantity ? *rounded * sizes.q : *rounded;
    if (!std::isfinite(sizes.area))
        return PricingStep::Area;
    cells.set(C::Area, plainNumberText(sizes.area));
    return PricingStep::None;
}

PricingStep priceMaterial(const LineInput &line, const LineRules &rules, const Sizes &sizes, PricedCells &cells,
                          double &materialCost)
{
    namespace C = ProjectColumn;
    if (rules.writesLineCells) {
        cells.set(C::MaterialName, line.materialName);
        cells.set(C::MaterialSign, line.materialSign);
        cells.set(C::PriceType, line.priceType);
    }
    if (rules.stopsAtFailedLookup && line.material.lookup == CataloguePrices::Lookup::Failed)
        return PricingStep::MaterialLookup;
    const std::optional<int> priceType =
        rules.readsBoxIndexes ? validIndex(line.priceTypeIndex, kPriceTypes.size()) : matchPriceType(line.priceType);
    if (!priceType || *priceType == PriceType::None) {
        if (rules.zeroWithoutPriceType) {
            cells.set(C::MaterialPrice, amountText(0));
            cells.set(C::MaterialCost, amountText(0));
        }
        return PricingStep::None;
    }

    const std::optional<double> price = readCataloguePrice(materialPriceField(line.material, *priceType));
    const std::optional<double> shownPrice = price ? roundedValue(*price) : std::nullopt;
    if (!shownPrice)
        return PricingStep::MaterialPrice;
    double cost = 0;
    switch (*priceType) {
    case PriceType::PerPiece:
        cost = *price * sizes.q;
        break;
    case PriceType::PerSquareMetre:
        cost = rules.pricesSquareMetresByArea ? *price * sizes.area : *price * sizes.w * sizes.l * sizes.q;
        break;
    default:
        cost = *price * sizes.l * sizes.q;
        break;
    }
    const std::optional<double> roundedCost = roundedValue(cost);
    if (!roundedCost)
        return PricingStep::MaterialCost;
    materialCost = *roundedCost;
    cells.set(C::MaterialPrice, amountText(*shownPrice));
    cells.set(C::MaterialCost, amountText(materialCost));
    return PricingStep::None;
}

// The painting cost is left empty when no painting method is chosen: the line
// then gets no total.
PricingStep pricePainting(const LineInput &line, const LineRules &rules, const Sizes &sizes, PricedCells &cells,
                          std::optional<double> &paintingCost)
{
    namespace C = ProjectColumn;
    if (rules.writesLineCells) {
        cells.set(C::PaintName, line.paintName);
        cells.set(C::PaintSign, line.paintSign);
    }
    const std::optional<int> method = rules.readsBoxIndexes ? validIndex(line.methodIndex, kPaintingMethods.size())
                                                            : matchPaintingMethod(line.paintingMethod);
    const std::optional<double> painted =
        roundedValue(method ? paintedArea(*method, sizes.q, sizes.l, sizes.w, sizes.t) : 0);
    if (!painted)
        return PricingStep::PaintedArea;
    cells.set(C::PaintedArea, rules.paintedAreaAsAmount ? amountText(*painted) : plainNumberText(*painted));
    if (rules.writesLineCells)
        cells.set(C::PaintingMethod, line.paintingMethod);
    if (rules.stopsAtFailedLookup && line.paint.lookup == CataloguePrices::Lookup::Failed)
        return PricingStep::PaintLookup;
    if (!method)
        return PricingStep::None;

    if (*method == PaintingMethod::NoPainting) {
        const QString &noPainting = kPaintingMethods.at(PaintingMethod::NoPainting);
        cells.set(C::PaintName, rules.trimsNoPaintingName ? trim32(noPainting) : noPainting);
        cells.set(C::PaintPrice, QStringLiteral("0,00"));
        cells.set(C::PaintingCost, amountText(0));
        paintingCost = 0;
        return PricingStep::None;
    }
    const QString &field = paintPriceField(line.paint, *method);
    const std::optional<double> price = readCataloguePrice(field);
    if (!price)
        return PricingStep::PaintPrice;
    cells.set(C::PaintPrice, trim32(field));
    const std::optional<double> cost = roundedValue(*painted * *price);
    if (!cost)
        return PricingStep::PaintingCost;
    paintingCost = *cost;
    cells.set(C::PaintingCost, amountText(*cost));
    if (*method == PaintingMethod::Pieces)
        cells.set(C::PaintedArea, plainNumberText(*painted) + QStringLiteral(" шт."));
    return PricingStep::None;
}

}  // namespace

std::optional<int> matchPriceType(const QString &text)
{
    for (int index = PriceType::PerPiece; index <= PriceType::PerRunningMetre; ++index) {
        if (text == kPriceTypes.at(index))
            return index;
    }
    return std::nullopt;
}

std::optional<int> matchPaintingMethod(const QString &text)
{
    const qsizetype index = trimmedMethods().indexOf(trim32(text));
    if (index < 0)
        return std::nullopt;
    return int(index);
}

std::optional<double> readCataloguePrice(const QString &field)
{
    const QString text = trim32(field);
    if (text.isEmpty())
        return 0.0;
    return parseNumber(cleanNumberText(text));
}

void PricedCells::set(int column, const QString &text)
{
    m_cells.at(size_t(column)) = text;
}

bool PricedCells::contains(int column) const
{
    return column >= 0 && size_t(column) < m_cells.size() && m_cells[size_t(column)].has_value();
}

QString PricedCells::text(int column) const
{
    return contains(column) ? *m_cells[size_t(column)] : QString();
}

int PricedCells::count() const
{
    int written = 0;
    for (const std::optional<QString> &cell : m_cells)
        written += cell.has_value() ? 1 : 0;
    return written;
}

void PricedCells::applyTo(ProjectTable &table, int row) const
{
    for (size_t column = 0; column < m_cells.size(); ++column) {
        if (m_cells[column])
            table.setCell(int(column), row, *m_cells[column]);
    }
}

LinePricing priceLine(const LineInput &line, PricingRules rules)
{
    const LineRules &lineRules = rulesFor(rules);
    LinePricing result;
    Sizes sizes;
    double materialCost = 0;
    std::optional<double> paintingCost;
    result.failedStep = readSizes(line, lineRules, sizes, result.cells);
    if (result.ok())
        result.failedStep = priceMaterial(line, lineRules, sizes, result.cells, materialCost);
    if (result.ok())
        result.failedStep = pricePainting(line, lineRules, sizes, result.cells, paintingCost);
    if (!result.ok() || !paintingCost)
        return result;
    const std::optional<double> total = roundedValue(*paintingCost + materialCost);
    if (!total) {
        result.failedStep = PricingStep::Total;
        return result;
    }
    result.cells.set(ProjectColumn::Total, amountText(*total));
    return result;
}
