#pragma once

#include "appwindows.h"
#include "db/maindata.h"
#include "scripteddialogs.h"

#include <QTemporaryDir>
#include <memory>

// A program folder in a temporary directory, optionally with the demo database,
// and the eight windows started over it with scripted dialogs.
class AppFixture
{
public:
    enum class Database { Demo, Empty, None };

    explicit AppFixture(Database database = Database::Demo, const QString &role = {});

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString dbPath() const { return folder() + QStringLiteral("c_tamrik.db"); }
    MainForm &main() { return windows->aMainForm; }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    MainData data;
    std::unique_ptr<AppWindows> windows;
};
