#pragma once

#include <QSqlDatabase>
#include <QString>

// The text that refuses an empty file everywhere but at the program's first start:
// "<file>: файл пуст: это не база данных c_tamrik".
QString emptyFileText(const QString &path);

// A file whose last write was cut off (the program killed, the power lost) has the
// write's journal beside it, and SQLite rolls the file back from it at the next
// read of a connection that may write. A connection that only reads cannot, and
// fails every read. Rolls such a journal back where the file can be written;
// otherwise DbError saying the file needs recovery by the program. A file without
// such a journal is left alone.
void recoverInterruptedWrite(const QString &path);

// Checks the whole file once per connection, before its first write: damage in a
// page that the reads so far never touched would otherwise be written around and
// spread. A file that fails the check refuses every write from then on
// (refuseWrites), as does a connection whose writes are refused already: DbError
// of kind Damaged with the program's damaged-file text.
void requireWritable(const QSqlDatabase &db);
// Records the outcome of a check the connection ran itself (at opening): the
// first write then needs no check of its own. An empty result means the file is whole.
void recordWholeFileCheck(const QSqlDatabase &db, const QString &damage);
// Forgets the check: the connection is about to open another file.
void forgetWholeFileCheck(const QSqlDatabase &db);
