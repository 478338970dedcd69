/*
 * Gives each test its own database file, created with the schema and opened in a temporary folder
 * removed with the object, plus a runner and insert helpers for the two price tables.
 */
#pragma once

#include "db/database.h"
#include "db/statementrunner.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

// A database file with the schema in a temporary folder, open, with the
// materials and paints a test adds (ids given or left to the database).
class CatalogueDb
{
public:
    // m_dir is declared before m_path and m_db, so the folder exists before the path is made, and
    // m_db is closed before the folder is removed.
    CatalogueDb() : m_path(m_dir.filePath(QStringLiteral("c_tamrik.db")))
    {
        Database::createFile(m_path);
        m_db.open(m_path);
    }

    QString path() const { return m_path; }
    QSqlDatabase connection() const { return m_db.connection(); }
    StatementRunner runner() const { return StatementRunner(m_db.connection()); }

    // A null id lets the database choose it; prices go in as strings, per piece, per square metre
    // and per running metre.
    qint64 addMaterial(const QString &name, const QString &perPiece, const QString &perSquareMetre,
                       const QString &perRunningMetre, const QVariant &id = {}) const
    {
        return runner().insert(QStringLiteral("insert into ttype_materials (id, fmaterial_name, fmaterial_price_n, "
                                              "fmaterial_price_m2, fmaterial_price_m) values (?, ?, ?, ?, ?)"),
                               {id, name, perPiece, perSquareMetre, perRunningMetre});
    }

    qint64 addPaint(const QString &name, const QString &perPiece, const QString &perSquareMetre,
                    const QString &perRunningMetre, const QVariant &id = {}) const
    {
        return runner().insert(QStringLiteral("insert into ttype_paints (id, fpaint_name, fpaint_price_n, "
                                              "fpaint_price_m2, fpaint_price_m) values (?, ?, ?, ?, ?)"),
                               {id, name, perPiece, perSquareMetre, perRunningMetre});
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    Database m_db;
};
