/*
 * Builds the line the product selection window adds to a project, and reopens its material and
 * paint lists with new statements. selectedLine copies the current record of each of the three
 * lists and the typed fields into one LineInput. reopenWith and narrowToFilterList both close a
 * list, set a statement and open it again, so the list's current record moves.
 */
#include "pricing/selectedline.h"

#include "db/list.h"
#include "db/names.h"
#include "db/statements.h"
#include "text/numbers.h"
#include "catalogues/pickers.h"

LineInput selectedLine(const List &products, const List &materials, const List &paints, const TypedLineFields &typed)
{
    LineInput line;
    line.productName = products.text(schema::fproduct_name);
    line.productSign = products.text(schema::fproduct_sign);
    line.quantity = typed.quantity;
    line.length = typed.length;
    line.width = typed.width;
    line.thickness = typed.thickness;
    line.materialName = materials.text(schema::fmaterial_name);
    line.materialSign = materials.text(schema::fmaterial_sign);
    line.priceType = typed.priceType;
    line.priceTypeIndex = typed.priceTypeIndex;
    // The prices are taken from the current material record, so the lookup is marked Found without
    // a catalogue query; the price texts pass unchecked.
    line.material = {CataloguePrices::Lookup::Found, materials.text(schema::fmaterial_price_n),
                     materials.text(schema::fmaterial_price_m2), materials.text(schema::fmaterial_price_m)};
    line.paintName = paints.text(schema::fpaint_name);
    line.paintSign = paints.text(schema::fpaint_sign);
    line.paintingMethod = typed.paintingMethod;
    line.methodIndex = typed.methodIndex;
    line.paint = {CataloguePrices::Lookup::Found, paints.text(schema::fpaint_price_n),
                  paints.text(schema::fpaint_price_m2), paints.text(schema::fpaint_price_m)};
    return line;
}

void reopenWith(List &list, const QString &statement)
{
    list.close();
    list.setStatement(statement);
    list.open();
}

bool narrowToFilterList(List &list, FilterKind kind, const QString &filter, bool showAllWhenBlank)
{
    // Only characters of codes 0 to 32 count as blank here; a blank filter returns false whether
    // or not the list was reopened.
    if (trim32(filter).isEmpty()) {
        if (showAllWhenBlank)
            reopenWith(list, kind == FilterKind::Materials ? statements::kMaterials : statements::kPaints);
        return false;
    }
    list.close();
    const PickerQuery query = pickerQuery(kind, filter);
    list.setStatement(query.sql, query.values);
    list.open();
    return true;
}
