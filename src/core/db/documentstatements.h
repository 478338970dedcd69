#pragma once

#include <QString>

// The statements that read one order and its specification for the order document
// outside the program's shared lists; every value is bound.
namespace documentstatements {

inline const QString kOrder = QStringLiteral("select * from torder where id=?");
// The specification in the order the program shows it for a clicked order.
inline const QString kLines =
    QStringLiteral("select * from tnomenkl where fnomenkl_forder=? order by fnomenkl_product_name");

}  // namespace documentstatements
