#pragma once

#include "files/progress.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Safe copies of the database file, made with SQLite's online backup API so that a
// copy is always one consistent state of the database, even while the file is in
// use. A copy is written beside its target and renamed over it only when complete
// and checked, so a target never holds half a copy. Failures raise DbError.

// Copies the database open on the connection into the target file. The progress
// follows the pages copied; when it says stop, WorkCancelled is raised and no
// target is written.
void backupDatabase(const QSqlDatabase &connection, const QString &target, const Progress &progress = {});

// Copies a database file into the target file; the source is only read, and may be
// open in another program at the same time. The source must be a database of the
// program's schema.
void backupDatabaseFile(const QString &source, const QString &target);

// Raises DbError, saying why, unless the file is a sound SQLite database holding the
// program's five tables with all their columns.
void checkDatabaseFile(const QString &path);

// Replaces the content of the database open on the connection (whose file is
// livePath) with that of the source file. The source is checked first; then the
// current content is kept as livePath followed by ".bak"; then the content is
// replaced in one step that either completes or leaves the database as it was.
// The connection stays open; its lists must be reopened afterwards. The progress
// follows the three copies; when it says stop, WorkCancelled is raised and the
// database is left as it was.
void restoreDatabase(const QSqlDatabase &connection, const QString &livePath, const QString &source,
                     const Progress &progress = {});

// The copy's default file name: "c_tamrik-YYYY-MM-DD_HH-MM.db".
QString defaultBackupName(const QDateTime &when);
// The file that keeps the database's content from before a restore.
QString restoreKeptPath(const QString &livePath);
