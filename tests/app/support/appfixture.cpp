/*
 * Builds the test fixture: a temporary program folder, a database file that is created unless the
 * kind is None and filled with demo data only for Demo, then the windows started over it. Helpers
 * query the fixture's connection directly, past the program's lists, and putExampleLine fills one
 * grid row.
 */
#include "appfixture.h"

#include "db/database.h"
#include "db/demodata.h"
#include "widgets/projectgrid.h"

#include <QSqlQuery>

AppFixture::AppFixture(Database database, const QString &role, const std::function<void(const QString &)> &prepare)
{
    if (database != Database::None) {
        ::Database::createFile(dbPath());
        if (database == Database::Demo) {
            ::Database db;
            db.open(dbPath());
            loadDemoData(db.connection());
        }
    }
    // prepare runs after the file is made and before the windows open it; with Database::None it
    // may see a path with no file yet.
    if (prepare)
        prepare(dbPath());
    windows = std::make_unique<AppWindows>(data, dialogs, folder(), role);
}

bool AppFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(data.db.connection());
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

int AppFixture::count(const QString &table)
{
    QSqlQuery query(data.db.connection());
    // -1 tells a failed query, such as an unknown table, from a real count of zero.
    if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QStringList AppFixture::stored(const QString &table, const QStringList &columns, qint64 id)
{
    QSqlQuery query(data.db.connection());
    // Table and column names are pasted into the statement text; only the id is bound.
    query.prepare(QStringLiteral("select ") + columns.join(QChar(',')) + QStringLiteral(" from ") + table
                  + QStringLiteral(" where id=?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return {};
    QStringList values;
    for (int i = 0; i < columns.size(); ++i)
        values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
    return values;
}

// The 19 texts go to columns 0 to 18 of the row, in order.
void putExampleLine(ProjectGrid *grid, int row, const QString &product, const QString &sign, const QString &quantity)
{
    // clang-format off
    const QStringList cells = {product, sign, quantity, "1,2", "0,3", "0,04", "", "", "", "Фанера 40 мм", "",
                               "за кв.м", "", "Лак паркетный полуматовый", "", "", "", " Полностью.", ""};
    // clang-format on
    for (int column = 0; column < cells.size(); ++column)
        grid->setCell(column, row, cells[column]);
}
