#pragma once

#include "cataloguetable.h"
#include "names.h"
#include "statements.h"

#include <QString>
#include <QStringList>

// The statements on the catalogue tables, built from their descriptions; every
// value is bound.
namespace cataloguestatements {

// A new record with the given fields, one value each in their order.
inline QString insertRecord(const CatalogueTable &catalogue, const QStringList &fields)
{
    return statements::insertInto(catalogue.table, fields);
}
// The given fields of one record: their values, then the id.
inline QString updateRecord(const CatalogueTable &catalogue, const QStringList &fields)
{
    return statements::updateById(catalogue.table, fields);
}
inline QString deleteRecord(const CatalogueTable &catalogue)
{
    return statements::deleteById(catalogue.table);
}
// Every record with every column, by name and, within one name, by id.
inline QString recordsByName(const CatalogueTable &catalogue)
{
    return QStringLiteral("select ") + catalogue.fields().join(QLatin1Char(',')) + QStringLiteral(" from ")
           + catalogue.table + QStringLiteral(" order by ") + catalogue.field(CatalogueTable::Role::Name)
           + QStringLiteral(", ") + schema::id;
}

}  // namespace cataloguestatements
