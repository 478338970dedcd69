#include "pricing/pricing.h"

#include "text/numbers.h"
#include "pricing/projecttable.h"

#include <cmath>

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
    namespace C = ProjectColumn;
    const bool add = rules == PricingRules::SelectionAdd;
    LinePricing result;
    PricedCells &cells = result.cells;
    const auto stop = [&result](PricingStep step) {
        result.failedStep = step;
        return result;
    };

    if (add) {
        cells.set(C::ProductName, line.productName);
        cells.set(C::ProductSign, line.productSign);
        cells.set(C::Quantity, line.quantity);
        cells.set(C::Length, line.length);
        cells.set(C::Width, line.width);
        cells.set(C::Thickness, line.thickness);
    }

    // The sizes, in the order each pricer reads them.
    double q = 0, l = 0, w = 0, t = 0;
    struct Conversion
    {
        const QString &text;
        double &value;
        PricingStep step;
    };
    const Conversion quantity{line.quantity, q, PricingStep::Quantity};
    const Conversion length{line.length, l, PricingStep::Length};
    const Conversion width{line.width, w, PricingStep::Width};
    const Conversion thickness{line.thickness, t, PricingStep::Thickness};
    const std::array<const Conversion *, 4> order =
        add ? std::array{&length, &width, &thickness, &quantity} : std::array{&quantity, &length, &width, &thickness};
    for (const Conversion *conversion : order) {
        const std::optional<double> value = parseNumber(conversion->text);
        if (!value)
            return stop(conversion->step);
        conversion->value = *value;
    }

    const std::optional<double> roundedArea = add ? roundedValue(l * w) : roundedValue(l * w * q);
    const double area = !roundedArea ? NAN : add ? *roundedArea * q : *roundedArea;
    if (!std::isfinite(area))
        return stop(PricingStep::Area);
    cells.set(C::Area, plainNumberText(area));

    // Material.
    if (add) {
        cells.set(C::MaterialName, line.materialName);
        cells.set(C::MaterialSign, line.materialSign);
        cells.set(C::PriceType, line.priceType);
    } else if (line.material.lookup == CataloguePrices::Lookup::Failed) {
        return stop(PricingStep::MaterialLookup);
    }
    const std::optional<int> priceType =
        add ? validIndex(line.priceTypeIndex, kPriceTypes.size()) : matchPriceType(line.priceType);
    double materialCost = 0;
    if (priceType && *priceType != PriceType::None) {
        const std::optional<double> price = readCataloguePrice(materialPriceField(line.material, *priceType));
        const std::optional<double> shownPrice = price ? roundedValue(*price) : std::nullopt;
        if (!shownPrice)
            return stop(PricingStep::MaterialPrice);
        double cost = 0;
        switch (*priceType) {
        case PriceType::PerPiece:
            cost = *price * q;
            break;
        case PriceType::PerSquareMetre:
            cost = add ? *price * area : *price * w * l * q;
            break;
        default:
            cost = *price * l * q;
            break;
        }
        const std::optional<double> roundedCost = roundedValue(cost);
        if (!roundedCost)
            return stop(PricingStep::MaterialCost);
        materialCost = *roundedCost;
        cells.set(C::MaterialPrice, amountText(*shownPrice));
        cells.set(C::MaterialCost, amountText(materialCost));
    } else if (!add) {
        cells.set(C::MaterialPrice, amountText(0));
        cells.set(C::MaterialCost, amountText(0));
    }

    // Painting.
    if (add) {
        cells.set(C::PaintName, line.paintName);
        cells.set(C::PaintSign, line.paintSign);
    }
    const std::optional<int> method =
        add ? validIndex(line.methodIndex, kPaintingMethods.size()) : matchPaintingMethod(line.paintingMethod);
    const std::optional<double> painted = roundedValue(method ? paintedArea(*method, q, l, w, t) : 0);
    if (!painted)
        return stop(PricingStep::PaintedArea);
    cells.set(C::PaintedArea, add ? amountText(*painted) : plainNumberText(*painted));
    if (add)
        cells.set(C::PaintingMethod, line.paintingMethod);
    else if (line.paint.lookup == CataloguePrices::Lookup::Failed)
        return stop(PricingStep::PaintLookup);

    if (!method)
        return result;
    double paintingCost = 0;
    if (*method == PaintingMethod::NoPainting) {
        cells.set(C::PaintName, add ? kPaintingMethods.at(PaintingMethod::NoPainting)
                                    : trim32(kPaintingMethods.at(PaintingMethod::NoPainting)));
        cells.set(C::PaintPrice, QStringLiteral("0,00"));
        cells.set(C::PaintingCost, amountText(0));
    } else {
        const QString &field = paintPriceField(line.paint, *method);
        const std::optional<double> price = readCataloguePrice(field);
        if (!price)
            return stop(PricingStep::PaintPrice);
        cells.set(C::PaintPrice, trim32(field));
        const std::optional<double> cost = roundedValue(*painted * *price);
        if (!cost)
            return stop(PricingStep::PaintingCost);
        paintingCost = *cost;
        cells.set(C::PaintingCost, amountText(paintingCost));
        if (*method == PaintingMethod::Pieces)
            cells.set(C::PaintedArea, plainNumberText(*painted) + QStringLiteral(" шт."));
    }
    const std::optional<double> total = roundedValue(paintingCost + materialCost);
    if (!total)
        return stop(PricingStep::Total);
    cells.set(C::Total, amountText(*total));
    return result;
}
