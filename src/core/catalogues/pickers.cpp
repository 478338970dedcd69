/*
 * Connects the product types' filter lists to the material and paint pickers, and writes a picked
 * material or paint into a project row. lineFilterList reads a product type's list. pickerQuery
 * turns that list into a statement and its bound ids, and filterPickerList loads them into a
 * picker's List.
 */
#include "catalogues/pickers.h"

#include "db/idlist.h"
#include "db/list.h"
#include "db/names.h"
#include "db/statements.h"
#include "text/numbers.h"
#include "pricing/plywood.h"
#include "pricing/projectcolumns.h"
#include "pricing/projecttable.h"

QString filterListField(FilterKind kind)
{
    return kind == FilterKind::Materials ? schema::fproduct_fltr_mat : schema::fproduct_fltr_paint;
}

PickerQuery pickerQuery(FilterKind kind, const QString &filterList)
{
    const bool materials = kind == FilterKind::Materials;
    const QList<qint64> ids = parseIdList(filterList);
    // An empty list means no filter: the whole catalogue is offered and nothing is bound.
    if (ids.isEmpty())
        return {materials ? statements::kMaterials : statements::kPaints, {}};
    // There is one placeholder per id, so the list "3,7,12" binds three values.
    return {materials ? statements::materialsWithIds(ids.size()) : statements::paintsWithIds(ids.size()),
            idValues(ids)};
}

QString lineFilterList(List &products, const QString &productText, FilterKind kind)
{
    products.locate(schema::fproduct_name, productText, List::Match::Prefix);
    return trim32(products.text(filterListField(kind)));
}

void filterPickerList(List &list, FilterKind kind, const QString &filterList)
{
    const PickerQuery query = pickerQuery(kind, filterList);
    // The List is closed before its statement changes and opened after, so it reads its rows again
    // with the new filter.
    list.close();
    list.setStatement(query.sql, query.values);
    list.open();
}

void assignMaterial(ProjectTable &table, int row, const QString &materialName)
{
    // The thickness is set only when plywoodThickness reads one from the name; otherwise the row
    // keeps its current thickness.
    if (const std::optional<QString> thickness = plywoodThickness(materialName))
        table.setCell(ProjectColumn::Thickness, row, *thickness);
    table.setCell(ProjectColumn::MaterialName, row, materialName);
}

void assignPaint(ProjectTable &table, int row, const QString &paintName)
{
    table.setCell(ProjectColumn::PaintName, row, paintName);
}
