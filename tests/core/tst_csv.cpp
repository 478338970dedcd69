/*
 * Checks the project table's conversion to and from CSV. projectToCsv writes the title line and
 * then one semicolon-separated line per row, quoting only the cells that need it. projectFromCsv
 * reads such text back into a TextTable, or throws CsvError when the text is malformed. The
 * malformed inputs are built from kTitleLine and fields(), so each one differs from a good file in
 * a single place. Each error is checked only by the start of its message, which names the line
 * when there is one.
 */
#include "files/csv.h"
#include "pricing/projectcolumns.h"

#include <QTest>

namespace {

const QByteArray kTitleLine =
    "Изделия;Обозн.;Кол.(шт.);Дл.(м);Шир.(м);Тол.(м);Пл.(м2);Ц.(мат.)р.;Ц.(окр.)р.;Материал;мат.обозн.;"
    "мат.тип расц.;мат.расцен. р.;краска;краска обозн.;кр.расценка р.;краска площадь м2;Метод окр.;"
    "кр.стоимость р.\n";

// Builds one line of count bare fields holding 0, 1, 2 and so on. For example, fields(3) is
// "0;1;2\n", and fields(19) is a well-formed row; any other count gives a line of the wrong
// length.
QByteArray fields(int count)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list.append(QByteArray::number(i));
    return list.join(';') + '\n';
}

}  // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void writesTitlesRowsAndQuoting();
    void roundTrip();
    void readsOtherLineEnds_data();
    void readsOtherLineEnds();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
};

void TestCsv::writesTitlesRowsAndQuoting()
{
    // Writing TextTable(2) gives the title line and then one line each for rows 1 and 2. Row 2 is
    // never filled, so it comes out as 18 bare separators.
    TextTable table(2);
    table.setCell(ProjectColumn::ProductName, 1, "Ступень");
    table.setCell(ProjectColumn::ProductSign, 1, "a;b");
    table.setCell(ProjectColumn::Quantity, 1, "дюйм \"2\"");
    table.setCell(ProjectColumn::Length, 1, "две\nстроки");
    table.setCell(ProjectColumn::Total, 1, QStringLiteral("1\u00a0176,00"));
    table.setCell(ProjectColumn::PaintingMethod, 1, " Полностью.");

    // A cell with a separator, a quote or a line break is wrapped in quotes, and its inner quotes
    // are doubled. The no-break space and the leading blank are written bare and kept.
    const QByteArray expected = kTitleLine
                                + "Ступень;\"a;b\";\"дюйм \"\"2\"\"\";\"две\nстроки\";;;;;1\u00a0176,00;;;;;;;;; "
                                  "Полностью.;\n"
                                + ";;;;;;;;;;;;;;;;;;\n";
    QCOMPARE(projectToCsv(table), expected);
}

void TestCsv::roundTrip()
{
    // Every cell of the third row is something quoting must carry through: a lone quote, the
    // separator, CR LF, a lone CR, blank-only text. Rows of fewer than 19 cells, even none, must
    // still read back equal to the table's rows.
    TextTable table(0);
    table.appendRow({"Ступень", "СТ;1", "2", "1,2", "0,3", "0,04", "0,72", "648,00", "984,00", "Щит \"Сосна\"", "",
                     "за кв.м", "900,00", "Морилка 'Орех'", "", "200", "1,68", " Полностью.", "336,00"});
    table.appendRow({});
    table.appendRow({"  пробелы  ", "\"", ";", "\r\n", "a\rb", "\n\n", QStringLiteral("\u00a0"), "\t"});

    const TextTable read = projectFromCsv(projectToCsv(table));
    QCOMPARE(read.rowCount(), table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row)
        QCOMPARE(read.row(row), table.row(row));

    // With no rows added, the text still carries the title line, and that line reads back as the
    // single row.
    const TextTable titlesOnly = projectFromCsv(projectToCsv(TextTable(0)));
    QCOMPARE(titlesOnly.rowCount(), 1);
}

void TestCsv::readsOtherLineEnds_data()
{
    QTest::addColumn<QByteArray>("csv");

    // The second-to-last field is quoted and holds a CR LF, which must stay inside the cell
    // whatever line ends the rest of the text uses. The last field is empty, so the row ends in a
    // separator.
    const QByteArray row = "Ступень;;2;1,2;0,3;0,04;;;;Фанера;;за кв.м;;Лак;;;;\"две\r\nстроки\";";
    QByteArray crlf = kTitleLine;
    // Only the title line's end is changed; the CR LF quoted in the row is left as it is.
    crlf.replace('\n', "\r\n");
    QTest::newRow("CRLF line ends") << crlf + row + "\r\n";
    QTest::newRow("no line end after the last row") << kTitleLine + row;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + kTitleLine + row + "\n";
}

void TestCsv::readsOtherLineEnds()
{
    QFETCH(QByteArray, csv);
    // Every variant must read as the same two rows: the titles, and a row whose quoted CR LF
    // survives and whose trailing empty field reads as an empty cell.
    const TextTable table = projectFromCsv(csv);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(0), kProjectColumnTitles);
    QCOMPARE(table.cell(ProjectColumn::ProductName, 1), "Ступень");
    QCOMPARE(table.cell(ProjectColumn::PriceType, 1), "за кв.м");
    QCOMPARE(table.cell(ProjectColumn::PaintingMethod, 1), "две\r\nстроки");
    QCOMPARE(table.cell(ProjectColumn::PaintingCost, 1), "");
}

void TestCsv::rejectsMalformedText_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("where");  // the start of the message

    // The shortened title keeps the line at 19 fields, so only the check of the title texts can
    // reject it.
    QByteArray wrongTitle = kTitleLine;
    wrongTitle.replace("Метод окр.", "Метод");
    QTest::newRow("empty") << QByteArray() << "CSV: ";
    QTest::newRow("no titles") << fields(19) << "CSV, строка 1:";
    QTest::newRow("a title changed") << wrongTitle << "CSV, строка 1:";
    QTest::newRow("title line short of a field") << kTitleLine.left(kTitleLine.lastIndexOf(';')) + "\n"
                                                 << "CSV, строка 1:";
    QTest::newRow("18 fields") << kTitleLine + fields(19) + fields(18) << "CSV, строка 3:";
    QTest::newRow("20 fields") << kTitleLine + fields(20) << "CSV, строка 2:";
    QTest::newRow("blank line") << kTitleLine + fields(19) + "\n" + fields(19) << "CSV, строка 3:";
    QTest::newRow("quote not closed") << kTitleLine + "\"Ступень;" + fields(18) << "CSV, строка 2:";
    QTest::newRow("text after a closing quote") << kTitleLine + "\"Ступень\"x;" + fields(18) << "CSV, строка 2:";
    QTest::newRow("quote inside a plain field") << kTitleLine + "Сту\"пень;" + fields(18) << "CSV, строка 2:";
    QTest::newRow("line counted past a quoted line break")
        << kTitleLine + "\"две\nстроки\";" + fields(18) + fields(17) << "CSV, строка 4:";
    // Encoding failures carry no line number; the message goes straight on after "CSV: ".
    const QString notUtf8 = QStringLiteral("CSV: текст не в кодировке UTF-8");
    QTest::newRow("not UTF-8") << kTitleLine + "\xCF\xF0\xE8;" + fields(18) << notUtf8;
    // A cut sequence must be caught at the very end of the text, both after whole lines and when
    // it is the only byte.
    QTest::newRow("sequence cut at the end") << kTitleLine + fields(19) + "\xD0" << notUtf8;
    QTest::newRow("sequence cut, nothing else") << QByteArray("\xD0") << notUtf8;
}

void TestCsv::rejectsMalformedText()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, where);
    // The read must throw CsvError. Only the start of the message is compared, and the whole
    // message is printed when it does not match.
    try {
        projectFromCsv(csv);
        QFAIL("malformed text was read");
    } catch (const CsvError &error) {
        QVERIFY2(error.message().startsWith(where), qPrintable(error.message()));
    }
}

// Runs the tests without a GUI application object; the moc include is needed because TestCsv is
// declared in this source file.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
