/*
 * Builds the CREATE TABLE statement of each table from the name constants, and lists the indexes
 * with the statements that create them. createTable pairs each name with its SQL type text and
 * joins the pairs in the given order, which becomes the column order of a new file. The index
 * statements name these tables, so they fail unless the tables already exist.
 */
#include "schema.h"

namespace {

// Refers to one of the schema constants rather than copying it. The constants live for the whole
// program, and each list is used only inside one createTable call.
struct Column
{
    const QString &name;
    // Pasted verbatim after the name, so it may carry constraints as well as a type.
    const char *type;
};

// For example, table t with {id, "INTEGER PRIMARY KEY"} and {f, "VARCHAR(10)"} gives "CREATE TABLE
// t (id INTEGER PRIMARY KEY, f VARCHAR(10))". Without IF NOT EXISTS, SQLite fails the statement
// when the table already exists.
QString createTable(const QString &table, std::initializer_list<Column> columns)
{
    QStringList defined;
    for (const Column &column : columns)
        defined.append(column.name + QLatin1Char(' ') + QLatin1String(column.type));
    // Names are joined unquoted, so they must be plain SQL identifiers, as all the constants are.
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defined.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

}  // namespace

// Returns one statement per table, in the order of kTables. SQLite does not enforce VARCHAR
// lengths; they only give the columns text affinity.
QStringList schema::createStatements()
{
    // In tnomenkl the id comes fourteenth, after fnomenkl_paint_sign, and the order link comes
    // last; a select of every column returns them in this order.
    return {
        createTable(ttype_products, {{id, "INTEGER PRIMARY KEY"},
                                     {fproduct_name, "VARCHAR(100)"},
                                     {fproduct_sign, "VARCHAR(80)"},
                                     {fproduct_comment, "VARCHAR(300)"},
                                     {fproduct_type_price_mat, "VARCHAR(300)"},
                                     {fproduct_type_price_paint, "VARCHAR(300)"},
                                     {fproduct_fltr_mat, "VARCHAR(150)"},
                                     {fproduct_fltr_paint, "VARCHAR(150)"}}),
        createTable(ttype_materials, {{id, "INTEGER PRIMARY KEY"},
                                      {fmaterial_name, "VARCHAR(340)"},
                                      {fmaterial_sign, "VARCHAR(100)"},
                                      {fmaterial_price_m2, "VARCHAR(10)"},
                                      {fmaterial_price_m, "VARCHAR(12)"},
                                      {fmaterial_comment, "VARCHAR(100)"},
                                      {fmaterial_price_n, "VARCHAR(12)"},
                                      {fmaterial_thick, "VARCHAR(50)"}}),
        createTable(ttype_paints, {{id, "INTEGER PRIMARY KEY"},
                                   {fpaint_name, "VARCHAR(100)"},
                                   {fpaint_sign, "VARCHAR(84)"},
                                   {fpaint_price_m2, "VARCHAR(12)"},
                                   {fpaint_price_m, "VARCHAR(12)"},
                                   {fpaint_price_n, "VARCHAR(12)"},
                                   {fpaint_comment, "VARCHAR(100)"}}),
        createTable(torder, {{id, "INTEGER PRIMARY KEY"},
                             {forder_FIO, "VARCHAR(1000)"},
                             {forder_price0, "VARCHAR(12)"},
                             {forder_price, "VARCHAR(12)"},
                             {forder_sign, "VARCHAR(40)"},
                             {forder_comment, "VARCHAR(200)"},
                             {forder_create, "VARCHAR(100)"},
                             {forder_phone, "VARCHAR(50)"},
                             {forder_addresse, "VARCHAR(500)"},
                             {forder_podbor_paint, "VARCHAR(12)"},
                             {forder_design, "VARCHAR(12)"},
                             {forder_fitting, "VARCHAR(12)"},
                             {forder_delivery, "VARCHAR(12)"},
                             {forder_date, "VARCHAR(12)"},
                             {forder_manager, "VARCHAR(100)"},
                             {forder_price1, "VARCHAR(12)"}}),
        createTable(tnomenkl, {{fnomenkl_product_name, "VARCHAR(100)"},
                               {fnomenkl_product_sign, "VARCHAR(80)"},
                               {fnomenkl_comment, "VARCHAR(100)"},
                               {fnomenkl_sum_mat, "VARCHAR(12)"},
                               {fnomenkl_sum_paint, "VARCHAR(12)"},
                               {fnomenkl_l, "VARCHAR(12)"},
                               {fnomenkl_w, "VARCHAR(12)"},
                               {fnomenkl_t, "VARCHAR(12)"},
                               {fnomenkl_a, "VARCHAR(12)"},
                               {fnomenkl_material_name, "VARCHAR(340)"},
                               {fnomenkl_material_sign, "VARCHAR(100)"},
                               {fnomenkl_paint_name, "VARCHAR(340)"},
                               {fnomenkl_paint_sign, "VARCHAR(100)"},
                               {id, "INTEGER PRIMARY KEY"},
                               {fnomenkl_paint_price, "VARCHAR(12)"},
                               {fnomenkl_paint_area, "VARCHAR(50)"},
                               {fnomenkl_quantity, "VARCHAR(12)"},
                               {fnomenkl_sum_all, "VARCHAR(12)"},
                               {fnomenkl_material_price, "VARCHAR(12)"},
                               {fnomenkl_material_price_type, "VARCHAR(25)"},
                               {fnomenkl_paint_price_type, "VARCHAR(25)"},
                               {fnomenkl_forder, "INTEGER"}}),
    };
}

// Each statement uses IF NOT EXISTS, so running it on a file that already has the index leaves
// that index as it is. Table, field and index names are literals here, not the constants, and must
// be changed along with names.h.
QList<schema::Index> schema::indexes()
{
    return {
        {QStringLiteral("ix_fproduct_name"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS ix_fproduct_name ON ttype_products (fproduct_name)")},
        {QStringLiteral("ix_fmaterial_name"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS ix_fmaterial_name ON ttype_materials (fmaterial_name)")},
        {QStringLiteral("ix_fpaint_name"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS ix_fpaint_name ON ttype_paints (fpaint_name)")},
        {QStringLiteral("ix_fnomenkl_forder"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS ix_fnomenkl_forder ON tnomenkl (fnomenkl_forder)")},
    };
}
