/*
 * Each name is an inline constant, so every file that includes this header shares one QString per
 * name. The values are pasted unquoted into statement text and are what the tables and columns of
 * files already written are called, so changing a value makes the statements miss those tables.
 * schema::indexes() also repeats some of these names as literals.
 */
#pragma once

#include <QString>

// The names of the database's tables and fields, spelt exactly as in SQL. The
// schema, the statements, the lists' column tables and the grids all take them
// from here.
namespace schema {

// Every one of the five tables has this as its INTEGER PRIMARY KEY, which SQLite makes the rowid,
// the value an insert's lastInsertId returns.
inline const QString id = QStringLiteral("id");

// Product types.
inline const QString ttype_products = QStringLiteral("ttype_products");
// Indexed by ix_fproduct_name, whose statement spells this field out rather than using the
// constant.
inline const QString fproduct_name = QStringLiteral("fproduct_name");
inline const QString fproduct_sign = QStringLiteral("fproduct_sign");
inline const QString fproduct_comment = QStringLiteral("fproduct_comment");
inline const QString fproduct_type_price_mat = QStringLiteral("fproduct_type_price_mat");      // material price type
inline const QString fproduct_type_price_paint = QStringLiteral("fproduct_type_price_paint");  // painting method
inline const QString fproduct_fltr_mat = QStringLiteral("fproduct_fltr_mat");                  // material filter list
inline const QString fproduct_fltr_paint = QStringLiteral("fproduct_fltr_paint");              // paint filter list

// Materials.
inline const QString ttype_materials = QStringLiteral("ttype_materials");
// Indexed by ix_fmaterial_name, which is also written out as a literal there.
inline const QString fmaterial_name = QStringLiteral("fmaterial_name");
inline const QString fmaterial_sign = QStringLiteral("fmaterial_sign");
// The price fields, like every field here except the ids and the line's order link, are declared
// VARCHAR, so they hold text, not numbers.
inline const QString fmaterial_price_m2 = QStringLiteral("fmaterial_price_m2");
inline const QString fmaterial_price_m = QStringLiteral("fmaterial_price_m");
inline const QString fmaterial_comment = QStringLiteral("fmaterial_comment");
inline const QString fmaterial_price_n = QStringLiteral("fmaterial_price_n");
inline const QString fmaterial_thick = QStringLiteral("fmaterial_thick");

// Paints.
inline const QString ttype_paints = QStringLiteral("ttype_paints");
// Indexed by ix_fpaint_name, which is likewise written out as a literal there.
inline const QString fpaint_name = QStringLiteral("fpaint_name");
inline const QString fpaint_sign = QStringLiteral("fpaint_sign");
inline const QString fpaint_price_m2 = QStringLiteral("fpaint_price_m2");
inline const QString fpaint_price_m = QStringLiteral("fpaint_price_m");
inline const QString fpaint_price_n = QStringLiteral("fpaint_price_n");
inline const QString fpaint_comment = QStringLiteral("fpaint_comment");

// Orders.
inline const QString torder = QStringLiteral("torder");
inline const QString forder_FIO = QStringLiteral("forder_FIO");
// kSetTotals writes this field, forder_price and forder_price1 together, and kTotals reads the
// three back, in two different column orders.
inline const QString forder_price0 = QStringLiteral("forder_price0");
inline const QString forder_price = QStringLiteral("forder_price");
inline const QString forder_sign = QStringLiteral("forder_sign");
inline const QString forder_comment = QStringLiteral("forder_comment");
// kOrderStamp reads this field alone, selected by the order's id.
inline const QString forder_create = QStringLiteral("forder_create");
inline const QString forder_phone = QStringLiteral("forder_phone");
inline const QString forder_addresse = QStringLiteral("forder_addresse");
inline const QString forder_podbor_paint = QStringLiteral("forder_podbor_paint");
inline const QString forder_design = QStringLiteral("forder_design");
inline const QString forder_fitting = QStringLiteral("forder_fitting");
inline const QString forder_delivery = QStringLiteral("forder_delivery");
inline const QString forder_date = QStringLiteral("forder_date");
inline const QString forder_manager = QStringLiteral("forder_manager");
inline const QString forder_price1 = QStringLiteral("forder_price1");

// An order's specification lines.
inline const QString tnomenkl = QStringLiteral("tnomenkl");
// kLinesOfOrderByName sorts an order's lines by this field.
inline const QString fnomenkl_product_name = QStringLiteral("fnomenkl_product_name");
inline const QString fnomenkl_product_sign = QStringLiteral("fnomenkl_product_sign");
// Not among kLineFields, so kInsertLine never writes it and none of the 19 project cells reach it.
inline const QString fnomenkl_comment = QStringLiteral("fnomenkl_comment");
inline const QString fnomenkl_sum_mat = QStringLiteral("fnomenkl_sum_mat");
inline const QString fnomenkl_sum_paint = QStringLiteral("fnomenkl_sum_paint");
inline const QString fnomenkl_l = QStringLiteral("fnomenkl_l");
inline const QString fnomenkl_w = QStringLiteral("fnomenkl_w");
inline const QString fnomenkl_t = QStringLiteral("fnomenkl_t");
inline const QString fnomenkl_a = QStringLiteral("fnomenkl_a");
inline const QString fnomenkl_material_name = QStringLiteral("fnomenkl_material_name");
inline const QString fnomenkl_material_sign = QStringLiteral("fnomenkl_material_sign");
inline const QString fnomenkl_paint_name = QStringLiteral("fnomenkl_paint_name");
inline const QString fnomenkl_paint_sign = QStringLiteral("fnomenkl_paint_sign");
inline const QString fnomenkl_paint_price = QStringLiteral("fnomenkl_paint_price");
inline const QString fnomenkl_paint_area = QStringLiteral("fnomenkl_paint_area");
inline const QString fnomenkl_quantity = QStringLiteral("fnomenkl_quantity");
inline const QString fnomenkl_sum_all = QStringLiteral("fnomenkl_sum_all");
inline const QString fnomenkl_material_price = QStringLiteral("fnomenkl_material_price");
inline const QString fnomenkl_material_price_type = QStringLiteral("fnomenkl_material_price_type");
inline const QString fnomenkl_paint_price_type = QStringLiteral("fnomenkl_paint_price_type");
// Holds the owning order's id. It is declared INTEGER with no foreign key, so the database itself
// ties no line to an order. ix_fnomenkl_forder indexes it for kLinesOfOrder and
// kDeleteLinesOfOrder.
inline const QString fnomenkl_forder = QStringLiteral("fnomenkl_forder");

}  // namespace schema
