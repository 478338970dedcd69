/*
 * Chooses the box item that a product type's default names, and supplies the items of the two
 * default boxes from the pricing lists.
 */
#include "pricing/productdefaults.h"

#include "text/numbers.h"
#include "pricing/pricing.h"

int defaultItemIndex(const QStringList &items, const QString &productDefault)
{
    const QString wanted = trim32(productDefault);
    int index = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (trim32(items.at(i)) == wanted)
            index = i;
    }
    return index;
}

const QStringList &defaultPriceTypeItems()
{
    // The price types begin with the empty one already.
    return kPriceTypes;
}

const QStringList &defaultPaintingMethodItems()
{
    // The empty item takes the place of " Без покраски.", so each method keeps its
    // kPaintingMethods index.
    static const QStringList items = QStringList{QString()} + kPaintingMethods.mid(PaintingMethod::Full);
    return items;
}
