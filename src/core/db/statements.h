#pragma once

#include "idlist.h"

#include <QString>

// The lists' statements at creation and the ordered ones commands give them.
namespace statements {

inline const QString kProducts = QStringLiteral("select * from ttype_products");
inline const QString kProductsByName = QStringLiteral("select * from ttype_products order by fproduct_name");
inline const QString kMaterialsByName = QStringLiteral("select * from ttype_materials order by fmaterial_name");
inline const QString kPaintsByName = QStringLiteral("select * from ttype_paints order by fpaint_name");
// The materials and paints unfiltered, in the database's own order.
inline const QString kMaterials = QStringLiteral("select * from ttype_materials ");
inline const QString kPaints = QStringLiteral("select * from ttype_paints ");
// The materials or paints of a product type's filter list, one bound id per placeholder.
inline QString materialsWithIds(qsizetype count)
{
    return QStringLiteral("select * from ttype_materials where id in ") + inPlaceholders(count);
}
inline QString paintsWithIds(qsizetype count)
{
    return QStringLiteral("select * from ttype_paints where id in ") + inPlaceholders(count);
}
inline const QString kOrders = QStringLiteral("select * from torder");
inline const QString kOrdersById = QStringLiteral("select * from torder order by id");
inline const QString kLines = QStringLiteral("select * from tnomenkl");
inline const QString kLastLine = QStringLiteral("select * from tnomenkl order by id desc limit 1");

}  // namespace statements
