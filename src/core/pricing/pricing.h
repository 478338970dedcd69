#pragma once

#include "pricing/projectcolumns.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class ProjectTable;

// Material price types, in the order of the selection window's price type box;
// a project line's price type cell holds one of these texts.
inline const QStringList kPriceTypes = {
    QString(),
    QStringLiteral("за шт."),
    QStringLiteral("за кв.м"),
    QStringLiteral("за пог.м"),
};

namespace PriceType {
enum : int {
    None = 0,
    PerPiece = 1,
    PerSquareMetre = 2,
    PerRunningMetre = 3
};
}  // namespace PriceType

// Painting methods, leading blanks included, in the order of the selection
// window's painting method box.
inline const QStringList kPaintingMethods = {
    QStringLiteral(" Без покраски."), QStringLiteral(" Полностью."),      QStringLiteral(" Верх, торцы, вылеты."),
    QStringLiteral(" Верх."),         QStringLiteral(" Погонные метры."), QStringLiteral(" Штучно."),
};

namespace PaintingMethod {
enum : int {
    NoPainting = 0,
    Full = 1,
    TopEdgesOverhangs = 2,
    Top = 3,
    RunningMetres = 4,
    Pieces = 5
};
}  // namespace PaintingMethod

// The price type a cell text names: the text exactly as it stands (blanks and case
// count) equal to "за шт.", "за кв.м" or "за пог.м". Any other text, the empty one
// included, names no price type.
std::optional<int> matchPriceType(const QString &text);

// The painting method a cell text names: the text trimmed equal to a method's text
// trimmed, so " Полностью." and "Полностью." are one method. Any other text, the
// empty one included, names no method.
std::optional<int> matchPaintingMethod(const QString &text);

// Reads a catalogue price field: trimmed, an empty text is 0; otherwise cleaned by
// cleanNumberText (group separators dropped, decimals beyond two cut) and read as a number.
// No value when the cleaned text is not a number.
std::optional<double> readCataloguePrice(const QString &field);

// The price fields of the catalogue record found for a line's material or paint.
struct CataloguePrices
{
    enum class Lookup {
        Found,
        NotFound,  // every price reads as empty, so as 0
        Failed,    // the catalogue could not be read; pricing stops at the look-up
    };
    Lookup lookup = Lookup::NotFound;
    QString perPiece;         // fmaterial_price_n, fpaint_price_n
    QString perSquareMetre;   // fmaterial_price_m2, fpaint_price_m2
    QString perRunningMetre;  // fmaterial_price_m, fpaint_price_m
};

// Which pricer's rules apply to a line.
enum class PricingRules {
    // The project's recalculation: the price type and the method are recognised by
    // their cell texts; area = L × W × Q rounded; material cost per square metre from
    // the unrounded L and W; no price type writes 0,00 as material price and cost;
    // the painted area is written as plain number text; only result cells are written.
    Recalculation,
    // The selection window's add: the price type and the method are taken by the
    // boxes' item indexes; area = (L × W rounded) × Q, which also prices a material
    // per square metre; no price type leaves material price and cost unwritten; the
    // painted area is written as amount text; the line's own cells (product, sizes,
    // material, price type, paint, method) are written too, each at its step.
    SelectionAdd,
};

// One line as the pricer reads it.
struct LineInput
{
    QString productName;  // written by the selection window's add only
    QString productSign;  // written by the selection window's add only
    QString quantity;
    QString length;
    QString width;
    QString thickness;
    QString materialName;  // written by the selection window's add only
    QString materialSign;  // written by the selection window's add only
    QString priceType;
    std::optional<int> priceTypeIndex;  // the box's item, selection window's add only
    QString paintName;                  // written by the selection window's add only
    QString paintSign;                  // written by the selection window's add only
    QString paintingMethod;
    std::optional<int> methodIndex;  // the box's item, selection window's add only
    CataloguePrices material;
    CataloguePrices paint;
};

// The step at which pricing a line stopped.
enum class PricingStep {
    None,
    Quantity,        // not a number
    Length,          // not a number
    Width,           // not a number
    Thickness,       // not a number
    Area,            // too large to write
    MaterialLookup,  // the materials catalogue could not be read
    MaterialPrice,   // the catalogue price is not a number, or too large to write
    MaterialCost,    // too large to write
    PaintedArea,     // too large to write
    PaintLookup,     // the paints catalogue could not be read
    PaintPrice,      // the catalogue price is not a number
    PaintingCost,    // too large to write
    Total,           // too large to write
};

// The cells a priced line writes, by column; a column not set is left as it is.
class PricedCells
{
public:
    void set(int column, const QString &text);
    bool contains(int column) const;
    QString text(int column) const;  // empty when not written
    int count() const;
    void applyTo(ProjectTable &table, int row) const;

private:
    std::array<std::optional<QString>, 19> m_cells;
};

struct LinePricing
{
    // The cells to write; after a failure exactly those written before the failing step.
    PricedCells cells;
    PricingStep failedStep = PricingStep::None;
    bool ok() const { return failedStep == PricingStep::None; }
};

// Prices one line: area, material price and cost, painted area, paint price,
// painting cost and total, written as number texts into the cells they belong to.
LinePricing priceLine(const LineInput &line, PricingRules rules);
