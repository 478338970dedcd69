/*
 * Describes every project grid column in one static table indexed by column number, and gives the
 * per-column font and background colour from ProjectColumn constants. The table is built on the
 * first call to at() and lives for the rest of the program; at() does no range check, so callers
 * test isValid first. The combo columns take their items from the pricing lists, the painting
 * methods with their blanks trimmed.
 */
#include "projectgridcolumn.h"

#include "formparts.h"
#include "pricing/pricing.h"
#include "pricing/projectcolumns.h"

#include <array>

namespace {

using Kind = ProjectGrid::CellKind;

// The painting method cell offers the methods without their leading blanks.
QStringList trimmedItems(const QStringList &items)
{
    QStringList trimmed;
    for (const QString &item : items)
        trimmed.append(item.trimmed());
    return trimmed;
}

}  // namespace

bool ProjectGridColumn::isValid(int column)
{
    return column >= 0 && column < ProjectTable::kColumns;
}

const ProjectGridColumn &ProjectGridColumn::at(int column)
{
    // Each entry is the width, the read-only flag, the kind and the combo items, listed in column
    // order.
    static const std::array<ProjectGridColumn, ProjectTable::kColumns> columns = {{
        {258, true, Kind::Button, {}},                              // product type
        {101, false, Kind::Plain, {}},                              // product sign
        {64, false, Kind::Plain, {}},                               // quantity
        {64, false, Kind::Plain, {}},                               // length
        {56, false, Kind::Plain, {}},                               // width
        {52, false, Kind::Plain, {}},                               // thickness
        {63, true, Kind::Plain, {}},                                // area
        {67, true, Kind::Plain, {}},                                // material cost
        {68, true, Kind::Plain, {}},                                // total
        {356, false, Kind::Button, {}},                             // material
        {81, false, Kind::Plain, {}},                               // material sign
        {145, false, Kind::Combo, kPriceTypes},                     // price type
        {101, true, Kind::Plain, {}},                               // material unit price
        {306, false, Kind::Button, {}},                             // paint
        {133, false, Kind::Plain, {}},                              // paint sign
        {93, true, Kind::Plain, {}},                                // paint unit price
        {137, true, Kind::Plain, {}},                               // painted area
        {207, false, Kind::Combo, trimmedItems(kPaintingMethods)},  // painting method
        {109, true, Kind::Plain, {}},                               // painting cost
    }};
    // No bounds check: an out-of-range column indexes past the array.
    return columns[column];
}

QFont ProjectGridColumn::cellFont(int column)
{
    // The product name and sign columns use size 11, the sign with tahoma's second argument set;
    // every other column uses size 15.
    if (column == ProjectColumn::ProductName)
        return tahoma(11);
    if (column == ProjectColumn::ProductSign)
        return tahoma(11, true);
    return tahoma(15);
}

QColor ProjectGridColumn::cellBackground(int column)
{
    if (column == ProjectColumn::Quantity)
        return QColor(255, 255, 0);
    if (column == ProjectColumn::MaterialCost)
        return QColor(205, 226, 213);
    if (column == ProjectColumn::Total)
        return QColor(192, 220, 192);
    // These ranges depend on the ProjectColumn order, and earlier tests win: every column from
    // MaterialName through MaterialPrice shares one colour, and every column from PaintName to the
    // end another.
    if (column >= ProjectColumn::MaterialName && column <= ProjectColumn::MaterialPrice)
        return QColor(166, 202, 240);
    if (column >= ProjectColumn::PaintName)
        return QColor(255, 251, 240);
    // An invalid colour tells the delegate to keep the palette's base colour.
    return {};
}
