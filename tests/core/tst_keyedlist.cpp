// A list held by its keys (the orders list) must read exactly as the same list
// held whole: the same records in the same order, equal values included, the
// same record count, the same search results, also where it fetches its
// records late, at the edges of its windows, and after changes.
#include "db/database.h"
#include "db/dberror.h"
#include "db/list.h"
#include "db/statementrunner.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// More orders than the kept windows hold, so that reading them all drops and
// fetches windows again.
constexpr int kOrders = ListModel::kWindowRows * ListModel::kKeptWindows + 3 * ListModel::kWindowRows + 17;

// Few customers' names, so that sorting by them keeps many equal values, and a
// long remark, so that sorting the whole records spills to files while sorting
// their ids does not.
QVariantList orderValues(int i)
{
    static const QStringList names = {"Иванов", "Петров", "Сидорова", "Ivanov", "", "Иванова"};
    QVariant price;
    switch (i % 4) {
    case 0:
        price = QStringLiteral("%1,50").arg(i % 97);
        break;
    case 1:
        price = qint64(i % 13);
        break;
    case 2:
        price = 1.25 * (i % 7);
        break;
    default:
        break;  // null
    }
    return {names.at(i % names.size()), price, QStringLiteral("№ %1").arg(i),
            QStringLiteral("2026_12_%1_10_15").arg(i % 28 + 1, 2, 10, QChar('0')), QString(400, QChar('a' + i % 26))};
}

const QString kInsert = QStringLiteral(
    "insert into torder (forder_FIO, forder_price, forder_sign, forder_create, forder_comment) values (?, ?, ?, ?, ?)");

// Compares every cell of two lists, reading the keyed one in the order given
// (rows from the end first, as the grid does at start-up), and both lists' counts.
bool sameRecords(List &keyed, List &whole, const QList<int> &rows)
{
    if (keyed.recordCount() != whole.recordCount()) {
        qWarning() << "record count" << keyed.recordCount() << whole.recordCount();
        return false;
    }
    const QStringList fields = whole.fieldNames();
    if (keyed.fieldNames() != fields)
        return false;
    for (const int row : rows) {
        for (int column = 0; column < fields.size(); ++column) {
            const ListModel &a = *keyed.model();
            const ListModel &b = *whole.model();
            if (a.text(row, column) != b.text(row, column) || a.value(row, column) != b.value(row, column)) {
                qWarning() << "row" << row << fields.at(column) << a.value(row, column) << b.value(row, column);
                return false;
            }
        }
    }
    return true;
}

// Every row, last first: the window edges, then all rows downwards and upwards.
QList<int> readingOrder(int count)
{
    QList<int> rows;
    const int w = ListModel::kWindowRows;
    for (const int row : {count - 1, 0, w - 1, w, w + 1, 2 * w - 1, count - w, count - 2})
        if (row >= 0 && row < count)
            rows.append(row);
    for (int row = count - 1; row >= 0; --row)
        rows.append(row);
    for (int row = 0; row < count; ++row)
        rows.append(row);
    return rows;
}

}  // namespace

class TestKeyedList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    Database m_db;

    // The orders list held by its keys and the same list held whole.
    struct Pair
    {
        Pair(const Database &db, const QString &statement)
            : keyed(db, QStringLiteral("ZQ_order"), statement), whole(db, QStringLiteral("whole"), statement)
        {
            keyed.setFetchByKey(QStringLiteral("id"));
        }
        void sortBy(const QString &field)
        {
            keyed.sortBy(field);
            whole.sortBy(field);
        }
        void reopen()
        {
            keyed.reopen();
            whole.reopen();
        }
        List keyed;
        List whole;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(m_file);
        m_db.open(m_file);
        QSqlDatabase connection = m_db.connection();
        connection.transaction();
        StatementRunner runner(connection);
        for (int i = 0; i < kOrders; ++i)
            runner.insert(kInsert, orderValues(i));
        QVERIFY(connection.commit());
    }

    // Sorting, and changes that the program follows by reopening the list, after
    // windows of the old records were fetched.
    void readsAsTheWholeList_data()
    {
        QTest::addColumn<QString>("sortField");  // empty: the statement's own order
        QTest::addColumn<QString>("change");     // run after the first reads, then both lists reopen
        QTest::newRow("as stored") << QString() << QString();
        QTest::newRow("by id") << QStringLiteral("id") << QString();
        QTest::newRow("by name, many equal") << QStringLiteral("forder_FIO") << QString();
        QTest::newRow("by price: texts, numbers, nulls") << QStringLiteral("forder_price") << QString();
        QTest::newRow("by remark") << QStringLiteral("forder_comment") << QString();
        QTest::newRow("deleted in a fetched window")
            << QStringLiteral("forder_FIO") << QStringLiteral("delete from torder where id % 300 = 7");
        QTest::newRow("inserted") << QStringLiteral("forder_FIO")
                                  << QStringLiteral(
                                         "insert into torder (forder_FIO, forder_comment) "
                                         "select forder_FIO, 'новый' from torder where id % 500 = 1");
        QTest::newRow("changed names") << QString()
                                       << QStringLiteral(
                                              "update torder set forder_FIO = 'Яковлев' where id % 1000 = 3");
    }
    void readsAsTheWholeList()
    {
        QFETCH(QString, sortField);
        QFETCH(QString, change);
        QSqlDatabase connection = m_db.connection();
        QVERIFY(connection.transaction());
        Pair lists(m_db, QStringLiteral("select * from torder"));
        lists.keyed.open();
        lists.whole.open();
        QVERIFY(lists.keyed.model()->heldByKeys());
        QVERIFY(!lists.whole.model()->heldByKeys());
        if (!sortField.isEmpty())
            lists.sortBy(sortField);
        QVERIFY(sameRecords(lists.keyed, lists.whole, readingOrder(lists.whole.recordCount())));
        if (!change.isEmpty()) {
            QVERIFY(QSqlQuery(connection).exec(change));
            lists.reopen();
            QVERIFY(sameRecords(lists.keyed, lists.whole, readingOrder(lists.whole.recordCount())));
        }
        QVERIFY(connection.rollback());
    }

    // Each search runs in both lists from the same cursor; the keyed list has
    // fetched only the windows around its last row.
    void searchFindsWhatTheWholeListFinds_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::newRow("prefix, first of many") << QString() << "forder_FIO"
                                               << "Иван" << false;
        QTest::newRow("prefix, sorted") << "forder_FIO"
                                        << "forder_FIO"
                                        << "Сид" << false;
        QTest::newRow("Latin after Cyrillic sort") << "forder_FIO"
                                                   << "forder_FIO"
                                                   << "Iv" << false;
        QTest::newRow("exact among prefixes") << "forder_FIO"
                                              << "forder_FIO"
                                              << "Иванов" << true;
        QTest::newRow("empty value") << "forder_sign"
                                     << "forder_FIO"
                                     << "" << true;
        QTest::newRow("no match") << QString() << "forder_FIO"
                                  << "Яковлев" << false;
        QTest::newRow("row never fetched") << QString() << "forder_sign"
                                           << "№ 4000" << true;
        QTest::newRow("other column than sorted") << "forder_comment"
                                                  << "forder_sign"
                                                  << "№ 77" << false;
        QTest::newRow("number cell") << "forder_price"
                                     << "forder_price"
                                     << "12" << true;
        QTest::newRow("real cell") << QString() << "forder_price"
                                   << "7.5" << true;
        QTest::newRow("id, exact") << "forder_FIO"
                                   << "id" << QString::number(kOrders - 5) << true;
        QTest::newRow("id, prefix") << "forder_comment"
                                    << "id"
                                    << "99" << false;
        QTest::newRow("id, not there") << QString() << "id" << QString::number(kOrders + 1) << true;
        QTest::newRow("empty text") << "forder_FIO"
                                    << "forder_sign"
                                    << "" << false;
    }
    void searchFindsWhatTheWholeListFinds()
    {
        QFETCH(QString, sortField);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, exact);
        Pair lists(m_db, QStringLiteral("select * from torder"));
        lists.keyed.open();
        lists.whole.open();
        if (!sortField.isEmpty())
            lists.sortBy(sortField);
        lists.keyed.last();
        lists.whole.last();
        const List::Match match = exact ? List::Match::Exact : List::Match::Prefix;
        const bool found = lists.whole.locate(field, text, match);
        QCOMPARE(lists.keyed.locate(field, text, match), found);
        QCOMPARE(lists.keyed.row(), lists.whole.row());
        QCOMPARE(lists.keyed.text(QStringLiteral("id")), lists.whole.text(QStringLiteral("id")));
        QCOMPARE(lists.keyed.text(field), lists.whole.text(field));
        // The next character searches the kept column again.
        QCOMPARE(lists.keyed.locate(field, text + QStringLiteral("1"), match),
                 lists.whole.locate(field, text + QStringLiteral("1"), match));
        QCOMPARE(lists.keyed.row(), lists.whole.row());
    }

    // Another program changes the file while the list is open: the list keeps
    // its records and their count until it is reopened; a record that is gone
    // reads as empty, a changed one as it is now, and a search finds each value
    // in its own record.
    void changedUnderAnOpenList()
    {
        QSqlDatabase connection = m_db.connection();
        QVERIFY(connection.transaction());
        List keyed(m_db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder order by forder_FIO asc"));
        keyed.setFetchByKey(QStringLiteral("id"));
        keyed.open();
        const int count = keyed.recordCount();
        QVERIFY(keyed.locate(QStringLiteral("forder_sign"), QStringLiteral("№ 10"), List::Match::Exact));
        const int gone = keyed.row();
        QVERIFY(keyed.locate(QStringLiteral("forder_sign"), QStringLiteral("№ 3000"), List::Match::Exact));
        const int renamed = keyed.row();
        QSqlQuery query(connection);
        QVERIFY(query.exec(QStringLiteral("delete from torder where forder_sign = '№ 10'")));
        QVERIFY(
            query.exec(QStringLiteral("update torder set forder_sign = 'новый', forder_FIO = 'Яковлев' "
                                      "where forder_sign = '№ 3000'")));
        QVERIFY(query.exec(kInsert.left(kInsert.indexOf(QStringLiteral(" values")))
                           + QStringLiteral(" values ('Аксенов', null, 'лишний', '', '')")));
        // The name column is read now, after the changes.
        QVERIFY(keyed.locate(QStringLiteral("forder_FIO"), QStringLiteral("Яковлев"), List::Match::Exact));
        QCOMPARE(keyed.row(), renamed);
        QCOMPARE(keyed.recordCount(), count);
        QCOMPARE(keyed.text(gone, QStringLiteral("forder_sign")), QString());
        QCOMPARE(keyed.text(gone, QStringLiteral("id")), QString::number(11));
        QCOMPARE(keyed.text(renamed, QStringLiteral("forder_sign")), QStringLiteral("новый"));
        QVERIFY(!keyed.locate(QStringLiteral("forder_FIO"), QStringLiteral("Аксенов"), List::Match::Exact));
        keyed.reopen();
        QCOMPARE(keyed.recordCount(), count);
        QVERIFY(keyed.locate(QStringLiteral("forder_FIO"), QStringLiteral("Аксенов"), List::Match::Exact));
        QCOMPARE(keyed.text(QStringLiteral("forder_sign")), QStringLiteral("лишний"));
        QVERIFY(connection.rollback());
    }

    // A statement without the key field, or whose key is no whole number, is held whole.
    void heldWholeWithoutWholeNumberKeys_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("no key field") << QStringLiteral("select forder_FIO from torder");
        QTest::newRow("key is text") << QStringLiteral("select forder_sign as id, forder_FIO from torder");
    }
    void heldWholeWithoutWholeNumberKeys()
    {
        QFETCH(QString, statement);
        Pair lists(m_db, statement);
        lists.keyed.open();
        lists.whole.open();
        QVERIFY(!lists.keyed.model()->heldByKeys());
        QVERIFY(sameRecords(lists.keyed, lists.whole, {0, kOrders - 1}));
    }

    // The connection goes while the list is open: the grid shows empty cells, a
    // command that reads the record learns of the failure.
    void failedFetchIsReported()
    {
        Database db;
        db.open(m_file);
        List keyed(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
        keyed.setFetchByKey(QStringLiteral("id"));
        keyed.open();
        keyed.last();
        const QString fio = keyed.text(QStringLiteral("forder_FIO"));
        QVERIFY(!fio.isEmpty());
        db.close();
        QCOMPARE(keyed.model()->data(keyed.model()->index(0, 1)).toString(), QString());
        QVERIFY_THROWS_EXCEPTION(DbError, keyed.text(0, QStringLiteral("forder_FIO")));
        QCOMPARE(keyed.text(QStringLiteral("id")), QString::number(kOrders));
        keyed.close();
    }
};

QTEST_GUILESS_MAIN(TestKeyedList)
#include "tst_keyedlist.moc"
