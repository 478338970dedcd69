#pragma once

#include "names.h"
#include "orderstatements.h"
#include "statements.h"

#include <QString>

// The statements that read one order and its specification for the order document
// outside the program's shared lists; every value is bound.
namespace documentstatements {

inline const QString kOrder = statements::selectAllWhere(schema::torder, schema::id);
// The specification in the order the program shows it for a clicked order.
inline const QString kLines = orderstatements::kLinesOfOrderByName;

}  // namespace documentstatements
