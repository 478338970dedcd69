#pragma once

#include "main/appwindows.h"
#include "db/maindata.h"
#include "scripteddialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>

// A program folder in a temporary directory, optionally with the demo database,
// and the eight windows started over it with scripted dialogs.
class AppFixture
{
public:
    enum class Database {
        Demo,
        Empty,
        None
    };

    // prepare, when given, gets the database file's path before the windows start.
    explicit AppFixture(Database database = Database::Demo, const QString &role = {},
                        const std::function<void(const QString &path)> &prepare = {});

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString dbPath() const { return folder() + QStringLiteral("c_tamrik.db"); }
    MainForm &main() { return windows->aMainForm; }

    // Runs a statement with bound values on the fixture's database, behind the lists.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The number of rows of a table.
    int count(const QString &table);
    // The named columns of one stored row, NULL read as "<null>"; empty when there is no such row.
    QStringList stored(const QString &table, const QStringList &columns, qint64 id);

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    MainData data;
    std::unique_ptr<AppWindows> windows;
};

class ProjectGrid;

// The line of the worked example, priced from the demo catalogue: 2 pieces of
// 1,2 × 0,3 × 0,04 m, "Фанера 40 мм" at 900 per m², "Лак паркетный полуматовый"
// at 200 per m² on all faces. The quantity's text is put in as it stands.
void putExampleLine(ProjectGrid *grid, int row, const QString &product, const QString &sign = {},
                    const QString &quantity = QStringLiteral("2"));
