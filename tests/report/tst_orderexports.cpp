/*
 * Builds the document of demo order 2 once, writes it as PDF, XLSX, ODT and RTF, and reads each
 * result back. pdftotext and pdffonts read the PDF, unzip reads parts of the XLSX and ODT
 * packages, and the RTF is read as raw bytes. run() returns a tool's standard output, or nothing
 * when the tool fails or runs past a minute, so a missing tool shows up as an empty-result
 * failure. A single case builds its own small template to see XLSX place objects that sit on the
 * page's last edges. objectsOfFirstPage supplies the count of text frames that the ODT and RTF
 * checks expect.
 */
#include "db/database.h"
#include "db/demodata.h"
#include "db/documentstatements.h"
#include "db/list.h"
#include "odtexport.h"
#include "orderdocument.h"
#include "reportfixture.h"
#include "reportrenderer.h"
#include "rtfexport.h"
#include "xlsxexport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QtTest>

using namespace reportfixture;

class OrderExportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHasTheTextsAndEmbedsItsFonts();
    void xlsxHoldsAmountsAsNumbers();
    void xlsxMergesNeverOverlap();
    void xlsxTakesObjectsAtTheLastEdges();
    void odtHoldsEveryTextInFrames();
    void rtfHoldsEveryTextInShapes();

private:
    QList<const ReportObject *> objectsOfFirstPage() const;
    QByteArray run(const QString &program, const QStringList &arguments);
    void makeDocument();

    QTemporaryDir m_dir;
    Database m_db;
    std::unique_ptr<List> m_orders, m_lines;
    std::unique_ptr<OrderDocument> m_document;
};

// A non-zero exit code and a timeout both give an empty array, just as when the tool printed
// nothing.
QByteArray OrderExportsTest::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Skips only empty text objects that draw no frame. Non-text objects, texts with content and
// framed texts are kept.
QList<const ReportObject *> OrderExportsTest::objectsOfFirstPage() const
{
    QList<const ReportObject *> out;
    for (const PlacedObject &o : m_document->document().objectsOn(0)) {
        if (o.object->kind != ReportObject::Kind::Text || !o.text.isEmpty() || o.object->frame.any())
            out.append(o.object);
    }
    return out;
}

// Unlike the full-disk test, the demo data is loaded into the opened connection after the file is
// created.
void OrderExportsTest::initTestCase()
{
    const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
    Database::createFile(path);
    m_db.open(path);
    loadDemoData(m_db.connection());
    m_orders = std::make_unique<List>(m_db, QStringLiteral("ZQ_order"), documentstatements::kOrder);
    m_lines = std::make_unique<List>(m_db, QStringLiteral("ZQ_nomenkl"), documentstatements::kLines);
    m_orders->setStatement(documentstatements::kOrder, {2});
    m_lines->setStatement(documentstatements::kLines, {2});
    m_orders->open();
    m_lines->open();
    // Order 2 has two lines, which the exported texts and amounts below are built on.
    QCOMPARE(m_lines->recordCount(), 2);
    m_document = std::make_unique<OrderDocument>(deliveredTemplate(), *m_orders, *m_lines);
    m_document->build();
}

void OrderExportsTest::pdfHasTheTextsAndEmbedsItsFonts()
{
    const QString pdf = m_dir.filePath(QStringLiteral("order.pdf"));
    ReportRenderer::writePdf(m_document->document(), pdf);
    const QString text =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
    // The total is read from the built document's variables, so the expected sentence follows
    // whatever it computes.
    const QString total = m_document->variables().value(QStringLiteral("itogo_all")).value();
    for (const QString &expected :
         {QStringLiteral("Спецификация изделий согласно заказа №") + m_orders->text(QStringLiteral("forder_sign")),
          QStringLiteral("ФИО (Заказчик): ООО «Уютный дом»"), QStringLiteral("Балясина"), QStringLiteral("Поручень"),
          QStringLiteral("Сопутствующие затраты:"), QStringLiteral("ИТОГО :  с покраской ") + total,
          QStringLiteral("\"Продавец\""), QStringLiteral("\"Покупатель\""), QStringLiteral("стр.1")}) {
        // pdftotext gives runs of blanks as one blank.
        QString plain = expected;
        // Both sides get U+00A0 turned into blanks and are then simplified, so only the words and
        // their order have to match.
        plain.replace(QChar(0x00A0), QLatin1Char(' '));
        QString got = text;
        got.replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY2(got.simplified().contains(plain.simplified()), qPrintable(expected));
    }

    const QString fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}));
    // The first two lines of pdffonts output are its header and its dash rule.
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(rows.size() >= 2, qPrintable(fonts));
    for (const QString &row : rows) {
        // name type encoding emb sub uni ...: every font embedded.
        const QStringList cells = row.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Counting from the end, the object ID takes two cells, then uni, sub and emb. Counting
        // from the end also keeps font types that contain a blank from shifting the column.
        QVERIFY2(cells.size() >= 7 && cells.at(cells.size() - 5) == QStringLiteral("yes"), qPrintable(row));
    }
    QVERIFY(fonts.contains(QStringLiteral("LiberationSans-Bold")));
    QVERIFY(fonts.contains(QStringLiteral("LiberationSerif")));
}

void OrderExportsTest::xlsxHoldsAmountsAsNumbers()
{
    const QString xlsx = m_dir.filePath(QStringLiteral("order.xlsx"));
    XlsxExport::write(m_document->document(), xlsx);
    const QString sheet = QString::fromUtf8(
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}));
    const QString strings = QString::fromUtf8(
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}));
    QVERIFY2(!sheet.isEmpty() && !strings.isEmpty(), "the workbook could not be read back");

    // Numeric cells carry no t="s"; collect their values.
    QStringList numbers;
    // Matches only cells with an optional style and no t attribute, so shared-string cells (t="s")
    // are left out.
    static const QRegularExpression cell(QStringLiteral("<c r=\"[A-Z]+\\d+\"(?: s=\"\\d+\")?><v>([^<]+)</v></c>"));
    for (auto it = cell.globalMatch(sheet); it.hasNext();)
        numbers.append(it.next().captured(1));
    // The two lines' costs, the four extra costs and the totals.
    for (const char *value : {"5400", "6120", "720", "4200", "4725", "525", "500", "900", "1800", "14045", "9600"})
        QVERIFY2(numbers.contains(QLatin1String(value)),
                 qPrintable(QLatin1String(value) + QStringLiteral(" in ") + numbers.join(QLatin1Char(' '))));
    // A length of 0,9 in the data is stored as the number 0.9.
    QVERIFY(numbers.contains(QStringLiteral("0.9")));  // a length, as a number too
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell")));
    // Row breaks appear exactly when the document has more than one page.
    QVERIFY(sheet.contains(QStringLiteral("<rowBreaks")) == (m_document->document().pageCount() > 1));
    const QString styles =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")}));
    QVERIFY(styles.contains(QStringLiteral("#,##0.00")));
    for (const QString &text :
         {QStringLiteral("Наименование изделия"), QStringLiteral("Балясина"), QStringLiteral("Сопутствующие затраты:")})
        QVERIFY2(strings.contains(text), qPrintable(text));
    // The totals are numbers whose formats carry the sentence round them.
    QVERIFY(styles.contains(QStringLiteral("formatCode=\"[$-419]&quot;ИТОГО :  с покраской &quot;#,##0.00\"")));
    QVERIFY(styles.contains(QStringLiteral("formatCode=\"[$-419]&quot;, без покраски &quot;#,##0.00\"")));
}

void OrderExportsTest::xlsxMergesNeverOverlap()
{
    const QString xlsx = m_dir.filePath(QStringLiteral("merges.xlsx"));
    XlsxExport::write(m_document->document(), xlsx);
    const QString sheet = QString::fromUtf8(
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}));
    // Base-26 letters with A as 1: "AB" gives 1 × 26 + 2 = 28.
    auto column = [](const QString &letters) {
        int n = 0;
        for (const QChar c : letters)
            n = n * 26 + (c.unicode() - 'A' + 1);
        return n;
    };
    QList<QRect> merges;
    static const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([A-Z]+)(\\d+):([A-Z]+)(\\d+)\"/>"));
    for (auto it = merge.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Both corners are inclusive cells, so two merges that share even one cell intersect.
        merges.append(QRect(QPoint(column(m.captured(1)), m.captured(2).toInt()),
                            QPoint(column(m.captured(3)), m.captured(4).toInt())));
    }
    // More than twenty merges, so the pairwise check covers a real layout.
    QVERIFY(merges.size() > 20);
    for (qsizetype i = 0; i < merges.size(); ++i) {
        for (qsizetype j = i + 1; j < merges.size(); ++j)
            QVERIFY2(!merges.at(i).intersects(merges.at(j)), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
    // Every cell holds one text: none written twice.
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+\\d+)\""));
    QStringList cells;
    for (auto it = cell.globalMatch(sheet); it.hasNext();)
        cells.append(it.next().captured(1));
    // A repeated cell reference would make the set smaller than the list.
    QCOMPARE(QSet<QString>(cells.begin(), cells.end()).size(), cells.size());
}

// An object without width at the page's right edge starts past the last column
// of cells; it is given the last one.
void OrderExportsTest::xlsxTakesObjectsAtTheLastEdges()
{
    // Nine texts, 10 wide, step diagonally across x from 0 to 90. Flat has zero height at y = 18,
    // and Thin has zero width on x = 90, the right edge.
    ReportTemplate t = ReportTemplate::blank();
    ReportBand band;
    band.kind = ReportBand::Kind::Title;
    band.height = 20;
    for (int i = 0; i < 9; ++i)
        band.objects.append(ReportObject::makeText(QStringLiteral("T%1").arg(i), QRectF(i * 10, i * 2, 10, 2),
                                                   QStringLiteral("Текст %1").arg(i)));
    band.objects.append(ReportObject::makeText(QStringLiteral("Flat"), QRectF(0, 18, 90, 0), QStringLiteral("Низ")));
    band.objects.append(ReportObject::makeText(QStringLiteral("Thin"), QRectF(90, 0, 0, 18), QStringLiteral("Край")));
    // Texts that keep their size rather than grow with their content.
    band.objects[9].wordWrap = false;
    band.objects[10].wordWrap = false;
    t.bands.append(band);
    // A default evaluator is enough, since these texts hold no brackets.
    ReportDocument document(t, ExpressionEvaluator());
    document.build();
    const QString xlsx = m_dir.filePath(QStringLiteral("edges.xlsx"));
    XlsxExport::write(document, xlsx);
    const QString strings = QString::fromUtf8(
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}));
    // All four texts, including those of the two zero-size objects, must end up in the workbook's
    // shared strings.
    for (const QString &text :
         {QStringLiteral("Текст 0"), QStringLiteral("Текст 8"), QStringLiteral("Низ"), QStringLiteral("Край")})
        QVERIFY2(strings.contains(text), qPrintable(text));
}

void OrderExportsTest::odtHoldsEveryTextInFrames()
{
    const QString odt = m_dir.filePath(QStringLiteral("order.odt"));
    OdtExport::write(m_document->document(), odt);
    const QString content =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")}));
    for (const QString &expected :
         {QStringLiteral("Наименование изделия"), QStringLiteral("Балясина"), QStringLiteral("Поручень"),
          QStringLiteral("&quot;Покупатель&quot;"), QStringLiteral("ИНН 0000000000"), QStringLiteral("стр.1"),
          QStringLiteral("ИТОГО : <text:s/>с покраской")})
        QVERIFY2(content.contains(expected), qPrintable(expected));
    // Every text of the page is a frame at its place; the logo is embedded.
    int texts = 0;
    for (const ReportObject *o : objectsOfFirstPage())
        texts += o->kind == ReportObject::Kind::Text ? 1 : 0;
    // One text box for each text kept by objectsOfFirstPage.
    QCOMPARE(content.count(QStringLiteral("<draw:text-box")), texts);
    QVERIFY(content.contains(QStringLiteral("xlink:href=\"Pictures/picture1.png\"")));
    QVERIFY(!run(QStringLiteral("unzip"), {QStringLiteral("-l"), odt}).isEmpty());

    // The page is the template's: A4 landscape with 5 mm margins, named in the
    // manifest, and the package stays whole with its type first.
    const QString styles =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("styles.xml")}));
    for (const QString &expected :
         {QStringLiteral("fo:page-width=\"297.00mm\" fo:page-height=\"210.00mm\""),
          QStringLiteral("style:print-orientation=\"landscape\""), QStringLiteral("fo:margin-left=\"5.00mm\""),
          QStringLiteral("fo:margin-bottom=\"5.00mm\""),
          QStringLiteral("<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>")})
        QVERIFY2(styles.contains(expected), qPrintable(expected));
    QVERIFY(run(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("META-INF/manifest.xml")})
                .contains("manifest:full-path=\"styles.xml\""));
    // unzip -tq tests every member of the package and exits with 0 only if all are sound.
    QProcess check;
    check.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), odt});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 0);
    QFile package(odt);
    QVERIFY(package.open(QIODevice::ReadOnly));
    // A zip local header is 30 fixed bytes followed by the member's name. Reading 30 plus 47 bytes
    // and dropping the first 30 checks that the first member is "mimetype", with its type stored
    // right after the name.
    const QByteArray first = "mimetypeapplication/vnd.oasis.opendocument.text";
    QCOMPARE(package.read(30 + first.size()).mid(30), first);
}

void OrderExportsTest::rtfHoldsEveryTextInShapes()
{
    const QString rtf = m_dir.filePath(QStringLiteral("order.rtf"));
    RtfExport::write(m_document->document(), rtf);
    QFile file(rtf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("{\\rtf1\\ansi"));
    QVERIFY(text.endsWith("}\n"));
    // Equal counts of opening and closing braces, as a rough check that the groups close.
    QCOMPARE(text.count('{'), text.count('}'));
    // A4 landscape with 5 mm margins, in twips.
    QVERIFY(text.contains("\\paperw16838\\paperh11906\\margl283\\margr283\\margt283\\margb283\\landscape"));
    int texts = 0;
    for (const ReportObject *o : objectsOfFirstPage())
        texts += o->kind == ReportObject::Kind::Text ? 1 : 0;
    QCOMPARE(text.count("{\\shptxt "), texts);
    // The logo as PNG: its bytes as hexadecimal digits.
    QVERIFY(text.contains("\\pngblip"));
    // The PNG signature must appear in lowercase hex, the way QByteArray::toHex writes it.
    QVERIFY(text.contains(QByteArray("\x89PNG\r\n", 6).toHex()));
    // Cyrillic as Unicode characters: "ИТОГО".
    QVERIFY(text.contains("\\u1048?\\u1058?\\u1054?\\u1043?\\u1054?"));
}

QTEST_MAIN(OrderExportsTest)
#include "tst_orderexports.moc"
