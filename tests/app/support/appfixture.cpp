#include "appfixture.h"

#include "db/database.h"
#include "db/demodata.h"

AppFixture::AppFixture(Database database, const QString &role)
{
    if (database != Database::None) {
        ::Database::createFile(dbPath());
        if (database == Database::Demo) {
            ::Database db;
            db.open(dbPath());
            loadDemoData(db.connection());
        }
    }
    windows = std::make_unique<AppWindows>(data, dialogs, folder(), role);
}
