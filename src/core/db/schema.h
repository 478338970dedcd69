#pragma once

#include "names.h"

#include <QStringList>

// The five tables of the database file, in the column order the lists carry.
namespace schema {

inline const QStringList kTables = {ttype_products, ttype_materials, ttype_paints, torder, tnomenkl};

QStringList createStatements();

// The indexes on the names the program looks up and sorts by, and on the order
// a specification line belongs to, with their names. They change no column and
// no id; of several records with one name the program still takes the lowest id.
struct Index
{
    QString name;
    QString statement;
};
QList<Index> indexes();

}  // namespace schema
