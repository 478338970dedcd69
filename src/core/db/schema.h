#pragma once

#include <QStringList>

// The five tables of the database file, in the column order the lists carry.
namespace schema {

inline const QStringList kTables = {
    QStringLiteral("ttype_products"), QStringLiteral("ttype_materials"), QStringLiteral("ttype_paints"),
    QStringLiteral("torder"), QStringLiteral("tnomenkl")};

QStringList createStatements();

}  // namespace schema
