#include "productdefaults.h"

#include "numbers.h"

// Returns the last item that equals the product's default after both are trimmed, or 0 when none
// matches.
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
