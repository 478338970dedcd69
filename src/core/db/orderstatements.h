#pragma once

#include <QString>
#include <QStringList>

// The statements of the orders and of their stored specification; every value is bound.
namespace orderstatements {

inline const QString kInsertOrder = QStringLiteral(
    "insert into torder (forder_fio,forder_sign,forder_comment,forder_create,forder_price0,forder_price,"
    "forder_date,forder_price1,forder_phone,forder_addresse,forder_podbor_paint,forder_design,forder_fitting,"
    "forder_delivery,forder_manager) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
inline const QString kDeleteOrder = QStringLiteral("delete from torder where id=?");
inline const QString kSetTotals =
    QStringLiteral("update torder set forder_price1=?,forder_price0=?,forder_price=? where id=?");
inline const QString kTotals = QStringLiteral("select forder_price0,forder_price,forder_price1 from torder where id=?");
inline const QString kOrderStamp = QStringLiteral("select forder_create from torder where id=?");
inline const QString kLineCosts = QStringLiteral(
    "select id,fnomenkl_sum_mat,fnomenkl_sum_paint,fnomenkl_sum_all from tnomenkl where fnomenkl_forder=?");
// Lines of one order by their ids, the ids bound as one JSON array ("[12,15,18]").
inline const QString kDeleteLinesOfOrder =
    QStringLiteral("delete from tnomenkl where fnomenkl_forder=? and id in (select value from json_each(?))");
// The fields of a stored line that hold the 19 project cells, in project column order.
inline const QStringList kLineFields = {
    QStringLiteral("fnomenkl_product_name"),
    QStringLiteral("fnomenkl_product_sign"),
    QStringLiteral("fnomenkl_quantity"),
    QStringLiteral("fnomenkl_l"),
    QStringLiteral("fnomenkl_w"),
    QStringLiteral("fnomenkl_t"),
    QStringLiteral("fnomenkl_a"),
    QStringLiteral("fnomenkl_sum_mat"),
    QStringLiteral("fnomenkl_sum_all"),
    QStringLiteral("fnomenkl_material_name"),
    QStringLiteral("fnomenkl_material_sign"),
    QStringLiteral("fnomenkl_material_price_type"),
    QStringLiteral("fnomenkl_material_price"),
    QStringLiteral("fnomenkl_paint_name"),
    QStringLiteral("fnomenkl_paint_sign"),
    QStringLiteral("fnomenkl_paint_price"),
    QStringLiteral("fnomenkl_paint_area"),
    QStringLiteral("fnomenkl_paint_price_type"),
    QStringLiteral("fnomenkl_sum_paint"),
};
// One stored line: the 19 project cells in column order, then the order's id.
inline const QString kInsertLine = QStringLiteral(
    "insert into tnomenkl (fnomenkl_product_name,fnomenkl_product_sign,fnomenkl_quantity,fnomenkl_l,fnomenkl_w,"
    "fnomenkl_t,fnomenkl_a,fnomenkl_sum_mat,fnomenkl_sum_all,fnomenkl_material_name,fnomenkl_material_sign,"
    "fnomenkl_material_price_type,fnomenkl_material_price,fnomenkl_paint_name,fnomenkl_paint_sign,"
    "fnomenkl_paint_price,fnomenkl_paint_area,fnomenkl_paint_price_type,fnomenkl_sum_paint,fnomenkl_forder) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// The specification of one order, as a click on the order shows it and as
// "Cпецификация" shows it.
inline const QString kLinesOfOrderByName =
    QStringLiteral("select * from tnomenkl where fnomenkl_forder=? order by fnomenkl_product_name");
inline const QString kLinesOfOrder = QStringLiteral("select * from tnomenkl where fnomenkl_forder=?");

// A change writes one column of the order; the column comes from the program's own table.
inline QString setOrderColumn(const QString &column)
{
    return QStringLiteral("update torder set ") + column + QStringLiteral("=? where id=?");
}

}  // namespace orderstatements
