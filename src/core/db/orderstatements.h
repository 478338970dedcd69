#pragma once

#include "names.h"
#include "statements.h"

#include <QString>
#include <QStringList>

// The statements of the orders and of their stored specification; every value is bound.
namespace orderstatements {

inline const QString kInsertOrder = statements::insertInto(
    schema::torder, {schema::forder_FIO, schema::forder_sign, schema::forder_comment, schema::forder_create,
                     schema::forder_price0, schema::forder_price, schema::forder_date, schema::forder_price1,
                     schema::forder_phone, schema::forder_addresse, schema::forder_podbor_paint, schema::forder_design,
                     schema::forder_fitting, schema::forder_delivery, schema::forder_manager});
inline const QString kDeleteOrder = statements::deleteById(schema::torder);
inline const QString kSetTotals =
    statements::updateById(schema::torder, {schema::forder_price1, schema::forder_price0, schema::forder_price});
inline const QString kTotals = statements::selectWhere(
    schema::torder, {schema::forder_price0, schema::forder_price, schema::forder_price1}, schema::id);
inline const QString kOrderStamp = statements::selectWhere(schema::torder, {schema::forder_create}, schema::id);
inline const QString kLineCosts = statements::selectWhere(
    schema::tnomenkl, {schema::id, schema::fnomenkl_sum_mat, schema::fnomenkl_sum_paint, schema::fnomenkl_sum_all},
    schema::fnomenkl_forder);
// Lines of one order by their ids, the ids bound as one JSON array ("[12,15,18]").
inline const QString kDeleteLinesOfOrder = QStringLiteral("delete from ") + schema::tnomenkl + QStringLiteral(" where ")
                                           + schema::fnomenkl_forder + QStringLiteral("=? and ") + schema::id
                                           + QStringLiteral(" in (select value from json_each(?))");
// The fields of a stored line that hold the 19 project cells, in project column order.
inline const QStringList kLineFields = {
    schema::fnomenkl_product_name,
    schema::fnomenkl_product_sign,
    schema::fnomenkl_quantity,
    schema::fnomenkl_l,
    schema::fnomenkl_w,
    schema::fnomenkl_t,
    schema::fnomenkl_a,
    schema::fnomenkl_sum_mat,
    schema::fnomenkl_sum_all,
    schema::fnomenkl_material_name,
    schema::fnomenkl_material_sign,
    schema::fnomenkl_material_price_type,
    schema::fnomenkl_material_price,
    schema::fnomenkl_paint_name,
    schema::fnomenkl_paint_sign,
    schema::fnomenkl_paint_price,
    schema::fnomenkl_paint_area,
    schema::fnomenkl_paint_price_type,
    schema::fnomenkl_sum_paint,
};
// One stored line: the 19 project cells in column order, then the order's id.
inline const QString kInsertLine =
    statements::insertInto(schema::tnomenkl, kLineFields + QStringList{schema::fnomenkl_forder});
// The specification of one order, as "Cпецификация" shows it, and in name
// order, as a click on the order shows it.
inline const QString kLinesOfOrder = statements::selectAllWhere(schema::tnomenkl, schema::fnomenkl_forder);
inline const QString kLinesOfOrderByName = kLinesOfOrder + QStringLiteral(" order by ") + schema::fnomenkl_product_name;

// A change writes one column of the order; the column comes from the program's own table.
inline QString setOrderColumn(const QString &column)
{
    return statements::updateById(schema::torder, {column});
}

}  // namespace orderstatements
