#pragma once

#include "catalogues/catalogues.h"
#include "pricing/pricing.h"

#include <QString>
#include <optional>

class List;

// The database side of the product selection window: the line it adds to the
// project from the current records of the three catalogue lists, and the product
// type's filter lists narrowing the material and paint lists.

// What the window's own fields give the line.
struct TypedLineFields
{
    QString quantity;
    QString length;
    QString width;
    QString thickness;
    QString priceType;
    std::optional<int> priceTypeIndex;  // the box's chosen item, none for typed text
    QString paintingMethod;
    std::optional<int> methodIndex;  // the box's chosen item, none for typed text
};

// The line to price: the current product type's name and sign, the current
// material's and paint's names, signs and three prices, and the typed fields.
LineInput selectedLine(const List &products, const List &materials, const List &paints, const TypedLineFields &typed);

// Reopens the list with the statement.
void reopenWith(List &list, const QString &statement);

// Narrows the material or paint list to the ids of a product type's filter list,
// bound, and reopens it; true when it did. A blank filter list leaves the list as
// it is, or with showAllWhenBlank reopens it unfiltered. The list is closed before
// the filter list is read, so one that is not ids (IdListError) leaves it closed.
bool narrowToFilterList(List &list, FilterKind kind, const QString &filter, bool showAllWhenBlank);
