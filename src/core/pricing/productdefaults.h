#pragma once

#include <QString>
#include <QStringList>

// The item of a box that a product type's default names: the last item whose text,
// trimmed, equals the default trimmed (case-sensitive). Item 0 when none does, so
// an empty or unknown default gives the first item.
int defaultItemIndex(const QStringList &items, const QString &productDefault);

// The items of the product types window's two default boxes, taken from the price
// types and painting methods: an empty item (no default), then every price type,
// or every painting method but " Без покраски.".
const QStringList &defaultPriceTypeItems();
const QStringList &defaultPaintingMethodItems();
