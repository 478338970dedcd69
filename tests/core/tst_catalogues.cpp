/*
 * Qt Test cases for editing the catalogues: adding, updating and deleting materials, paints and
 * product types, the products' comma-separated filter lists of ids, and single-cell edits. init
 * gives each test function a newly created, numbered database file in one shared temporary
 * directory and points the shared StatementRunner at it. cleanup detaches the runner before
 * destroying the Database. The helpers read a record's columns back by id, count a table's rows,
 * and add a product whose two filter lists are then set directly by an update statement.
 */
#include "catalogues/catalogues.h"
#include "db/database.h"
#include "db/statementrunner.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Column lists in the order stored() returns values. Expected lists in the tests follow this
// order.
const QStringList kMaterialColumns = {"fmaterial_name",     "fmaterial_sign",    "fmaterial_price_n",
                                      "fmaterial_price_m2", "fmaterial_price_m", "fmaterial_comment"};
const QStringList kPaintColumns = {"fpaint_name",     "fpaint_sign",    "fpaint_price_n",
                                   "fpaint_price_m2", "fpaint_price_m", "fpaint_comment"};
const QStringList kProductColumns = {
    "fproduct_name",    "fproduct_sign",     "fproduct_type_price_mat", "fproduct_type_price_paint",
    "fproduct_comment", "fproduct_fltr_mat", "fproduct_fltr_paint"};

}  // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT
private:
    // Kept for the whole test object, so every numbered database file of the run lives in the same
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    // One runner is reused across tests; init and cleanup rebind it with setConnection.
    StatementRunner m_runner;
    // Counter that gives each init a distinct file name, so no test sees rows left by another.
    int m_file = 0;

    // The record's columns as stored; NULL reads as "<null>".
    QStringList stored(const QString &table, const QStringList &columns, qint64 id) const
    {
        // Returns an empty list when the id has no row, which the delete test relies on. Column
        // and table names are joined into the statement text, while the id is bound.
        QSqlQuery query(m_db->connection());
        query.prepare(QStringLiteral("select ") + columns.join(',') + QStringLiteral(" from ") + table
                      + QStringLiteral(" where id=?"));
        query.addBindValue(id);
        if (!query.exec() || !query.next())
            return {};
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        return values;
    }
    // Returns -1 when the count query fails, for example for a table that does not exist.
    int count(const QString &table) const
    {
        QSqlQuery query(m_db->connection());
        if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }
    qint64 addSampleProduct(const QString &materialFilter, const QString &paintFilter)
    {
        // addProduct takes five fields and leaves the filter lists unset. The update then writes
        // them; its result is not checked here.
        const qint64 id = addProduct(m_runner, {"Ступень", "СТ-1", "за кв.м", "Полностью.", "прямая"});
        QSqlQuery query(m_db->connection());
        query.prepare("update ttype_products set fproduct_fltr_mat=?, fproduct_fltr_paint=? where id=?");
        query.addBindValue(materialFilter);
        query.addBindValue(paintFilter);
        query.addBindValue(id);
        query.exec();
        return id;
    }

private slots:
    void init()
    {
        // A fresh Database object per test function, opened on a new file below.
        m_db = std::make_unique<Database>();
        // The counter is raised before use, so the first test gets catalogues_1.db, the next
        // catalogues_2.db, and so on.
        const QString path = m_dir.filePath(QStringLiteral("catalogues_%1.db").arg(++m_file));
        Database::createFile(path);
        m_db->open(path);
        m_runner.setConnection(m_db->connection());
    }
    void cleanup()
    {
        // The runner is given an empty connection before the Database is destroyed, the reverse of
        // the order init sets them up.
        m_runner.setConnection({});
        m_db.reset();
    }

    // Names with quotes, statement endings and comment dashes. Each must be stored as exactly this
    // text, with only the padding removed.
    void addStoresTrimmedTextsExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "Дуб 'Натур'";
        QTest::newRow("double quote") << "Лак \"Экстра\" O'Neil";
        QTest::newRow("statement end and comment") << "x'); delete from ttype_paints; --";
        QTest::newRow("dashes") << "Бук -- 40 мм";
    }
    void addStoresTrimmedTextsExactly()
    {
        QFETCH(QString, name);
        // Two spaces in front, and a space and a tab behind, so the test sees whether trimming
        // happened.
        const QString padded = "  " + name + " \t";
        // Every field is trimmed: " 12,5" becomes "12,5", and a lone tab becomes an empty string
        // rather than NULL.
        const qint64 material = addMaterial(m_runner, {padded, " ФК ", " 12,5", "650 ", "\t", " Берёза "});
        QCOMPARE(stored("ttype_materials", kMaterialColumns, material),
                 QStringList({name, "ФК", "12,5", "650", "", "Берёза"}));
        const qint64 paint = addPaint(m_runner, {padded, " ЛК ", " 1 200,50 ", "", " 80", " мат"});
        QCOMPARE(stored("ttype_paints", kPaintColumns, paint), QStringList({name, "ЛК", "1 200,50", "", "80", "мат"}));
        const qint64 product = addProduct(m_runner, {padded, " СТ ", " за шт.", " Верх.", " коммент "});
        // A new product type has no filter lists.
        QCOMPARE(stored("ttype_products", kProductColumns, product),
                 QStringList({name, "СТ", "за шт.", "Верх.", "коммент", "<null>", "<null>"}));
        // One paint row shows the name containing "delete from ttype_paints" was stored as text
        // and not run.
        QCOMPARE(count("ttype_paints"), 1);
    }

    // Adding the same name twice must give two rows; add does no duplicate check.
    void addNeverChecksDuplicates()
    {
        addMaterial(m_runner, {"Дуб", "", "0", "0", "0", ""});
        addMaterial(m_runner, {"Дуб", "", "0", "0", "0", ""});
        QCOMPARE(count("ttype_materials"), 2);
    }

    void pricedItemUpdateWritesNonBlankFieldsAsTyped_data()
    {
        QTest::addColumn<bool>("materials");
        QTest::newRow("materials") << true;
        QTest::newRow("paints") << false;
    }
    // For both priced catalogues, an update skips blank fields and stores the rest exactly as
    // typed. From start, the blank name keeps "Дуб", " Д'2 " and " 12,5" are stored with their
    // spaces, the empty price keeps "20", "0" replaces "30", and the tab-only comment keeps
    // "старый".
    void pricedItemUpdateWritesNonBlankFieldsAsTyped()
    {
        QFETCH(bool, materials);
        const PricedItemFields start{"Дуб", "Д-1", "10", "20", "30", "старый"};
        const qint64 id = materials ? addMaterial(m_runner, start) : addPaint(m_runner, start);
        // Blank fields leave their columns; the others are stored untrimmed, quotes and all.
        const PricedItemFields typed{"  ", " Д'2 ", " 12,5", "", "0", "\t"};
        const RecordUpdate update = materials ? materialUpdate(id, typed) : paintUpdate(id, typed);
        QVERIFY(!update.isEmpty());
        update.run(m_runner);
        const QStringList expected{"Дуб", " Д'2 ", " 12,5", "20", "0", "старый"};
        QCOMPARE(
            stored(materials ? "ttype_materials" : "ttype_paints", materials ? kMaterialColumns : kPaintColumns, id),
            expected);
    }

    // An update whose fields are all blank, including default-constructed fields, has nothing to
    // write and reports isEmpty.
    void updateOfBlankFieldsIsEmpty()
    {
        QVERIFY(materialUpdate(1, {" ", "", "\t", "", "", " "}).isEmpty());
        QVERIFY(paintUpdate(1, {}).isEmpty());
        QVERIFY(productUpdate(1, {" ", "", " ", "", "\n"}).isEmpty());
        // A price still reading "0" is not blank.
        QVERIFY(!materialUpdate(1, {"", "", "0", "", "", ""}).isEmpty());
    }

    // Unlike priced items, product updates trim the texts they write. Blank fields and the filter
    // lists stay as stored, and the other product is not touched.
    void productUpdateStoresTrimmedTexts()
    {
        const qint64 id = addSampleProduct("1,2", "3");
        const qint64 other = addProduct(m_runner, {"Поручень", "ПР-1", "за пог.м", "Верх.", ""});
        productUpdate(id, {" Ступень 'Люкс' ", "", "", " Погонные метры.", " новая "}).run(m_runner);
        QCOMPARE(stored("ttype_products", kProductColumns, id),
                 QStringList({"Ступень 'Люкс'", "СТ-1", "за кв.м", "Погонные метры.", "новая", "1,2", "3"}));
        QCOMPARE(stored("ttype_products", kProductColumns, other).first(), QStringLiteral("Поручень"));
    }

    // Deleting by catalogue and id must remove that one row in each table and leave its neighbour.
    void deleteRemovesOnlyThatRecord()
    {
        const qint64 material = addMaterial(m_runner, {"А", "", "", "", "", ""});
        addMaterial(m_runner, {"Б", "", "", "", "", ""});
        const qint64 paint = addPaint(m_runner, {"В", "", "", "", "", ""});
        addPaint(m_runner, {"Г", "", "", "", "", ""});
        const qint64 product = addSampleProduct("", "");
        addSampleProduct("", "");
        deleteCatalogueRecord(m_runner, Catalogue::Materials, material);
        deleteCatalogueRecord(m_runner, Catalogue::Paints, paint);
        deleteCatalogueRecord(m_runner, Catalogue::Products, product);
        QCOMPARE(count("ttype_materials"), 1);
        QCOMPARE(count("ttype_paints"), 1);
        QCOMPARE(count("ttype_products"), 1);
        QVERIFY(stored("ttype_materials", {"fmaterial_name"}, material).isEmpty());
        // product + 1 is the second sample product, given consecutive ids. Its filter list is
        // still the empty string addSampleProduct set.
        QCOMPARE(stored("ttype_products", {"fproduct_fltr_mat"}, product + 1), QStringList({""}));
    }

    // A blank or empty list becomes just the id. A repeated id is appended again, not merged.
    // Blanks at the ends are trimmed: " 3,7 " with 31 gives "3,7,31".
    void appendedFilterList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << qint64(5) << "5";
        QTest::newRow("cleared to a blank") << " " << qint64(5) << "5";
        QTest::newRow("one id") << "12" << qint64(5) << "12,5";
        QTest::newRow("same id again") << "12" << qint64(12) << "12,12";
        QTest::newRow("blanks at the ends") << " 3,7 " << qint64(31) << "3,7,31";
    }
    void appendedFilterList()
    {
        QFETCH(QString, list);
        QFETCH(qint64, id);
        QFETCH(QString, result);
        // The :: prefix calls the free function, which this slot's own name would otherwise hide.
        QCOMPARE(::appendedFilterList(list, id), result);
    }

    void filterListAppendClearAppend_data()
    {
        QTest::addColumn<bool>("materials");
        QTest::newRow("materials") << true;
        QTest::newRow("paints") << false;
    }
    // Appending to "12" gives "12,7". Clearing stores a single space rather than empty text or
    // NULL. Appending to that blank starts a fresh list, "9", and the product's other list keeps
    // its value.
    void filterListAppendClearAppend()
    {
        QFETCH(bool, materials);
        const FilterKind kind = materials ? FilterKind::Materials : FilterKind::Paints;
        const qint64 id = addSampleProduct("12", "4");
        const qint64 other = addSampleProduct("1", "1");
        const QString column = materials ? "fproduct_fltr_mat" : "fproduct_fltr_paint";
        const QString start = materials ? "12" : "4";

        appendToFilterList(m_runner, kind, id, start, 7);
        QCOMPARE(stored("ttype_products", {column}, id), QStringList({start + ",7"}));
        clearFilterList(m_runner, kind, id);
        QCOMPARE(stored("ttype_products", {column}, id), QStringList({" "}));
        appendToFilterList(m_runner, kind, id, " ", 9);
        QCOMPARE(stored("ttype_products", {column}, id), QStringList({"9"}));
        // The other list and the other product are untouched.
        QCOMPARE(stored("ttype_products", {materials ? "fproduct_fltr_paint" : "fproduct_fltr_mat"}, id),
                 QStringList({materials ? "4" : "12"}));
        QCOMPARE(stored("ttype_products", {"fproduct_fltr_mat", "fproduct_fltr_paint"}, other),
                 QStringList({"1", "1"}));
    }

    // A filter list is accepted when it is empty, blank, or integers separated by commas with
    // blanks allowed after them. The id column, a column of another table and a field name holding
    // statement text are refused, while a column name in other letter case is accepted.
    void cellEdit_data()
    {
        QTest::addColumn<int>("catalogue");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const int products = int(Catalogue::Products);
        const int materials = int(Catalogue::Materials);
        QTest::newRow("product name with quotes") << products << "fproduct_name"
                                                  << "Ступень 'А'; --" << true;
        QTest::newRow("filter list") << products << "fproduct_fltr_mat"
                                     << "3,7,12" << true;
        QTest::newRow("filter list with blanks") << products << "fproduct_fltr_paint"
                                                 << "3, 7" << true;
        QTest::newRow("filter list emptied") << products << "fproduct_fltr_paint"
                                             << "" << true;
        QTest::newRow("filter list blank") << products << "fproduct_fltr_mat"
                                           << " " << true;
        QTest::newRow("filter letter") << products << "fproduct_fltr_mat"
                                       << "3,x" << false;
        QTest::newRow("filter empty element") << products << "fproduct_fltr_mat"
                                              << "3,,7" << false;
        QTest::newRow("filter trailing comma") << products << "fproduct_fltr_paint"
                                               << "3," << false;
        QTest::newRow("filter decimal") << products << "fproduct_fltr_paint"
                                        << "1.5" << false;
        QTest::newRow("filter with statement") << products << "fproduct_fltr_mat"
                                               << "1) or (1=1" << false;
        QTest::newRow("product id") << products << "id"
                                    << "99" << false;
        QTest::newRow("field not of the table") << products << "fmaterial_name"
                                                << "x" << false;
        QTest::newRow("field with statement") << products << "fproduct_name=1, fproduct_sign"
                                              << "x" << false;
        QTest::newRow("material price") << materials << "fmaterial_price_m2"
                                        << "1 250,00" << true;
        QTest::newRow("material field in other case") << materials << "FMATERIAL_SIGN"
                                                      << "ФК" << true;
        QTest::newRow("material id") << materials << "id"
                                     << "7" << false;
    }
    // A refused edit must throw CellEditError with a message and leave the row as it was. An
    // accepted one must store the text as given, and the second record must stay unchanged in
    // either case.
    void cellEdit()
    {
        QFETCH(int, catalogue);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const bool products = Catalogue(catalogue) == Catalogue::Products;
        const QString table = products ? "ttype_products" : "ttype_materials";
        const QStringList columns = products ? kProductColumns : kMaterialColumns;
        // Both records are created with the same contents, so before also serves as the expected
        // state of the other record.
        const qint64 id = products ? addSampleProduct("1,2", "3") : addMaterial(m_runner, {"Дуб", "", "", "", "", ""});
        const qint64 other =
            products ? addSampleProduct("1,2", "3") : addMaterial(m_runner, {"Дуб", "", "", "", "", ""});
        const QStringList before = stored(table, columns, id);

        bool refused = false;
        try {
            updateCatalogueCell(m_runner, Catalogue(catalogue), id, field, text);
        } catch (const CellEditError &error) {
            refused = true;
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(refused, !accepted);
        if (accepted)
            QCOMPARE(stored(table, {field}, id), QStringList({text}));
        else
            QCOMPARE(stored(table, columns, id), before);
        QCOMPARE(stored(table, columns, other), before);
        // The edited record must still exist after either outcome.
        QVERIFY(!stored(table, columns, id).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
