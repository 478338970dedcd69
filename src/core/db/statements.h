#pragma once

#include "idlist.h"
#include "names.h"

#include <QString>
#include <QStringList>

// Every statement of the program, as a named constant or a small builder over the
// table and field names of names.h. Values are always bound: the builders place
// "?" for each of them and never take a value into the text.
namespace statements {

// "select * from TABLE".
inline QString selectAll(const QString &table)
{
    return QStringLiteral("select * from ") + table;
}
// "select * from TABLE order by FIELD".
inline QString selectAllOrderedBy(const QString &table, const QString &field)
{
    return selectAll(table) + QStringLiteral(" order by ") + field;
}
// "insert into TABLE (F1,F2,…) values (?,?,…)".
inline QString insertInto(const QString &table, const QStringList &fields)
{
    QStringList places;
    for (qsizetype i = 0; i < fields.size(); ++i)
        places.append(QStringLiteral("?"));
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + fields.join(QLatin1Char(','))
           + QStringLiteral(") values (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
}
// "update TABLE set F1=?, F2=? where id=?": the fields' values, then the id.
inline QString updateById(const QString &table, const QStringList &fields)
{
    QStringList assignments;
    for (const QString &field : fields)
        assignments.append(field + QStringLiteral("=?"));
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments.join(QStringLiteral(", "))
           + QStringLiteral(" where ") + schema::id + QStringLiteral("=?");
}
// "delete from TABLE where id=?".
inline QString deleteById(const QString &table)
{
    return QStringLiteral("delete from ") + table + QStringLiteral(" where ") + schema::id + QStringLiteral("=?");
}
// "select F1,F2,… from TABLE where KEY=?".
inline QString selectWhere(const QString &table, const QStringList &fields, const QString &key)
{
    return QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + table
           + QStringLiteral(" where ") + key + QStringLiteral("=?");
}
// "select * from TABLE where KEY=?".
inline QString selectAllWhere(const QString &table, const QString &key)
{
    return selectAll(table) + QStringLiteral(" where ") + key + QStringLiteral("=?");
}
// The records of a table whose name field is one of the names of a bound JSON array:
// the id, the name and the other fields, in this order. The table is read once and
// each record is checked against the names, which suits a name field without index.
inline QString selectByNames(const QString &table, const QString &nameField, const QStringList &fields)
{
    return QStringLiteral("select ") + QStringList{schema::id, nameField}.join(QStringLiteral(", "))
           + (fields.isEmpty() ? QString() : QStringLiteral(", ") + fields.join(QStringLiteral(", ")))
           + QStringLiteral(" from ") + table + QStringLiteral(" where ") + nameField
           + QStringLiteral(" in (select value from json_each(?))");
}
// The same records found name by name through an index on the name field: the array
// is walked in its order ("cross join" keeps it the outer loop) and each name is
// sought in the index, with no table of the names built first.
inline QString selectByNamesIndexed(const QString &table, const QString &nameField, const QStringList &fields)
{
    QString sql = QStringLiteral("select t.") + schema::id + QStringLiteral(", t.") + nameField;
    for (const QString &field : fields)
        sql += QStringLiteral(", t.") + field;
    return sql + QStringLiteral(" from json_each(?) as n cross join ") + table + QStringLiteral(" as t on t.")
           + nameField + QStringLiteral(" = n.value");
}
// One row when a plain index of the table (bound first) begins with the field (bound
// second) in the engine's own order of texts, so that equality on it is sought there.
inline const QString kNameIndexed = QStringLiteral(
    "select 1 from pragma_index_list(?1) as l join pragma_index_xinfo(l.name) as c "
    "where l.partial = 0 and c.seqno = 0 and c.key = 1 and c.coll = 'BINARY' and c.name = ?2 collate nocase");

// The lists' statements at creation and the ordered ones commands give them.
inline const QString kProducts = selectAll(schema::ttype_products);
inline const QString kProductsByName = selectAllOrderedBy(schema::ttype_products, schema::fproduct_name);
inline const QString kMaterialsByName = selectAllOrderedBy(schema::ttype_materials, schema::fmaterial_name);
inline const QString kPaintsByName = selectAllOrderedBy(schema::ttype_paints, schema::fpaint_name);
// The materials and paints unfiltered, in the database's own order.
inline const QString kMaterials = selectAll(schema::ttype_materials) + QLatin1Char(' ');
inline const QString kPaints = selectAll(schema::ttype_paints) + QLatin1Char(' ');
// The materials or paints of a product type's filter list, one bound id per placeholder.
inline QString materialsWithIds(qsizetype count)
{
    return selectAll(schema::ttype_materials) + QStringLiteral(" where id in ") + inPlaceholders(count);
}
inline QString paintsWithIds(qsizetype count)
{
    return selectAll(schema::ttype_paints) + QStringLiteral(" where id in ") + inPlaceholders(count);
}
inline const QString kOrders = selectAll(schema::torder);
inline const QString kOrdersById = selectAllOrderedBy(schema::torder, schema::id);
inline const QString kLines = selectAll(schema::tnomenkl);
inline const QString kLastLine = selectAllOrderedBy(schema::tnomenkl, schema::id) + QStringLiteral(" desc limit 1");

}  // namespace statements
