#pragma once

#include <QString>

// The lists' statements at creation and the ordered ones commands give them.
namespace statements {

inline const QString kProducts = QStringLiteral("select * from ttype_products");
inline const QString kProductsByName = QStringLiteral("select * from ttype_products order by fproduct_name");
inline const QString kMaterialsByName = QStringLiteral("select * from ttype_materials order by fmaterial_name");
inline const QString kPaintsByName = QStringLiteral("select * from ttype_paints order by fpaint_name");
inline const QString kOrders = QStringLiteral("select * from torder");
inline const QString kOrdersById = QStringLiteral("select * from torder order by id");
inline const QString kLines = QStringLiteral("select * from tnomenkl");
inline const QString kLastLine = QStringLiteral("select * from tnomenkl order by id desc limit 1");

}  // namespace statements
