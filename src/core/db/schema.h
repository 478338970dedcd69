#pragma once

#include "names.h"

#include <QStringList>

// The five tables of the database file, in the column order the lists carry.
namespace schema {

inline const QStringList kTables = {ttype_products, ttype_materials, ttype_paints, torder, tnomenkl};

QStringList createStatements();

}  // namespace schema
