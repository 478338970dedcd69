#include "db/database.h"
#include "db/demodata.h"
#include "db/documentstatements.h"
#include "db/list.h"
#include "odtexport.h"
#include "orderdocument.h"
#include "reportfixture.h"
#include "reportrenderer.h"
#include "xlsxexport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace reportfixture;

class OrderExportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHasTheTextsAndEmbedsItsFonts();
    void xlsxHoldsAmountsAsNumbers();
    void odtHoldsTheTable();

private:
    QByteArray run(const QString &program, const QStringList &arguments);
    void makeDocument();

    QTemporaryDir m_dir;
    Database m_db;
    std::unique_ptr<List> m_orders, m_lines;
    std::unique_ptr<OrderDocument> m_document;
};

QByteArray OrderExportsTest::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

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
    const QString total = m_document->variables().value(QStringLiteral("itogo_all")).value();
    for (const QString &expected :
         {QStringLiteral("Спецификация изделий согласно заказа №") + m_orders->text(QStringLiteral("forder_sign")),
          QStringLiteral("ФИО (Заказчик): ООО «Уютный дом»"), QStringLiteral("Балясина"), QStringLiteral("Поручень"),
          QStringLiteral("Сопутствующие затраты:"), QStringLiteral("ИТОГО :  с покраской ") + total,
          QStringLiteral("\"Продавец\""), QStringLiteral("\"Покупатель\""), QStringLiteral("стр.1")}) {
        // pdftotext gives runs of blanks as one blank.
        QString plain = expected;
        plain.replace(QChar(0x00A0), QLatin1Char(' '));
        QString got = text;
        got.replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY2(got.simplified().contains(plain.simplified()), qPrintable(expected));
    }

    const QString fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}));
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(rows.size() >= 2, qPrintable(fonts));
    for (const QString &row : rows) {
        // name type encoding emb sub uni ...: every font embedded.
        const QStringList cells = row.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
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
    static const QRegularExpression cell(QStringLiteral("<c r=\"[A-Z]+\\d+\"(?: s=\"\\d+\")?><v>([^<]+)</v></c>"));
    for (auto it = cell.globalMatch(sheet); it.hasNext();)
        numbers.append(it.next().captured(1));
    // The two lines' costs, the four extra costs and the totals.
    for (const char *value : {"5400", "6120", "720", "4200", "4725", "525", "500", "900", "1800", "14045", "9600"})
        QVERIFY2(numbers.contains(QLatin1String(value)),
                 qPrintable(QLatin1String(value) + QStringLiteral(" in ") + numbers.join(QLatin1Char(' '))));
    QVERIFY(numbers.contains(QStringLiteral("0.9")));  // a length, as a number too
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell")));
    QVERIFY(sheet.contains(QStringLiteral("<rowBreaks")) == (m_document->document().pageCount() > 1));
    const QString styles =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")}));
    QVERIFY(styles.contains(QStringLiteral("#,##0.00")));
    for (const QString &text : {QStringLiteral("Наименование изделия"), QStringLiteral("Балясина"),
                                QStringLiteral("ИТОГО :  с покраской"), QStringLiteral("Сопутствующие затраты:")})
        QVERIFY2(strings.contains(text), qPrintable(text));
}

void OrderExportsTest::odtHoldsTheTable()
{
    const QString odt = m_dir.filePath(QStringLiteral("order.odt"));
    OdtExport::write(m_document->document(), odt);
    const QString content =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")}));
    QVERIFY(content.contains(QStringLiteral("Балясина")));
    QVERIFY(content.contains(QStringLiteral("table:table-row")));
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
    QProcess check;
    check.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), odt});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 0);
    QFile package(odt);
    QVERIFY(package.open(QIODevice::ReadOnly));
    const QByteArray first = "mimetypeapplication/vnd.oasis.opendocument.text";
    QCOMPARE(package.read(30 + first.size()).mid(30), first);
}

QTEST_MAIN(OrderExportsTest)
#include "tst_orderexports.moc"
