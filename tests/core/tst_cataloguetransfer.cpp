/*
 * Qt Test cases for moving catalogues to and from CSV and XLSX files. Export goes through
 * exportCatalogue or catalogueToCsv. Import takes three steps, called in this order:
 * readCatalogueFile turns a file into SheetRow lists, planImport compares them with the database
 * and judges each row as New, Changed, Unchanged or Error, and applyImport writes a plan. Most
 * cases build a CatalogueDb, write the input into a temporary directory, and check the plan's
 * rows, an error message's text, or what the tables hold afterwards. The progress cases pass a
 * Progress callback that records each report, or returns false to stop, which must raise
 * WorkCancelled.
 */
#include "catalogues/cataloguetransfer.h"
#include "db/dberror.h"
#include "db/demodata.h"
#include "testsupport/cataloguedb.h"
#include "testsupport/files.h"
#include "testsupport/workbook.h"

#include <QFile>
#include <algorithm>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Put in front of CSV content where the input must begin the way exported files do; csvForm
// expects exports to start with it.
const QByteArray kBom = "\xEF\xBB\xBF";
// Header line of the materials CSV form: the ID title, then the six column titles, separated by
// semicolons and ended by CRLF.
const QByteArray kMaterialTitles = "ID;Наименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\r\n";

// The file only has to exist while readCatalogueFile runs. The directory is removed when this
// function returns, after planImport has finished.
ImportPlan planFromCsv(const CatalogueDb &db, Catalogue catalogue, const QByteArray &csv)
{
    QTemporaryDir dir;
    return planImport(db.connection(), catalogue, readCatalogueFile(writeFile(dir, "in.csv", csv)));
}

// Returns -1 when the count query gives no row.
int count(const CatalogueDb &db, const QString &table)
{
    QSqlQuery query(db.connection());
    query.exec(QStringLiteral("select count(*) from ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

// Returns the six columns of the row with exactly this name, including fmaterial_thick, which the
// file form does not carry. Returns an empty list when no row matches.
QStringList storedMaterial(const CatalogueDb &db, const QString &name)
{
    QSqlQuery query(db.connection());
    query.prepare(
        QStringLiteral("select fmaterial_sign, fmaterial_price_n, fmaterial_price_m2, fmaterial_price_m, "
                       "fmaterial_comment, fmaterial_thick from ttype_materials where fmaterial_name=?"));
    query.addBindValue(name);
    QStringList values;
    if (query.exec() && query.next()) {
        // The list's order is the select order, which the expected lists in
        // importWritesNewRowsAndChangedColumnsOnly follow.
        for (int i = 0; i < 6; ++i)
            values.append(query.value(i).toString());
    }
    return values;
}

// The demo catalogues plus records whose texts test the file forms: separators,
// quotes and line breaks in texts, blanks and group separators in prices, a
// cleared filter list.
void fillCatalogues(const CatalogueDb &db)
{
    loadDemoData(db.connection());
    db.runner().exec(QStringLiteral("insert into ttype_materials (fmaterial_name, fmaterial_sign, fmaterial_price_n, "
                                    "fmaterial_price_m2, fmaterial_price_m, fmaterial_comment) values (?,?,?,?,?,?)"),
                     {QStringLiteral("Щит \"Граб\"; 40 мм"), QStringLiteral("ГЩ;40"), QStringLiteral("1,234"),
                      QStringLiteral("12\u00a0345,50"), QStringLiteral(" 7,5"), QStringLiteral("две\r\nстроки")});
    // The products row gives a material list that is a single blank, the cleared form, and a paint
    // list with a blank after the comma.
    db.runner().exec(QStringLiteral("insert into ttype_products (fproduct_name, fproduct_fltr_mat, "
                                    "fproduct_fltr_paint) values (?,?,?)"),
                     {QStringLiteral("Ступень без фильтра"), QStringLiteral(" "), QStringLiteral("3, 7")});
}

}  // namespace

class TestCatalogueTransfer : public QObject
{
    Q_OBJECT

private slots:
    void exportThenImportReportsNoChange_data();
    void exportThenImportReportsNoChange();
    void csvForm();
    void xlsxKeepsPricesAsNumbersAndListsAsText();
    void readsWorkbookWrittenElsewhere();
    void judgesEachRow_data();
    void judgesEachRow();
    void rejectsFilesThatAreNotCatalogues_data();
    void rejectsFilesThatAreNotCatalogues();
    void malformedWorkbookIsRefusedNamingTheCell_data();
    void malformedWorkbookIsRefusedNamingTheCell();
    void cellsFarRightStayOneField();
    void nulInANameIsRefused();
    void pipeIsRefused();
    void importWritesNewRowsAndChangedColumnsOnly();
    void failedImportLeavesNothing();
    void planWithErrorsIsRefused();
    void longImportReportsProgressAndStopsWritingNothing();
    void longWorkbookReportsProgressAsItsRowsAreRead();
};

// Each catalogue crossed with both file forms gives six rows; the suffix picks the form.
void TestCatalogueTransfer::exportThenImportReportsNoChange_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<QString>("file");
    for (const QString &file : {QStringLiteral("out.csv"), QStringLiteral("out.xlsx")}) {
        QTest::addRow("materials %s", qPrintable(file)) << Catalogue::Materials << file;
        QTest::addRow("paints %s", qPrintable(file)) << Catalogue::Paints << file;
        QTest::addRow("products %s", qPrintable(file)) << Catalogue::Products << file;
    }
}

// Exporting and then importing into the same database must judge every record Unchanged. The
// records > 5 check keeps the round trip from passing on an almost empty catalogue. The directory
// must hold only the exported file, with no temporaries left.
void TestCatalogueTransfer::exportThenImportReportsNoChange()
{
    QFETCH(Catalogue, catalogue);
    QFETCH(QString, file);
    CatalogueDb db;
    fillCatalogues(db);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    exportCatalogue(db.connection(), catalogue, path);

    const ImportPlan plan = planImport(db.connection(), catalogue, readCatalogueFile(path));
    const int records = int(catalogueRecords(db.connection(), catalogue).size());
    QVERIFY(records > 5);
    QCOMPARE(plan.rows.size(), records);
    // On failure the whole plan's text is printed, showing which rows differed.
    QVERIFY2(plan.count(ImportRow::Status::Unchanged) == records, qPrintable(importPlanText(plan)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

// A field holding quotes or a semicolon is quoted, with each inner quote doubled. The line break
// inside the comment stays LF inside quotes, while the record ends with CRLF. Empty fields stay
// empty, and the non-breaking space in the price is written as it is.
void TestCatalogueTransfer::csvForm()
{
    const QByteArray csv =
        catalogueToCsv(Catalogue::Materials, {{"7", "Щит \"Граб\"; 40", "", "1\u00a0200,50", "", "", "две\nстроки"}});
    QCOMPARE(csv, kBom + kMaterialTitles + "7;\"Щит \"\"Граб\"\"; 40\";;1\u00a0200,50;;;\"две\nстроки\"\r\n");
}

void TestCatalogueTransfer::xlsxKeepsPricesAsNumbersAndListsAsText()
{
    CatalogueDb db;
    fillCatalogues(db);
    QTemporaryDir dir;
    const QString materials = dir.filePath("m.xlsx");
    const QString products = dir.filePath("p.xlsx");
    exportCatalogue(db.connection(), Catalogue::Materials, materials);
    exportCatalogue(db.connection(), Catalogue::Products, products);

    // Read back as a sheet computes with them: a price is the number the pricing
    // reads (blanks gone, cut to two decimals), a filter list stays its text.
    const QList<SheetRow> rows = readXlsx(materials);
    QCOMPARE(rows.first().cells.value(1), "Наименование");
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                  [](const SheetRow &r) { return r.cells.value(1).startsWith("Щит \"Граб\""); });
    QVERIFY(row != rows.cend());
    // mid(2) skips the ID and the name. The sign "ГЩ;40" stays text, "1,234" is cut to "1,23", "12
    // 345,50" with its group separator reads "12345,5", " 7,5" loses its blank, and the comment
    // keeps its CRLF.
    QCOMPARE(row->cells.mid(2), (QStringList{"ГЩ;40", "1,23", "12345,5", "7,5", "две\r\nстроки"}));

    const QList<SheetRow> productRows = readXlsx(products);
    // Row 1 is the first record after the titles, and cell 5 holds a filter list; it must come
    // back as its text, not as a number.
    QCOMPARE(productRows.at(1).cells.value(5), "13,14,15");  // Балясина, first by name
}

void TestCatalogueTransfer::readsWorkbookWrittenElsewhere()
{
    // The first sheet found through the workbook's relations; shared, rich, inline
    // and formula strings; numbers in any form; cells without references.
    const QList<SheetRow> rows = readXlsx(QStringLiteral(C_TAMRIK_FIXTURES "/catalogue-written-elsewhere.xlsx"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).cells,
             (QStringList{"Наименование", "Обозн.", "Расцен. шт.", "Расцен.кв.м", "Расцен. п.м.", "Примеч."}));
    // The row number is the one the sheet gives, 3 here, and the plan's fileRow below carries the
    // same number.
    QCOMPARE(rows.at(1).number, 3);
    QCOMPARE(rows.at(1).cells, (QStringList{"Фанера 18 мм", "1525", "", "700,5", "0,15", "1"}));
    // A row with fewer cells gives a shorter list; its missing trailing cells are not added as
    // empty strings.
    QCOMPARE(rows.at(2).cells, (QStringList{"Без ссылок", "7", "0,3"}));

    CatalogueDb db;
    // One stored material with the file's first name but other prices: that row must be Changed.
    // The second name is not stored, so that row must be New, and the title row gives no plan row.
    db.addMaterial("Фанера 18 мм", "", "650", "");
    const ImportPlan plan = planImport(db.connection(), Catalogue::Materials, rows);
    QCOMPARE(plan.rows.size(), 2);
    QCOMPARE(plan.rows.at(0).status, ImportRow::Status::Changed);
    QCOMPARE(plan.rows.at(0).fileRow, 3);
    QCOMPARE(plan.rows.at(1).status, ImportRow::Status::New);
}

void TestCatalogueTransfer::judgesEachRow_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<ImportRow::Status>("status");
    // For New rows this holds the values as stored; for Changed rows the column title, the old
    // text and the new text.
    QTest::addColumn<QStringList>("values");  // as stored, without the id; for an error its column and reason

    using S = ImportRow::Status;
    const Catalogue m = Catalogue::Materials;
    const Catalogue p = Catalogue::Products;
    // Trace: the sign "  Н-1 " is trimmed, "12.5" becomes "12,5", "1 200,50" loses its blank to
    // "1200,50", and the blank bytes around "3" are dropped.
    QTest::newRow("new material, prices cleaned")
        << m
        << QByteArray(
               ";Новый;  Н-1 ;12.5;1 200,50;\xC2\xA0"
               "3 ;примечание")
        << S::New << QStringList{"Новый", "Н-1", "12,5", "1200,50", "3", "примечание"};
    // Prices are compared as numbers, not texts: "650,00" equals the stored "650", and "0.0"
    // equals "0".
    QTest::newRow("same prices written otherwise")
        << m << QByteArray(";Фанера 18 мм;ФК;;650,00;0.0;Берёза") << S::Unchanged << QStringList{};
    QTest::newRow("one price changed") << m << QByteArray(";Фанера 18 мм;ФК;;700;0;Берёза") << S::Changed
                                       << QStringList{"Расцен.кв.м", "650", "700"};
    // The ID column is ignored; rows are matched to records by name.
    QTest::newRow("an id in the file is not read")
        << m << QByteArray("999;Фанера 18 мм;ФК;;650;0;Берёза") << S::Unchanged << QStringList{};
    QTest::newRow("price not a number") << m << QByteArray(";Фанера 40 мм;;12р.;;;") << S::Error
                                        << QStringList{"Расцен. шт.", "«12р.» в столбце «Расцен. шт.» не число"};
    // A price with both a point and a comma is refused rather than guessing which is the decimal
    // mark.
    QTest::newRow("a point and a comma") << m << QByteArray(";Фанера 40 мм;;\"1.200,50\";;;") << S::Error
                                         << QStringList{"Расцен. шт.", "«1.200,50» в столбце «Расцен. шт.» не число"};
    QTest::newRow("no name") << m << QByteArray(";  ;ФК;1;;;") << S::Error
                             << QStringList{"Наименование", "нет наименования"};
    // The error belongs to no column, so errorColumn is negative and the expected title is empty.
    QTest::newRow("more fields than titles") << m << QByteArray(";Фанера 40 мм;;;;;;лишнее") << S::Error
                                             << QStringList{"", "в строке больше полей, чем столбцов в заголовке"};
    // Ids 2 and 3 are stored as 'Дуб' and 'Дуб ' with a trailing blank. Both must match the file's
    // name, so the row cannot pick which one to change.
    QTest::newRow("name twice in the catalogue")
        << m << QByteArray(";Дуб;;;;;") << S::Error
        << QStringList{"Наименование",
                       "в справочнике несколько записей «Дуб» (ID 2, 3): по наименованию не "
                       "выбрать, какую изменить"};
    QTest::newRow("filter lists read and tidied") << p << QByteArray(";Косоур;;за пог.м;Верх.; 5, 6 ,7;;") << S::New
                                                  << QStringList{"Косоур", "", "за пог.м", "Верх.", "5,6,7", "", ""};
    // The stored single-blank list and the file's empty field must count as the same value.
    QTest::newRow("cleared filter list is the same as an empty one")
        << p << QByteArray(";Ступень;;;;;;") << S::Unchanged << QStringList{};
    QTest::newRow("filter list not numbers")
        << p << QByteArray(";Ступень;;;;3 7;;") << S::Error
        << QStringList{"Фильтр мат.",
                       "«3 7» в столбце «Фильтр мат.» не список номеров через запятую (например 3,7,12)"};
}

// Builds a file of the catalogue's titles and one data row, judges it against a fixed set of
// stored records, and checks the row's status and details.
void TestCatalogueTransfer::judgesEachRow()
{
    QFETCH(Catalogue, catalogue);
    QFETCH(QByteArray, row);
    QFETCH(ImportRow::Status, status);
    QFETCH(QStringList, values);

    CatalogueDb db;
    // Fixed ids let the duplicate-name message name them; the second and third rows differ only by
    // a trailing blank.
    db.runner().exec(
        QStringLiteral("insert into ttype_materials (id, fmaterial_name, fmaterial_sign, "
                       "fmaterial_price_n, fmaterial_price_m2, fmaterial_price_m, fmaterial_comment) "
                       "values (1, 'Фанера 18 мм', 'ФК', '', '650', '0', 'Берёза'), "
                       "(2, 'Дуб', '', '', '', '', ''), (3, 'Дуб ', '', '', '', '', '')"));
    db.runner().exec(
        QStringLiteral("insert into ttype_products (id, fproduct_name, fproduct_fltr_mat, "
                       "fproduct_fltr_paint) values (1, 'Ступень', ' ', '')"));
    // The header is built from catalogueColumns, so the data row's fields line up with the titles
    // in that order.
    QByteArray titles;
    for (const CatalogueColumn &column : catalogueColumns(catalogue))
        titles += column.title.toUtf8() + ';';
    titles.chop(1);

    const ImportPlan plan = planFromCsv(db, catalogue, titles + "\n" + row + "\n");
    QCOMPARE(plan.rows.size(), 1);
    const ImportRow &judged = plan.rows.first();
    // The header is file row 1, so the only data row is row 2.
    QCOMPARE(judged.fileRow, 2);
    QVERIFY2(judged.status == status, qPrintable(importPlanText(plan)));
    const QList<CatalogueColumn> &columns = catalogueColumns(catalogue);
    switch (status) {
    case ImportRow::Status::New:
        // mid(1) drops the id value, which a New row does not have yet.
        QCOMPARE(judged.values.mid(1), values);
        break;
    case ImportRow::Status::Changed:
        QCOMPARE(judged.changes.size(), 1);
        QCOMPARE((QStringList{columns.at(judged.changes.first().column).title, judged.changes.first().before,
                              judged.changes.first().after}),
                 values);
        break;
    case ImportRow::Status::Error:
        QCOMPARE((QStringList{judged.errorColumn < 0 ? QString() : columns.at(judged.errorColumn).title, judged.error}),
                 values);
        // errorRows lists file row numbers, here the only data row.
        QCOMPARE(plan.errorRows(), QList<int>{2});
        break;
    case ImportRow::Status::Unchanged:
        QVERIFY(judged.changes.isEmpty());
        break;
    }
}

// Each row gives a file name, its content, and a part of the message the refusal must contain. The
// suffix decides which reader is tried.
void TestCatalogueTransfer::rejectsFilesThatAreNotCatalogues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");  // a part of the message

    const QByteArray titles = "Наименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\n";
    QTest::newRow("comma separated") << "m.csv" << QByteArray("Наименование,Обозн.,Расцен. шт.\nДуб,,1\n")
                                     << "разделены не точкой с запятой";
    QTest::newRow("a title missing") << "m.csv" << QByteArray("Наименование;Обозн.;Расцен. шт.\nДуб;;1\n")
                                     << "нет столбца «Расцен.кв.м»";
    QTest::newRow("a title of another catalogue") << "m.csv" << QByteArray(titles).replace("Примеч.", "Примечания")
                                                  << "«Примечания» в первой строке файла не из справочника";
    QTest::newRow("a title twice") << "m.csv" << QByteArray(titles).replace("\n", ";Обозн.\n")
                                   << "«Обозн.» повторяется";
    QTest::newRow("empty file") << "m.csv" << QByteArray() << "Файл пуст";
    // A file of only blank lines and empty fields counts as empty, like a file of zero bytes.
    QTest::newRow("blank lines only") << "m.csv" << QByteArray(kBom + ";;\r\n\r\n") << "Файл пуст";
    QTest::newRow("not UTF-8") << "m.csv" << titles + "\xC4\xF3\xE1;;1;;;\n"
                               << "не в кодировке UTF-8";
    QTest::newRow("quote not closed") << "m.csv" << titles + "\"Дуб;;1;;;\n"
                                      << "кавычка поля не закрыта";
    QTest::newRow("xlsx that is not a zip") << "m.xlsx" << titles << "это не zip-архив";
    QTest::newRow("zip without a workbook")
        << "m.xlsx" << QByteArray::fromHex("504b0506000000000000000000000000000000000000") << "в архиве нет книги";
    QTest::newRow("other suffix") << "m.txt" << titles << "можно файл .csv или .xlsx";
}

// Either reading or planning may refuse the file. The test only requires a CatalogueFileError
// whose text contains the expected part.
void TestCatalogueTransfer::rejectsFilesThatAreNotCatalogues()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    CatalogueDb db;
    QTemporaryDir dir;
    try {
        planImport(db.connection(), Catalogue::Materials, readCatalogueFile(writeFile(dir, name, content)));
        QFAIL("the file was taken");
    } catch (const CatalogueFileError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// A workbook that is not what it says is refused whole, naming the sheet, the
// cell and the reason: no row of it is dropped or emptied quietly.
void TestCatalogueTransfer::malformedWorkbookIsRefusedNamingTheCell_data()
{
    // row2 is the sheet's second row, placed after the title row; sharedStrings is the workbook's
    // shared string part.
    QTest::addColumn<QByteArray>("row2");
    QTest::addColumn<QByteArray>("sharedStrings");
    QTest::addColumn<QString>("message");  // after "Книга <file>, лист «Склад», "

    const QByteArray strings = "<sst><si><t>Дуб</t></si></sst>";
    QTest::newRow("shared string that is not there")
        << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"F2\" t=\"s\"><v>999</v></c></row>")
        << strings << "ячейка F2: ссылка на общую строку 999, которой в книге нет";
    QTest::newRow("entity not declared") << QByteArray(
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Д&x;"
        "</t></is></c></row>") << strings << "ячейка B2: ";
}

// The sheet is named "Склад", and the message must start with the book's path and that sheet name,
// then name the cell and its reason.
void TestCatalogueTransfer::malformedWorkbookIsRefusedNamingTheCell()
{
    QFETCH(QByteArray, row2);
    QFETCH(QByteArray, sharedStrings);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir.filePath("m.xlsx"), materialTitleRow() + row2, sharedStrings, "Склад");
    try {
        readCatalogueFile(path);
        QFAIL("the workbook was read");
    } catch (const CatalogueFileError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Книга %1, лист «Склад», ").arg(path) + message),
                 qPrintable(error.message()));
    }
}

// A cell far to the right of the titles is one field too many for its row, and
// costs no more than one field.
void TestCatalogueTransfer::cellsFarRightStayOneField()
{
    QTemporaryDir dir;
    // XFD is a sheet's last column. Row 2 has a value there, and row 3 only an empty cell there.
    const QByteArray row = "<row r=\"2\">" + inlineCell("A2", "Дуб") + inlineCell("XFD2", "лишнее") + "</row>"
                           + "<row r=\"3\">" + inlineCell("A3", "Бук") + "<c r=\"XFD3\"/></row>";
    const QList<SheetRow> rows = readCatalogueFile(writeWorkbook(dir.filePath("m.xlsx"), materialTitleRow() + row));
    QCOMPARE(rows.size(), 3);
    // The far value becomes one field right after the title columns, seven cells in all, rather
    // than thousands of empty ones. Row 3's empty far cell adds nothing.
    QCOMPARE(rows.at(1).cells, QStringList({"Дуб", "", "", "", "", "", "лишнее"}));
    QCOMPARE(rows.at(2).cells, QStringList{"Бук"});
    CatalogueDb db;
    const ImportPlan plan = planImport(db.connection(), Catalogue::Materials, rows);
    // Only file row 2 is an error; row 3 stays a valid new record.
    QCOMPARE(plan.errorRows(), QList<int>{2});
    QCOMPARE(plan.rows.at(0).error, QStringLiteral("в строке больше полей, чем столбцов в заголовке"));
}

// A name no key can type is refused as its row's error, never stored.
void TestCatalogueTransfer::nulInANameIsRefused()
{
    CatalogueDb db;
    const ImportPlan plan =
        planFromCsv(db, Catalogue::Materials, kMaterialTitles + QByteArray(";Ду") + '\0' + QByteArray("б;;1;;;\r\n"));
    QCOMPARE(plan.errorRows(), QList<int>{2});
    QCOMPARE(plan.rows.at(0).error, QStringLiteral("в столбце «Наименование» есть знак с кодом 0 (NUL)"));
    // Applying a plan that holds this error must throw and store nothing.
    QVERIFY_THROWS_EXCEPTION(std::exception, applyImport(db.runner(), plan));
    QCOMPARE(count(db, "ttype_materials"), 0);
}

// A pipe given as the file would keep the reading waiting for ever.
void TestCatalogueTransfer::pipeIsRefused()
{
    QTemporaryDir dir;
    for (const char *name : {"m.csv", "m.xlsx"}) {
        const QString path = dir.filePath(name);
        // mkfifo makes a named pipe under both suffixes. Each must be refused as not being a file
        // instead of being read.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        try {
            readCatalogueFile(path);
            QFAIL("a pipe was read");
        } catch (const CatalogueFileError &error) {
            QVERIFY2(error.message().contains("не является файлом"), qPrintable(error.message()));
        }
    }
}

void TestCatalogueTransfer::importWritesNewRowsAndChangedColumnsOnly()
{
    CatalogueDb db;
    db.runner().exec(
        QStringLiteral("insert into ttype_materials (fmaterial_name, fmaterial_sign, fmaterial_price_n, "
                       "fmaterial_price_m2, fmaterial_price_m, fmaterial_comment, fmaterial_thick) "
                       "values ('Щит бук', 'БЩ', '', '5\u00a0900,00', '1 250,00', 'старый', '40')"));
    // "Щит бук" appears twice in this file, so the later copy is an error; the blank last line
    // adds no row.
    const ImportPlan plan = planFromCsv(db, Catalogue::Materials,
                                        kBom + kMaterialTitles
                                            + ";Щит бук;БЩ;;5900;1250;новый\r\n"
                                              ";Щит дуб;ДЩ;;8\u00a0700,00;;\r\n"
                                              ";Щит ясень;;;7400;;\r\n"
                                              ";Щит бук;;;;;\r\n"
                                              "\r\n");
    QCOMPARE(plan.errorRows(), QList<int>{5});  // the name twice in the file

    // Against the stored row, "5900" equals "5 900,00" and "1250" equals "1 250,00" as numbers,
    // and only the comment differs. The plan is therefore one Changed row and two New ones.
    const ImportPlan good = planFromCsv(db, Catalogue::Materials,
                                        kBom + kMaterialTitles
                                            + ";Щит бук;БЩ;;5900;1250;новый\r\n"
                                              ";Щит дуб;ДЩ;;8\u00a0700,00;;\r\n"
                                              ";Щит ясень;;;7400;;\r\n");
    QCOMPARE(importTotalsText(good), "Новых: 2, измененных: 1, без изменений: 0, с ошибками: 0");
    // applyImport returns the number of rows it wrote: two inserts and one update.
    QCOMPARE(applyImport(db.runner(), good), 3);
    // The prices that read the same keep their stored texts; the column the window
    // does not show is left alone.
    QCOMPARE(storedMaterial(db, "Щит бук"), (QStringList{"БЩ", "", "5\u00a0900,00", "1 250,00", "новый", "40"}));
    // A new row keeps its price text with the blank removed, "8700,00", and has an empty
    // thickness.
    QCOMPARE(storedMaterial(db, "Щит дуб"), (QStringList{"ДЩ", "", "8700,00", "", "", ""}));
    QCOMPARE(count(db, "ttype_materials"), 3);
}

void TestCatalogueTransfer::failedImportLeavesNothing()
{
    CatalogueDb db;
    db.addMaterial("Щит бук", "", "5900", "");
    // One change to the stored record, then 400 new materials, so the plan has 401 rows to write.
    QByteArray csv = kMaterialTitles + ";Щит бук;;;6100;;\r\n";
    for (int i = 1; i <= 400; ++i)
        csv += ";Материал " + QByteArray::number(i) + ";;" + QByteArray::number(i) + ";;;\r\n";
    const ImportPlan plan = planFromCsv(db, Catalogue::Materials, csv);
    QCOMPARE(plan.count(ImportRow::Status::New), 400);

    // The database refuses the 300th row the import writes.
    db.runner().exec(
        QStringLiteral("create trigger refuse before insert on ttype_materials "
                       "when new.fmaterial_name = 'Материал 299' begin select raise(abort, 'отказ'); end"));
    QVERIFY_THROWS_EXCEPTION(DbError, applyImport(db.runner(), plan));
    // One row and the old price show that the change and the 298 inserts before the refused one
    // were all undone.
    QCOMPARE(count(db, "ttype_materials"), 1);
    QCOMPARE(storedMaterial(db, "Щит бук").value(2), "5900");

    // The connection is usable again and the same plan goes through once allowed.
    db.runner().exec(QStringLiteral("drop trigger refuse"));
    // After the trigger is gone, the same plan writes all 401 rows: the stored row's change and
    // 400 inserts.
    QCOMPARE(applyImport(db.runner(), plan), 401);
    QCOMPARE(count(db, "ttype_materials"), 401);
}

// Reading, judging and writing report how far they have come, in order and up to
// their whole; stopped while writing, the import leaves the catalogue as it was.
void TestCatalogueTransfer::longImportReportsProgressAndStopsWritingNothing()
{
    CatalogueDb db;
    db.addMaterial("Щит бук", "", "5900", "");
    QByteArray csv = kMaterialTitles;
    for (int i = 1; i <= 2500; ++i)
        csv += ";Материал " + QByteArray::number(i) + ";;" + QByteArray::number(i) + ";;;\r\n";
    QTemporaryDir dir;
    const QString path = writeFile(dir, "in.csv", csv);

    // Each stage runs with a recording callback: reading the file, judging it against the
    // database, and writing a plan into a separate empty database.
    for (const char *stage : {"reading", "judging", "writing"}) {
        QList<qint64> done;
        qint64 whole = -1;
        const Progress record = [&](qint64 d, qint64 total) {
            done << d;
            whole = total;
            return true;
        };
        if (qstrcmp(stage, "reading") == 0) {
            // 2501 rows: the title row and 2500 data rows.
            QCOMPARE(readCatalogueFile(path, record).size(), 2501);
        } else if (qstrcmp(stage, "judging") == 0) {
            planImport(db.connection(), Catalogue::Materials, readCatalogueFile(path), record);
        } else {
            // A fresh database, so every one of the 2500 rows is written as new.
            CatalogueDb other;
            applyImport(other.runner(), planFromCsv(other, Catalogue::Materials, csv), record);
            QCOMPARE(count(other, "ttype_materials"), 2500);
        }
        // Each stage must report at least three times, in non-decreasing order, ending exactly at
        // its total.
        QVERIFY2(done.size() >= 3, stage);
        QVERIFY2(std::is_sorted(done.cbegin(), done.cend()), stage);
        QCOMPARE(done.last(), whole);
    }

    const ImportPlan plan = planFromCsv(db, Catalogue::Materials, csv);
    int calls = 0;
    QVERIFY_THROWS_EXCEPTION(WorkCancelled,
                             applyImport(db.runner(), plan, [&](qint64, qint64) { return ++calls < 3; }));
    QCOMPARE(calls, 3);
    QCOMPARE(count(db, "ttype_materials"), 1);
    QCOMPARE(applyImport(db.runner(), plan), 2500);
}

// A workbook's sheet is read with the progress reported as its rows go by, not
// only at its start and end, so that "Отмена" can stop the reading itself.
void TestCatalogueTransfer::longWorkbookReportsProgressAsItsRowsAreRead()
{
    CatalogueDb db;
    QSqlDatabase connection = db.connection();
    // One transaction around the 4500 inserts.
    connection.transaction();
    for (int i = 1; i <= 4500; ++i)
        db.addMaterial(QStringLiteral("Материал %1").arg(i), QString::number(i), "", "");
    connection.commit();
    QTemporaryDir dir;
    const QString path = dir.filePath("materials.xlsx");
    exportCatalogue(connection, Catalogue::Materials, path);

    QList<qint64> done;
    qint64 whole = -1;
    QCOMPARE(readCatalogueFile(path,
                               [&](qint64 d, qint64 total) {
                                   done << d;
                                   whole = total;
                                   return true;
                               })
                 .size(),
             4501);
    QVERIFY2(done.size() >= 5, qPrintable(QString::number(done.size())));
    QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
    QCOMPARE(done.last(), whole);
    // Every report between the first and the last must lie strictly between 0 and the whole, so
    // progress is reported while the sheet's rows are being read.
    for (int i = 1; i + 1 < done.size(); ++i)
        QVERIFY2(done.at(i) > 0 && done.at(i) < whole, qPrintable(QString::number(i)));

    int calls = 0;
    // Reading is stopped on the third report and must throw rather than return a partial list.
    QVERIFY_THROWS_EXCEPTION(WorkCancelled, readCatalogueFile(path, [&](qint64, qint64) { return ++calls < 3; }));
    QCOMPARE(calls, 3);
}

void TestCatalogueTransfer::planWithErrorsIsRefused()
{
    CatalogueDb db;
    // The first row is valid and the second has a non-numeric price, so the plan has errors.
    const ImportPlan plan = planFromCsv(db, Catalogue::Materials, kMaterialTitles + ";Дуб;;1;;;\r\n;Бук;;x;;;\r\n");
    QVERIFY(plan.hasErrors());
    // A plan with any error row is refused whole, so even the valid row is not written.
    QVERIFY_THROWS_EXCEPTION(CatalogueFileError, applyImport(db.runner(), plan));
    QCOMPARE(count(db, "ttype_materials"), 0);
}

QTEST_GUILESS_MAIN(TestCatalogueTransfer)
#include "tst_cataloguetransfer.moc"
