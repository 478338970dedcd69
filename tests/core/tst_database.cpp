/*
 * Tests the database layer on real SQLite files in temporary folders. The areas covered are:
 * making a file with its schema and indexes; opening it at start-up through MainData or directly
 * through Database; and sending changes through StatementRunner, TransactionGuard and List. Many
 * cases first set up a file in a given state with raw QSqlQuery or sqlite3 calls: damaged, locked,
 * cut off mid-change, or written by another program. They then compare its SHA-256 before and
 * after to prove the code under test never wrote to it. Errors are told apart by DbError's kind
 * and by the start of the user's message, which names the file for changes the file refuses.
 */
#include "testsupport/damage.h"
#include "testsupport/fulldisk.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/idlist.h"
#include "db/list.h"
#include "db/maindata.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"
#include "testsupport/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <future>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

// Returns the SHA-256 of the whole file, used as proof that a file was left unwritten. A file that
// cannot be opened gives an empty array, so two missing files compare equal.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A journal left by a transaction that never ended in a file whose one material is
// "чужой": played back into another file, it would bring that material with it.
QByteArray foreignJournal(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("foreign.db"));
    // The file is made here and removed at the end; only the journal's bytes leave the function.
    Database::createFile(path);
    QByteArray journal;
    {
        Database db;
        db.open(path);
        QSqlQuery query(db.connection());
        // The material is committed before the transaction begins, so SQLite's rollback journal,
        // which keeps the pages as they were before the delete, carries it.
        query.exec(QStringLiteral("insert into ttype_materials (fmaterial_name) values ('чужой')"));
        // The explicit begin keeps the delete's transaction open, so the journal still exists
        // while it is read below.
        query.exec(QStringLiteral("begin"));
        query.exec(QStringLiteral("delete from ttype_materials"));
        // The journal is read before the rollback ends the transaction. If it cannot be opened,
        // the result is empty.
        QFile file(path + QStringLiteral("-journal"));
        if (file.open(QIODevice::ReadOnly))
            journal = file.readAll();
        query.exec(QStringLiteral("rollback"));
    }
    QFile::remove(path);
    return journal;
}

// A database with a material and an order whose orders page is damaged: the
// catalogues read, the orders do not.
QByteArray damagedOrdersFile(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("orders_damaged.db"));
    // The filler runs while the file is being made, so both rows are in it before the orders table
    // is spoiled.
    Database::createFile(path, [](const QSqlDatabase &db) {
        QSqlQuery(db).exec(QStringLiteral("insert into ttype_materials (fmaterial_name) values ('Бук')"));
        QSqlQuery(db).exec(QStringLiteral("insert into torder (forder_FIO) values ('Иванов')"));
    });
    damage::spoilTable(path, QStringLiteral("torder"));
    QFile file(path);
    // Only the bytes are kept and the file is removed, so each data row writes its own copy under
    // its own name.
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    return content;
}

// The names of the file's indexes, read without writing to it.
QStringList indexNames(const QString &path)
{
    Database db;
    // Opened read-only, so listing the indexes writes nothing to the file being inspected.
    db.openReadOnly(path);
    QSqlQuery query(db.connection());
    query.exec(
        QStringLiteral("select name from sqlite_master where type = 'index' and name not like 'sqlite%' "
                       "order by name"));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// The tables' definitions and every row of every table, as text.
QStringList tablesAndRows(const QString &path)
{
    Database db;
    db.openReadOnly(path);
    QSqlQuery query(db.connection());
    // Table definitions come first, in name order, then every row of each table in rowid order.
    // Two dumps are therefore equal only when both schema and data are unchanged, whatever
    // happened to indexes.
    query.exec(QStringLiteral("select name, sql from sqlite_master where type = 'table' order by name"));
    QStringList dump;
    QStringList tables;
    while (query.next()) {
        tables.append(query.value(0).toString());
        dump.append(query.value(1).toString());
    }
    for (const QString &table : std::as_const(tables)) {
        QSqlQuery rows(db.connection());
        rows.exec(QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
        while (rows.next()) {
            QStringList cells;
            for (int i = 0; i < rows.record().count(); ++i)
                cells.append(rows.value(i).toString());
            // Each row becomes one entry: the table's name, a colon, then its cells joined by '|'.
            dump.append(table + QLatin1Char(':') + cells.join(QLatin1Char('|')));
        }
    }
    return dump;
}

// A file as a program killed in the middle of a change leaves it: the change
// partly written into the file, the journal that undoes it beside it. Before the
// change the file held the given number of materials.
void interruptedWrite(const QString &path, int materials)
{
    const QString source = path + QStringLiteral(".source");
    // All materials go in under one TransactionGuard, so the source is built in a single commit
    // before the cut-off change.
    Database::createFile(source, [materials](const QSqlDatabase &db) {
        TransactionGuard guard(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into ttype_materials (fmaterial_name) values (?)"));
        for (int i = 0; i < materials; ++i) {
            // The long names spread the rows over many pages, far more than the two-page cache
            // below can hold.
            insert.addBindValue(QStringLiteral("Фанера %1 мм, лист 1525 на 1525, сорт 2/2").arg(i));
            insert.exec();
        }
        guard.commit();
    });
    sqlite3 *db = nullptr;
    // A raw sqlite3 connection outside Qt, so the transaction can be left open while the files are
    // copied.
    sqlite3_open(QFile::encodeName(source).constData(), &db);
    // A small cache spills the changed pages into the file before the end.
    sqlite3_exec(db, "pragma cache_size = 2; begin; delete from ttype_materials", nullptr, nullptr, nullptr);
    // The copies are taken in the middle of the transaction: the file with the delete partly
    // written into it, and the journal holding the pages as they were before.
    QFile::copy(source, path);
    QFile::copy(source + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    // The source's own transaction is rolled back and the source removed, so only the copies at
    // path remain. Return codes are not checked here; the callers check that the journal exists.
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(source);
}

// The indexes a writable open or a new file must have, sorted by name as indexNames returns them.
const QStringList kIndexNames = {QStringLiteral("ix_fmaterial_name"), QStringLiteral("ix_fnomenkl_forder"),
                                 QStringLiteral("ix_fpaint_name"), QStringLiteral("ix_fproduct_name")};

// Returns the row count of a table on an open connection. The name is spliced into the text, and
// only fixed names from these tests are passed. If the query fails, value(0) is invalid and the
// count reads as 0.
int count(const Database &db, const QString &table)
{
    QSqlQuery query(db.connection());
    query.exec(QStringLiteral("select count(*) from ") + table);
    query.next();
    return query.value(0).toInt();
}

}  // namespace

// All cases share one temporary folder. Some reuse a file in it across their data rows; others
// make their own QTemporaryDir so that locks and leftovers cannot carry over.
class TestDatabase : public QObject
{
    Q_OBJECT
private:
    // Removed with every file in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Each row lists one table's columns as "name type pk" in declaration order. The primary key
    // shows 1 and every other column 0, and tnomenkl's id in the middle checks that order too.
    void schemaReadBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("ttype_products") << "ttype_products"
                                        << QStringList{"id INTEGER 1",
                                                       "fproduct_name VARCHAR(100) 0",
                                                       "fproduct_sign VARCHAR(80) 0",
                                                       "fproduct_comment VARCHAR(300) 0",
                                                       "fproduct_type_price_mat VARCHAR(300) 0",
                                                       "fproduct_type_price_paint VARCHAR(300) 0",
                                                       "fproduct_fltr_mat VARCHAR(150) 0",
                                                       "fproduct_fltr_paint VARCHAR(150) 0"};
        QTest::newRow("ttype_materials") << "ttype_materials"
                                         << QStringList{"id INTEGER 1",
                                                        "fmaterial_name VARCHAR(340) 0",
                                                        "fmaterial_sign VARCHAR(100) 0",
                                                        "fmaterial_price_m2 VARCHAR(10) 0",
                                                        "fmaterial_price_m VARCHAR(12) 0",
                                                        "fmaterial_comment VARCHAR(100) 0",
                                                        "fmaterial_price_n VARCHAR(12) 0",
                                                        "fmaterial_thick VARCHAR(50) 0"};
        QTest::newRow("ttype_paints") << "ttype_paints"
                                      << QStringList{"id INTEGER 1",
                                                     "fpaint_name VARCHAR(100) 0",
                                                     "fpaint_sign VARCHAR(84) 0",
                                                     "fpaint_price_m2 VARCHAR(12) 0",
                                                     "fpaint_price_m VARCHAR(12) 0",
                                                     "fpaint_price_n VARCHAR(12) 0",
                                                     "fpaint_comment VARCHAR(100) 0"};
        QTest::newRow("torder") << "torder"
                                << QStringList{"id INTEGER 1",
                                               "forder_FIO VARCHAR(1000) 0",
                                               "forder_price0 VARCHAR(12) 0",
                                               "forder_price VARCHAR(12) 0",
                                               "forder_sign VARCHAR(40) 0",
                                               "forder_comment VARCHAR(200) 0",
                                               "forder_create VARCHAR(100) 0",
                                               "forder_phone VARCHAR(50) 0",
                                               "forder_addresse VARCHAR(500) 0",
                                               "forder_podbor_paint VARCHAR(12) 0",
                                               "forder_design VARCHAR(12) 0",
                                               "forder_fitting VARCHAR(12) 0",
                                               "forder_delivery VARCHAR(12) 0",
                                               "forder_date VARCHAR(12) 0",
                                               "forder_manager VARCHAR(100) 0",
                                               "forder_price1 VARCHAR(12) 0"};
        QTest::newRow("tnomenkl") << "tnomenkl"
                                  << QStringList{"fnomenkl_product_name VARCHAR(100) 0",
                                                 "fnomenkl_product_sign VARCHAR(80) 0",
                                                 "fnomenkl_comment VARCHAR(100) 0",
                                                 "fnomenkl_sum_mat VARCHAR(12) 0",
                                                 "fnomenkl_sum_paint VARCHAR(12) 0",
                                                 "fnomenkl_l VARCHAR(12) 0",
                                                 "fnomenkl_w VARCHAR(12) 0",
                                                 "fnomenkl_t VARCHAR(12) 0",
                                                 "fnomenkl_a VARCHAR(12) 0",
                                                 "fnomenkl_material_name VARCHAR(340) 0",
                                                 "fnomenkl_material_sign VARCHAR(100) 0",
                                                 "fnomenkl_paint_name VARCHAR(340) 0",
                                                 "fnomenkl_paint_sign VARCHAR(100) 0",
                                                 "id INTEGER 1",
                                                 "fnomenkl_paint_price VARCHAR(12) 0",
                                                 "fnomenkl_paint_area VARCHAR(50) 0",
                                                 "fnomenkl_quantity VARCHAR(12) 0",
                                                 "fnomenkl_sum_all VARCHAR(12) 0",
                                                 "fnomenkl_material_price VARCHAR(12) 0",
                                                 "fnomenkl_material_price_type VARCHAR(25) 0",
                                                 "fnomenkl_paint_price_type VARCHAR(25) 0",
                                                 "fnomenkl_forder INTEGER 0"};
    }
    void schemaReadBack()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        // The first data row makes the file and the later rows reuse it, since createFile throws
        // on a file that already exists.
        const QString file = path("schema.db");
        if (!QFile::exists(file))
            Database::createFile(file);
        Database db;
        db.open(file);
        QSqlQuery query(db.connection());
        // table_info gives one row per column, with its name, declared type and primary-key
        // position.
        QVERIFY(query.exec(QStringLiteral("pragma table_info(") + table + QStringLiteral(")")));
        QStringList found;
        while (query.next())
            found << QStringLiteral("%1 %2 %3")
                         .arg(query.value("name").toString(), query.value("type").toString(),
                              query.value("pk").toString());
        QCOMPARE(found, columns);
        // No AUTOINCREMENT: ids are the greatest existing id plus one.
        QSqlQuery seq(db.connection());
        QVERIFY(seq.exec(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_sequence'")));
        QVERIFY(seq.next());
        QCOMPARE(seq.value(0).toInt(), 0);
    }

    void existingFileWithEarlierSchemaOpensUntouched()
    {
        // A file written by another program with the same tables (lower-case table
        // names, different declared types) opens; its tables and rows are never
        // rewritten, only the indexes on the looked-up names are added.
        const QString file = path("earlier.db");
        {
            // A plain named Qt connection writes the file, apart from the code under test. It has
            // lower-case names, text types and one order.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(file);
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            for (const char *sql : {"create table ttype_products (id integer primary key, fproduct_name text)",
                                    "create table ttype_materials (id integer primary key, fmaterial_name text)",
                                    "create table ttype_paints (id integer primary key, fpaint_name text)",
                                    "create table torder (id integer primary key, forder_FIO text)",
                                    "create table tnomenkl (id integer primary key, fnomenkl_forder integer)",
                                    "insert into torder (forder_FIO) values ('Петров')"})
                QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
            raw.close();
        }
        // removeDatabase is called only after the QSqlDatabase has gone out of scope, so no
        // connection named raw is left open on the file.
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        // A dump is compared rather than a hash, because the expected new indexes change the
        // file's bytes while tables and rows must stay the same.
        const QStringList before = tablesAndRows(file);
        QCOMPARE(indexNames(file), QStringList());
        {
            MainData data;
            QCOMPARE(data.openAtStartUp(file), QString());
            QCOMPARE(data.orders.recordCount(), 1);
            QCOMPARE(data.orders.text("forder_FIO"), QStringLiteral("Петров"));
            // The connection is closed before the file is dumped again.
            data.closeConnection();
        }
        QCOMPARE(tablesAndRows(file), before);
        QCOMPARE(indexNames(file), kIndexNames);
    }

    // The indexes come with a new file and with the first writable opening of a
    // file without them; a file opened for reading only, or one whose tables are
    // not all there, is never written.
    void indexesOnlyOnWritableWholeFiles()
    {
        const QString file = path("indexes.db");
        Database::createFile(file);
        QCOMPARE(indexNames(file), kIndexNames);
        {
            // Dropping all four indexes leaves the file as another program would have written it.
            Database db;
            db.open(file);
            QSqlQuery query(db.connection());
            for (const QString &name : kIndexNames)
                QVERIFY(query.exec(QStringLiteral("drop index ") + name));
        }
        // Opening read-only must leave these bytes exactly as they are.
        const QByteArray before = fileHash(file);
        {
            Database db;
            db.openReadOnly(file);
        }
        QCOMPARE(fileHash(file), before);
        {
            // A start-up open with writing allowed adds the missing indexes back.
            MainData data;
            QCOMPARE(data.openAtStartUp(file), QString());
        }
        QCOMPARE(indexNames(file), kIndexNames);

        // A second file lacks one index and a whole table. The start-up refuses it, and must not
        // add the missing index either, so its hash stays the same.
        const QString partial = path("partial_indexes.db");
        Database::createFile(partial);
        {
            Database db;
            db.open(partial);
            QSqlQuery query(db.connection());
            QVERIFY(query.exec(QStringLiteral("drop index ix_fpaint_name")));
            QVERIFY(query.exec(QStringLiteral("drop table ttype_materials")));
        }
        const QByteArray partialBefore = fileHash(partial);
        MainData data;
        QVERIFY(!data.openAtStartUp(partial).isEmpty());
        data.closeConnection();
        QCOMPARE(fileHash(partial), partialBefore);
    }

    void damagedFileIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Text repeated to a few kilobytes, with no SQLite header at all.
        QTest::newRow("not a database") << QByteArray("this is a text file, not a database\n").repeated(200);
        // The 16-byte SQLite header string and then 40 filler bytes, well short of SQLite's
        // 100-byte header.
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("truncated header") << header + QByteArray(40, '\x01');
        // Built in the shared folder and returned as bytes; the file it came from is already
        // removed.
        QTest::newRow("orders page damaged") << damagedOrdersFile(m_dir.path());
    }
    void damagedFileIsReportedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        // Each data row gets its own file, named after its data tag.
        const QString file = path(QStringLiteral("damaged_%1.db").arg(QTest::currentDataTag()));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = fileHash(file);
        MainData data;
        // A non-empty text from openAtStartUp means the open failed, and the orders list must stay
        // closed.
        QVERIFY(!data.openAtStartUp(file).isEmpty());
        QVERIFY(!data.orders.isOpen());
        // Found damaged, the file takes no change, whichever way it is sent.
        try {
            // A write through the runner must be refused as Damaged, with the fixed user text and
            // the database's own text in the details.
            data.runner.insert(QStringLiteral("insert into ttype_materials (fmaterial_name) values (?)"), {"Дуб"});
            QFAIL("a damaged file took a change");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::Damaged);
            QVERIFY(
                error.userMessage().startsWith(QStringLiteral("База данных повреждена, изменения не сохраняются.")));
            QVERIFY(!error.details().isEmpty());
        }
        // A raw statement on the same connection must fail too, so the refusal does not depend on
        // going through StatementRunner.
        QVERIFY(!QSqlQuery(data.db.connection()).exec(QStringLiteral("delete from ttype_materials")));
        data.closeConnection();
        QCOMPARE(fileHash(file), before);
    }

    void fileWithoutTableIsReportedAndLeftAlone()
    {
        const QString file = path("partial.db");
        Database::createFile(file);
        {
            Database db;
            db.open(file);
            // Dropping one of the five tables leaves the file incomplete, and the start-up message
            // must name the missing table.
            QSqlQuery(db.connection()).exec(QStringLiteral("drop table ttype_paints"));
        }
        const QByteArray before = fileHash(file);
        MainData data;
        QVERIFY(data.openAtStartUp(file).contains(QStringLiteral("ttype_paints")));
        // Even the lists whose tables exist stay closed when the file is refused.
        QVERIFY(data.products.isOpen() == false);
        QCOMPARE(fileHash(file), before);
    }

    void missingFileIsCreatedEmpty()
    {
        const QString file = path("fresh.db");
        MainData data;
        // An empty string means success; the file did not exist and is made with every table
        // empty.
        QCOMPARE(data.openAtStartUp(file), QString());
        QVERIFY(QFile::exists(file));
        for (List *list : {&data.products, &data.materials, &data.paints, &data.orders}) {
            QVERIFY(list->isOpen());
            QCOMPARE(list->recordCount(), 0);
        }
        // createFile refuses a file that already exists rather than writing over it.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::createFile(file));
    }

    // A change the file cannot take is told apart from a failing statement: its
    // kind names the cause, the user's text names the file, and the database's own
    // text goes into the details.
    void refusedChangesTellTheFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<DbError::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("batch");  // the change made as a batch of rows
        // Each cause runs twice, once through insert and once through execBatch, and both must
        // report the same kind and texts.
        for (const bool batch : {false, true}) {
            const char *form = batch ? "batch: " : "";
            QTest::addRow("%sread-only file", form)
                << "read-only" << DbError::Kind::ReadOnly << "Файл базы данных только для чтения: " << batch;
            QTest::addRow("%swrite lock of another program", form)
                << "locked" << DbError::Kind::Busy << "База данных занята другой программой: " << batch;
            QTest::addRow("%swrites refused", form)
                << "refused" << DbError::Kind::Damaged << "База данных повреждена, изменения не сохраняются." << batch;
            QTest::addRow("%sstatement rejected", form)
                << "statement" << DbError::Kind::Failed << "no such table" << batch;
        }
    }
    void refusedChangesTellTheFile()
    {
        QFETCH(QString, cause);
        QFETCH(DbError::Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, batch);
        // A folder of its own per row, so a lock or refused state from one row cannot reach the
        // next.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(file);
        // A second connection to the same file, used only to hold the write lock in the locked
        // case.
        Database other;
        other.open(file);
        Database db;
        if (cause == "read-only")
            db.openReadOnly(file);
        else
            db.open(file);
        QSqlQuery lock(other.connection());
        if (cause == "locked")
            QVERIFY(lock.exec(QStringLiteral("begin immediate")));
        if (cause == "refused")
            refuseWrites(db.connection(), QStringLiteral("database disk image is malformed"));
        const QByteArray before = fileHash(file);

        // The statement case writes to a table that does not exist: a plain failing statement, not
        // a file that refuses changes.
        const QString table = cause == "statement" ? QStringLiteral("tnone") : QStringLiteral("ttype_materials");
        const QString insert = QStringLiteral("insert into %1 (fmaterial_name) values (?)").arg(table);
        try {
            const StatementRunner runner(db.connection());
            if (batch)
                runner.execBatch(insert, {{"Дуб"}, {"Бук"}});
            else
                runner.insert(insert, {"Дуб"});
            QFAIL("the change was made");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), kind);
            // A failing statement reaches the user as is, with no details. The file-level causes
            // instead get a user text naming the file and keep the database's own text as details.
            if (kind == DbError::Kind::Failed) {
                QCOMPARE(error.userMessage(), error.message());
                QVERIFY2(error.message().contains(text), qPrintable(error.message()));
                QCOMPARE(error.details(), QString());
            } else {
                QVERIFY2(error.userMessage().startsWith(text), qPrintable(error.userMessage()));
                QVERIFY(error.userMessage().contains(file));
                QCOMPARE(error.details(), error.message());
                QVERIFY(!error.details().isEmpty());
            }
        }
        // The lock is released before hashing; whatever the cause, the file must be unchanged.
        if (cause == "locked")
            lock.exec(QStringLiteral("rollback"));
        QCOMPARE(fileHash(file), before);
    }

    // What a first start killed in the middle of making the file leaves behind
    // does not stop the next start, which makes the file whole and tidies up.
    void leftoversOfAnInterruptedCreation_data()
    {
        QTest::addColumn<QStringList>("names");  // files left in the folder
        QTest::addColumn<QList<QByteArray>>("contents");

        // An empty file under the database's name, as a first start killed before writing anything
        // leaves it.
        QTest::newRow("empty file") << QStringList{"c_tamrik.db"} << QList<QByteArray>{{}};
        // Another file's journal next to the empty file. Played back, it would bring in the
        // material 'чужой', so the empty lists below prove it was thrown away.
        QTest::newRow("empty file and its journal")
            << QStringList{"c_tamrik.db", "c_tamrik.db-journal"} << QList<QByteArray>{{}, foreignJournal(m_dir.path())};
        // A temporary file holding only the header string; it must be gone afterwards.
        QTest::newRow("temporary file") << QStringList{"c_tamrik.db.new-Ab12cd"}
                                        << QList<QByteArray>{QByteArray("SQLite format 3").append('\0')};
        // A lock file that names this machine's host, as a program killed on this machine would
        // leave it.
        QTest::newRow("lock of a killed program")
            << QStringList{"c_tamrik.db.lock"}
            << QList<QByteArray>{"2147483646\nc_tamrik\n" + QSysInfo::machineHostName().toUtf8() + "\n"};
    }
    void leftoversOfAnInterruptedCreation()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, contents);
        QTemporaryDir dir;
        for (qsizetype i = 0; i < names.size(); ++i)
            writeFile(dir.filePath(names.at(i)), contents.at(i));

        MainData data;
        // The start succeeds and every list is open and empty.
        QCOMPARE(data.openAtStartUp(dir.filePath(QStringLiteral("c_tamrik.db"))), QString());
        for (List *list : {&data.products, &data.materials, &data.paints, &data.orders}) {
            QVERIFY(list->isOpen());
            QCOMPARE(list->recordCount(), 0);
        }
        data.closeConnection();
        // Afterwards the folder holds only the database: journal, temporary file and lock are all
        // gone. Hidden is included so no leftover escapes the count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c_tamrik.db"});
    }

    // A program that finds the file being made waits for it and then opens the
    // made file as it is, never a second one of its own over it.
    void secondStarterOpensTheFirstOnesFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c_tamrik.db"));
        const QString made = dir.filePath(QStringLiteral("made.db"));
        // The file the first program is to produce, with one order, made under another name and
        // moved into place later.
        Database::createFile(made, [](const QSqlDatabase &db) {
            QSqlQuery(db).exec(QStringLiteral("insert into torder (forder_FIO) values ('первый')"));
        });

        // Holds the database's lock file as a program making the file would.
        QLockFile first(file + QStringLiteral(".lock"));
        QVERIFY(first.lock());
        int orders = -1;
        QString failure;
        // The second start runs on its own thread and has to wait on the lock.
        std::thread second([&] {
            MainData data;
            failure = data.openAtStartUp(file);
            orders = data.orders.recordCount();
            data.closeConnection();
        });
        // After a short wait the made file is moved into place and the lock released. The second
        // start must then open that file and see its one order, not make a fresh empty one.
        QTest::qWait(50);
        const bool renamed = QFile::rename(made, file);
        first.unlock();
        // The rename is checked only after join, so a failed check never leaves the thread
        // running.
        second.join();
        QVERIFY(renamed);
        QCOMPARE(failure, QString());
        QCOMPARE(orders, 1);
    }

    // An empty file is no database: only the program's start completes one (it is
    // what a first start killed early leaves); opening it otherwise, for reading or
    // for writing, and making a new database over it are refused, the file kept empty.
    void emptyFileIsRefusedButAtTheStart()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir.filePath(QStringLiteral("c_tamrik.db")), {});
        // The exact text both kinds of open must give for an empty file.
        const QString refusal = QStringLiteral("%1: файл пуст: это не база данных c_tamrik").arg(file);
        for (const auto &open : {std::function<void(Database &)>([&](Database &db) { db.open(file); }),
                                 std::function<void(Database &)>([&](Database &db) { db.openReadOnly(file); })}) {
            Database db;
            try {
                open(db);
                QFAIL("an empty file was opened");
            } catch (const DbError &error) {
                QCOMPARE(error.userMessage(), refusal);
            }
        }
        // Copying it and creating over it are refused as well. The folder must then hold only the
        // empty file, so neither a copy nor a temporary file is left behind.
        const auto copy = [&] { backupDatabaseFile(file, dir.filePath(QStringLiteral("copy.db"))); };
        QVERIFY_THROWS_EXCEPTION(DbError, copy());
        QVERIFY_THROWS_EXCEPTION(DbError, Database::createFile(file));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c_tamrik.db"});
        QCOMPARE(QFileInfo(file).size(), 0);

        // Only the start-up open completes the empty file into a database, so its size grows.
        MainData data;
        QCOMPARE(data.openAtStartUp(file), QString());
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // Damage in a part of the file that the start-up lists never read (the order
    // lines here) is found before the first write of the run: the file then takes
    // no change at all, however it is sent.
    void damageTheStartDidNotReadStopsTheFirstWrite_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("one statement") << false;
        QTest::newRow("a command's transaction") << true;
    }
    void damageTheStartDidNotReadStopsTheFirstWrite()
    {
        QFETCH(bool, inTransaction);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(file, [](const QSqlDatabase &db) {
            // One order line, so that tnomenkl has a page to spoil.
            QSqlQuery(db).exec(QStringLiteral("insert into tnomenkl (fnomenkl_product_name) values ('Ступень')"));
        });
        QVERIFY(damage::spoilTable(file, QStringLiteral("tnomenkl")));
        const QByteArray before = fileHash(file);

        MainData data;
        QCOMPARE(data.openAtStartUp(file), QString());
        const QString insert = QStringLiteral("insert into torder (forder_FIO) values (?)");
        // Two attempts: the second must be refused in the same way, so the refusal lasts beyond
        // the first write.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // Inside a command's TransactionGuard the refusal must still come as Damaged, and
                // the guard left uncommitted keeps the file unchanged.
                if (inTransaction) {
                    TransactionGuard guard(data.db.connection());
                    data.runner.insert(insert, {QStringLiteral("Иванов")});
                    guard.commit();
                } else {
                    data.runner.insert(insert, {QStringLiteral("Иванов")});
                }
                QFAIL("a damaged file took a change");
            } catch (const DbError &error) {
                QCOMPARE(error.kind(), DbError::Kind::Damaged);
                QVERIFY2(error.userMessage().startsWith(
                             QStringLiteral("База данных повреждена, изменения не сохраняются.\nФайл: %1").arg(file)),
                         qPrintable(error.userMessage()));
            }
        }
        // A raw statement on the same connection is refused too.
        QVERIFY(!QSqlQuery(data.db.connection()).exec(QStringLiteral("delete from torder")));
        data.closeConnection();
        QCOMPARE(fileHash(file), before);
    }

    // A file whose last change was cut off is rolled back from its journal before
    // a reading is made of it, where the file can be written; where it cannot be
    // (a full disk here) the reader is told the file needs the program's recovery.
    void interruptedChangeIsRolledBackBeforeReading_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("diskFull");
        // Three readers, a read-only open, a copy and a check, each run once with room on the disk
        // and once with the disk full.
        for (const char *reader : {"read-only opening", "copy", "check"}) {
            QTest::addRow("%s", reader) << reader << false;
            QTest::addRow("%s, disk full", reader) << reader << true;
        }
    }
    void interruptedChangeIsRolledBackBeforeReading()
    {
        QFETCH(QString, reader);
        QFETCH(bool, diskFull);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c_tamrik.db"));
        const QString copy = dir.filePath(QStringLiteral("copy.db"));
        // Before the cut the file held 3000 materials, and the interrupted delete has already
        // spilled changed pages into it.
        interruptedWrite(file, 3000);
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));

        // Each reader must see all 3000 materials, the state before the delete that was cut off.
        const auto read = [&] {
            if (reader == "read-only opening") {
                Database db;
                db.openReadOnly(file);
                QCOMPARE(count(db, QStringLiteral("ttype_materials")), 3000);
            } else if (reader == "copy") {
                backupDatabaseFile(file, copy);
                Database db;
                db.openReadOnly(copy);
                QCOMPARE(count(db, QStringLiteral("ttype_materials")), 3000);
            } else {
                checkDatabaseFile(file);
            }
        };
        if (!diskFull) {
            // With room to write, the reader rolls the journal back into the file and the journal
            // is removed.
            read();
            QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
            return;
        }
        // With the disk full for the rest of the case, the rollback cannot be written. The reader
        // must then refuse with the recovery message rather than read the half-changed file.
        FullDisk disk(0);
        try {
            read();
            QFAIL("the file was read without its recovery");
        } catch (const DbError &error) {
            QVERIFY2(error.userMessage().startsWith(
                         QStringLiteral("Файл базы данных %1 требует восстановления: запись в него была прервана")
                             .arg(file)),
                     qPrintable(error.userMessage()));
        }
        // The journal is kept for a later recovery, and no copy is made.
        QVERIFY(QFile::exists(file + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(copy));
    }

    void textsRoundTripThroughBoundValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "Щит 'Экстра'";
        QTest::newRow("double quote") << "Лак \"Тиккурила\"";
        // Text that would end a statement if spliced into it; bound, it must be stored as it is.
        QTest::newRow("semicolon and comment") << "x'); delete from torder; --";
        // 2000 characters where the column declares 1000. SQLite does not enforce VARCHAR lengths,
        // so the text must come back whole.
        QTest::newRow("longer than declared") << QString(2000, QChar(0x0416));
        QTest::newRow("no-break space") << QString("1") + QChar(0x00A0) + QString("500,00");
    }
    void textsRoundTripThroughBoundValues()
    {
        QFETCH(QString, text);
        const QString file = path("quotes.db");
        if (!QFile::exists(file))
            Database::createFile(file);
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        // Both columns get the same text through bound values, and insert returns the new row's
        // id.
        const qint64 id =
            runner.insert(QStringLiteral("insert into torder (forder_FIO, forder_sign) values (?, ?)"), {text, text});
        // The list's own statement also takes the id as a bound value; setStatement is called
        // while the list is still closed.
        List list(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder where id = ?"));
        list.setStatement(list.statement(), {id});
        list.open();
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.text("forder_FIO"), text);
        QCOMPARE(list.text("forder_sign"), text);
        QVERIFY(count(db, QStringLiteral("torder")) >= 1);
    }

    void newIdsComeFromTheInsert()
    {
        const QString file = path("ids.db");
        Database::createFile(file);
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        const QString insert = QStringLiteral("insert into tnomenkl (fnomenkl_product_name) values (?)");
        // The first id is 1. After the greatest id, 2, is deleted, the next insert gets 2 again,
        // because without AUTOINCREMENT SQLite takes the greatest rowid plus one.
        QCOMPARE(runner.insert(insert, {QStringLiteral("a")}), 1);
        QCOMPARE(runner.insert(insert, {QStringLiteral("b")}), 2);
        runner.exec(QStringLiteral("delete from tnomenkl where id = ?"), {2});
        QCOMPARE(runner.insert(insert, {QStringLiteral("c")}), 2);
    }

    void failingCommandLeavesDatabaseAsItWas()
    {
        const QString file = path("transaction.db");
        Database::createFile(file);
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        runner.insert(QStringLiteral("insert into torder (forder_FIO) values (?)"), {QStringLiteral("Первый")});
        // Inside one guard: an insert, an update of the earlier order, then a statement naming a
        // missing column. The throw skips commit, and the guard leaving scope must undo both
        // earlier changes.
        try {
            TransactionGuard guard(db.connection());
            runner.insert(QStringLiteral("insert into torder (forder_FIO) values (?)"), {QStringLiteral("Второй")});
            runner.exec(QStringLiteral("update torder set forder_FIO = ? where id = ?"),
                        {QStringLiteral("Изменён"), 1});
            runner.exec(QStringLiteral("insert into tnomenkl (no_such_column) values (?)"), {1});
            guard.commit();
            QFAIL("the broken statement must fail");
        } catch (const DbError &) {
        }
        // Still one order, still named Первый: neither the insert nor the update survived.
        QCOMPARE(count(db, QStringLiteral("torder")), 1);
        List list(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
        list.open();
        QCOMPARE(list.text("forder_FIO"), QStringLiteral("Первый"));
    }

    // A command that reads before it writes while another program is in the middle
    // of a change: the command waits its turn at its start and then runs whole,
    // rather than reading first and being refused at its first write.
    void commandWaitsForAnotherWriter()
    {
        const QString file = path("two_programs.db");
        Database::createFile(file);
        std::promise<void> holding;
        // Another connection takes the write lock with begin immediate, adds one order, and holds
        // the lock for 300 ms before committing.
        std::thread other([&] {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &db);
            sqlite3_exec(db, "begin immediate; insert into torder (forder_FIO) values ('другой')", nullptr, nullptr,
                         nullptr);
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        // The promise makes sure the other writer holds the lock before this command begins.
        holding.get_future().wait();
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        QString failure;
        // Any DbError is kept as text, so the other thread is always joined before the checks.
        try {
            TransactionGuard guard(db.connection());
            const int before = count(db, QStringLiteral("torder"));
            runner.insert(QStringLiteral("insert into torder (forder_FIO) values (?)"),
                          {QStringLiteral("заказ %1").arg(before + 1)});
            guard.commit();
        } catch (const DbError &error) {
            failure = error.message();
        }
        other.join();
        QCOMPARE(failure, QString());
        // Two orders: the other program's and this command's.
        QCOMPARE(count(db, QStringLiteral("torder")), 2);
    }

    // A batch writes every row or none; the error raised is the failing row's own.
    // Inside a command's transaction the rows join it: a failing batch undoes its own
    // rows alone, a command rolled back undoes the batch too.
    void batchWritesEveryRowOrNone_data()
    {
        QTest::addColumn<int>("failing");      // the row the database refuses; -1 for none
        QTest::addColumn<QString>("command");  // "": no command; "commits", "rolls back"
        QTest::newRow("every row") << -1 << "";
        QTest::newRow("first row refused") << 0 << "";
        QTest::newRow("an update refused") << 3 << "";
        QTest::newRow("last row refused") << 4 << "";
        QTest::newRow("in a command, every row") << -1 << "commits";
        QTest::newRow("in a command, a row refused") << 2 << "commits";
        QTest::newRow("in a command rolled back") << -1 << "rolls back";
    }
    void batchWritesEveryRowOrNone()
    {
        QFETCH(int, failing);
        QFETCH(QString, command);
        const QString file = path("batch.db");
        // Each data row starts from a new file, so the triggers and rows of earlier rows are gone.
        QFile::remove(file);
        Database::createFile(file);
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        // Order 1, Первый, the row that the batch's updates rename.
        runner.insert(QStringLiteral("insert into torder (forder_FIO) values (?)"), {QStringLiteral("Первый")});

        // Inserts and updates in turn: rows 0, 2 and 4 add orders, rows 1 and 3 rename the first.
        const QString insert = QStringLiteral("insert into torder (forder_FIO) values (?)");
        const QString update = QStringLiteral("update torder set forder_FIO = ? where id = ?");
        QList<StatementRunner::Row> rows;
        for (int row = 0; row < 5; ++row) {
            const QString name = QStringLiteral("Строка %1").arg(row);
            rows.append(row % 2 == 0 ? StatementRunner::Row{insert, {name}} : StatementRunner::Row{update, {name, 1}});
        }
        // Triggers on both insert and update abort on the failing row's name, so the chosen row
        // fails whether it is an insert or an update.
        if (failing >= 0) {
            for (const char *event : {"insert", "update"}) {
                runner.exec(QStringLiteral("create trigger refuse_%1 before %1 on torder when new.forder_FIO = "
                                           "'Строка %2' begin select raise(abort, 'отказ в строке %2'); end")
                                .arg(QLatin1String(event))
                                .arg(failing));
            }
        }

        // Held in an optional so the command can be absent, committed, or rolled back by reset
        // without a commit.
        std::optional<TransactionGuard> guard;
        if (!command.isEmpty()) {
            guard.emplace(db.connection());
            // The command's own insert comes before the batch, so a rolled-back command must undo
            // it together with the batch.
            runner.insert(insert, {QStringLiteral("Команда")});
        }
        try {
            // execBatch returns how many rows it wrote: all 5 when none is refused.
            QCOMPARE(runner.execBatch(rows), 5);
            QVERIFY2(failing < 0, "the refused row was written");
        } catch (const DbError &error) {
            QVERIFY(failing >= 0);
            QCOMPARE(error.kind(), DbError::Kind::Failed);
            QVERIFY2(error.message().contains(QStringLiteral("отказ в строке %1").arg(failing)),
                     qPrintable(error.message()));
        }
        if (command == "commits")
            guard->commit();
        // Destroying the guard without a commit ends the command with a rollback.
        guard.reset();

        // With no refusal, order 1 ends as Строка 3, the last update, and the inserts Строка 0, 2
        // and 4 follow. A committed command puts Команда second, at id 2. A refused batch or a
        // rolled-back command leaves only Первый, plus Команда when the command commits.
        QStringList expected{QStringLiteral("Первый")};
        if (failing < 0 && command != "rolls back")
            expected = QStringList{"Строка 3", "Строка 0", "Строка 2", "Строка 4"};
        if (command == "commits")
            expected.insert(1, QStringLiteral("Команда"));
        QStringList stored;
        QSqlQuery query(db.connection());
        QVERIFY(query.exec(QStringLiteral("select forder_FIO from torder order by id")));
        while (query.next())
            stored.append(query.value(0).toString());
        QCOMPARE(stored, expected);

        // Nothing of the batch stays open: the next command begins and ends as usual.
        TransactionGuard next(db.connection());
        runner.exec(update, {QStringLiteral("Первый"), 1});
        next.commit();
    }

    void idLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<qint64>>("ids");
        // Blanks around ids are allowed, and blank or empty text is a valid empty list. Anything
        // besides digits, commas and blanks is refused, as are an empty item, a sign and a decimal
        // point.
        QTest::newRow("three") << "3,7,12" << true << QList<qint64>{3, 7, 12};
        QTest::newRow("blanks around ids") << " 3, 7 " << true << QList<qint64>{3, 7};
        QTest::newRow("single blank") << " " << true << QList<qint64>{};
        QTest::newRow("empty") << "" << true << QList<qint64>{};
        QTest::newRow("carrying SQL") << "1) or 1=1 --" << false << QList<qint64>{};
        QTest::newRow("subquery") << "1,(select id from torder)" << false << QList<qint64>{};
        QTest::newRow("empty item") << "3,,7" << false << QList<qint64>{};
        QTest::newRow("negative") << "-3" << false << QList<qint64>{};
        QTest::newRow("decimal") << "3,5.5" << false << QList<qint64>{};
    }
    void idLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QList<qint64>, ids);
        // isIdList and parseIdList must agree: text that isIdList accepts parses to the ids, and
        // text it refuses makes parseIdList throw IdListError.
        QCOMPARE(isIdList(text), valid);
        if (valid)
            QCOMPARE(parseIdList(text), ids);
        else
            QVERIFY_THROWS_EXCEPTION(IdListError, parseIdList(text));
    }

    void listCursorAndLocate()
    {
        const QString file = path("list.db");
        Database::createFile(file);
        Database db;
        db.open(file);
        StatementRunner runner(db.connection());
        // Four materials, ids 1 to 4 in this order; the fourth starts with a lower-case letter.
        for (const char *name : {"Фанера 18 мм", "Фанера 21 мм", "Бук", "фанера 24 мм"})
            runner.insert(QStringLiteral("insert into ttype_materials (fmaterial_name) values (?)"),
                          {QString::fromUtf8(name)});
        List list(db, QStringLiteral("ZQ_type_materials"), QStringLiteral("select * from ttype_materials order by id"));
        // A field the list does not have throws, even before the list is open.
        QVERIFY_THROWS_EXCEPTION(DbError, list.text(0, QStringLiteral("no_field")));
        list.open();
        QCOMPARE(list.recordCount(), 4);
        QCOMPARE(list.row(), 0);
        QVERIFY(!list.eof());
        list.last();
        QCOMPARE(list.integer("id"), 4);
        // next past the last row sets eof but leaves the cursor on that row, so id still reads 4.
        list.next();
        QVERIFY(list.eof());
        QCOMPARE(list.integer("id"), 4);
        list.prior();
        QCOMPARE(list.integer("id"), 3);

        // Begins-with is case-sensitive and takes the first match in the list's order.
        QVERIFY(list.locate(QStringLiteral("fmaterial_name"), QStringLiteral("Фанера"), List::Match::Prefix));
        QCOMPARE(list.integer("id"), 1);
        // The lower-case prefix passes over ids 1 and 2 and lands on 4.
        QVERIFY(list.locate(QStringLiteral("fmaterial_name"), QStringLiteral("фан"), List::Match::Prefix));
        QCOMPARE(list.integer("id"), 4);
        // No cell equals Фанера exactly, and the failed locate leaves the cursor where it was.
        QVERIFY(!list.locate(QStringLiteral("fmaterial_name"), QStringLiteral("Фанера"), List::Match::Exact));
        QCOMPARE(list.integer("id"), 4);
        // An exact match on id compares the id's text form.
        QVERIFY(list.locate(QStringLiteral("id"), QStringLiteral("2"), List::Match::Exact));
        QCOMPARE(list.text("fmaterial_name"), QStringLiteral("Фанера 21 мм"));

        // The statement changes only while the list is closed.
        QVERIFY_THROWS_EXCEPTION(DbError, list.setStatement(QStringLiteral("select * from torder")));
        // sortBy on an open list replaces the statement's order by with an ascending order on the
        // named column, and reopens at the first row, where Бук sorts before the Фанера names.
        list.sortBy(QStringLiteral("fmaterial_name"));
        QCOMPARE(list.statement(), QStringLiteral("select * from ttype_materials order by fmaterial_name asc"));
        QCOMPARE(list.text("fmaterial_name"), QStringLiteral("Бук"));
        // Once closed, the list has no rows and no current record, and text reads as empty instead
        // of throwing.
        list.close();
        QCOMPARE(list.recordCount(), 0);
        QVERIFY(!list.hasCurrent());
        QCOMPARE(list.text("fmaterial_name"), QString());
    }

    // Locating compares the cells' stored bytes; it must find what comparing the
    // decoded texts finds: composed and decomposed letters, characters outside
    // the basic plane, half of one, bytes that are no UTF-8, a byte order mark.
    void locateFindsWhatTheDecodedTextsMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::newRow("Cyrillic prefix") << QStringLiteral("Фан") << false;
        QTest::newRow("no-break space") << QStringLiteral("Фанера\u00a0") << false;
        QTest::newRow("composed letter") << QStringLiteral("\u00c9") << false;
        QTest::newRow("decomposed letter") << QStringLiteral("E\u0301") << false;
        QTest::newRow("base letter of both") << QStringLiteral("E") << false;
        QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600") << false;
        QTest::newRow("half a character") << QString(QChar(0xD83D)) << false;
        QTest::newRow("before undecodable bytes") << QStringLiteral("Ab") << false;
        QTest::newRow("undecodable bytes") << QStringLiteral("Ab\ufffd") << false;
        QTest::newRow("byte order mark") << QStringLiteral("\ufeffБук") << false;
        QTest::newRow("after a byte order mark") << QStringLiteral("Бук") << false;
        QTest::newRow("whole, after a byte order mark") << QStringLiteral("Бук") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("whole name") << QStringLiteral("Фанера 18 мм") << true;
        QTest::newRow("whole name, longer cell") << QStringLiteral("Фанера") << true;
        QTest::newRow("whole undecodable cell") << QStringLiteral("Ab\ufffd") << true;
    }
    void locateFindsWhatTheDecodedTextsMatch()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        const QString file = path(QStringLiteral("locate_%1.db").arg(QTest::currentDataTag()));
        Database::createFile(file);
        Database db;
        db.open(file);
        QSqlQuery insert(db.connection());
        QVERIFY(insert.prepare(QStringLiteral("insert into ttype_materials (fmaterial_name) values (?)")));
        // The cells are stored as raw bytes. Most are valid UTF-8 texts of the kinds the data rows
        // name; one holds a byte that is not UTF-8, and one begins with a byte order mark.
        const QList<QByteArray> cells = {"Щит",
                                         "Фанера 18 мм",
                                         "Фанера\xc2\xa0"
                                         "18",
                                         "E\xcc\x81",
                                         "\xc3\x89",
                                         "\xf0\x9f\x98\x80 smile",
                                         "Ab\xff",
                                         "\xef\xbb\xbf\xd0\x91\xd1\x83\xd0\xba",
                                         "Фанера"};
        for (const QByteArray &cell : cells) {
            // Bytes go in as they stand, valid UTF-8 or not.
            insert.bindValue(0, cell);
            QVERIFY(insert.exec());
        }
        List list(db, QStringLiteral("ZQ_type_materials"), QStringLiteral("select * from ttype_materials order by id"));
        list.open();
        // The expected row is found the slow way, by decoding each cell and comparing in the
        // list's order; locate must land on that same first row.
        int expected = -1;
        for (int row = 0; row < list.recordCount() && expected < 0; ++row) {
            const QString value = list.text(row, QStringLiteral("fmaterial_name"));
            if (exact ? value == text : value.startsWith(text))
                expected = row;
        }
        // The cursor starts on the last row, so a failed locate must leave it there and a
        // successful one must move it.
        list.last();
        const bool found =
            list.locate(QStringLiteral("fmaterial_name"), text, exact ? List::Match::Exact : List::Match::Prefix);
        QCOMPARE(found, expected >= 0);
        QCOMPARE(list.row(), expected >= 0 ? expected : list.recordCount() - 1);
    }

    // A list over a table whose column names come from the file sorts by any such
    // column, ascending, and its statement never takes the name in as text.
    void sortsByColumnNamesFromTheFile_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("keyword") << "order";
        QTest::newRow("blanks and quotes") << "цена \"за\" шт";
        QTest::newRow("statement text") << "id desc --";
        QTest::newRow("subquery") << "(select count(*) from torder)";
    }
    void sortsByColumnNamesFromTheFile()
    {
        QFETCH(QString, column);
        const QString file = path(QStringLiteral("columns_%1.db").arg(QTest::currentDataTag()));
        Database::createFile(file);
        Database db;
        db.open(file);
        // Quotes inside the name are doubled to form an SQL quoted identifier, so any text can
        // name the column.
        const QString quoted = QChar('"') + QString(column).replace(QChar('"'), QStringLiteral("\"\"")) + QChar('"');
        QSqlQuery query(db.connection());
        QVERIFY(query.exec(QStringLiteral("create table tspec (id integer primary key, %1 text)").arg(quoted)));
        for (const char *value : {"b", "c", "a"})
            QVERIFY(
                query.exec(QStringLiteral("insert into tspec (%1) values ('%2')").arg(quoted, QLatin1String(value))));

        List list(db, QStringLiteral("ZQ_spec"), QStringLiteral("select * from tspec"));
        list.open();
        // The list reports the column's name as the file stores it, without the quotes.
        QCOMPARE(list.fieldNames().value(1), column);
        // sortBy must take that name and order the rows b, c, a as a, b, c, whatever the name's
        // text would mean as part of a statement.
        list.sortBy(column);
        QVERIFY(list.isOpen());
        QStringList order;
        for (int row = 0; row < list.recordCount(); ++row)
            order.append(list.text(row, column));
        QCOMPARE(order, (QStringList{"a", "b", "c"}));
    }

    void emptyListHasNoCurrentRecord()
    {
        const QString file = path("empty.db");
        Database::createFile(file);
        Database db;
        db.open(file);
        List list(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
        list.open();
        // An open list with no rows is at eof from the start; moving does nothing, and integer
        // reads 0 with no current record.
        QVERIFY(list.eof());
        QVERIFY(!list.hasCurrent());
        list.last();
        list.next();
        QVERIFY(list.eof());
        QCOMPARE(list.integer("id"), 0);
    }
};

// Runs the tests without a GUI application object; the moc include is needed because TestDatabase
// is declared in this source file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
