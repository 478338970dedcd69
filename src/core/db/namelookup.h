#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The records of `table` whose `nameField` is one of `names`: for each its id, its
// name and then `fields`, as texts, in no particular order. One statement answers
// any number of names, so a catalogue is read at most once however many names are
// asked for; with an index on the name field only the records asked for are read.
// Each name is to be given once: with the index a repeated name finds its records again.
// DbError when the table cannot be read.
QList<QStringList> recordsByNames(const QSqlDatabase &db, const QString &table, const QString &nameField,
                                  const QStringList &fields, const QStringList &names);
