// The exports as their readers show them: LibreOffice turns the XLSX, ODT and RTF
// of a document of several pages into PDF, and the text of every page is compared
// with our own PDF's: the same words, nothing lost, nothing doubled, and for the
// text documents the same pages. Without LibreOffice these cases are skipped.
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

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace reportfixture;

namespace {

// The reader is given this long to convert all three files at once.
constexpr int kReaderTimeoutMs = 240000;

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages of a PDF's text; pdftotext ends every page with a form feed.
QStringList pagesOf(const QString &text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList tokensOf(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// What one side has more of than the other, in its own order.
QStringList minus(const QStringList &a, QStringList b)
{
    QStringList out;
    for (const QString &w : a) {
        if (!b.removeOne(w))
            out.append(w);
    }
    return out;
}

// Whether the text `ahead` that one side has more of can be matched by pieces of
// both sides in turn, at most `depth` pieces more; the pieces used are taken off.
bool matchOn(QString ahead, QStringList &mine, QStringList &theirs, int depth)
{
    if (ahead.isEmpty())
        return true;
    if (depth == 0)
        return false;
    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const QString piece = theirs.at(i);
        QStringList rest = theirs;
        rest.removeAt(i);
        QStringList mineCopy = mine;
        bool matched = false;
        if (ahead.startsWith(piece))
            matched = matchOn(ahead.mid(piece.size()), mineCopy, rest, depth - 1);
        else if (piece.startsWith(ahead))
            matched = matchOn(piece.mid(ahead.size()), rest, mineCopy, depth - 1);
        if (matched) {
            mine = mineCopy;
            theirs = rest;
            return true;
        }
    }
    return false;
}

// Words broken at a line's end, or punctuation set apart from its word, in one
// rendering and not in the other are the same text: left-over pieces of the two
// sides that join to the same text are taken off both.
void joinPieces(QStringList &lost, QStringList &extra)
{
    for (qsizetype i = 0; i < lost.size();) {
        QStringList mine = lost, theirs = extra;
        const QString start = mine.takeAt(i);
        if (matchOn(start, mine, theirs, 5)) {
            lost = mine;
            extra = theirs;
        } else {
            ++i;
        }
    }
}

// Empty when both texts have the same words; otherwise what was lost and doubled.
QString differences(const QString &ours, const QString &theirs)
{
    const QStringList ourTokens = tokensOf(ours), theirTokens = tokensOf(theirs);
    QStringList lost = minus(ourTokens, theirTokens), extra = minus(theirTokens, ourTokens);
    joinPieces(lost, extra);
    if (lost.isEmpty() && extra.isEmpty())
        return {};
    return QStringLiteral("lost: [%1]; doubled or new: [%2]")
        .arg(lost.join(QStringLiteral("] [")), extra.join(QStringLiteral("] [")));
}

}  // namespace

class ExportsInReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void comparisonSeesLostAndDoubledWords();
    void textDocumentsShowEveryPageAsOurs_data();
    void textDocumentsShowEveryPageAsOurs();
    void workbookShowsEveryWord();

private:
    QString readerPdf(const QString &format) const;

    QTemporaryDir m_dir;
    Database m_db;
    std::unique_ptr<List> m_orders, m_lines;
    std::unique_ptr<OrderDocument> m_document;
    QStringList m_ourPages;
    QString m_noReader;
};

void ExportsInReaderTest::initTestCase()
{
    // The demo order with lines enough for three pages, one of them long enough to wrap.
    const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
    Database::createFile(path);
    m_db.open(path);
    loadDemoData(m_db.connection());
    QSqlQuery copy(m_db.connection());
    QVERIFY(copy.prepare(QStringLiteral(
        "insert into tnomenkl (fnomenkl_product_name, fnomenkl_product_sign, fnomenkl_sum_mat, fnomenkl_sum_paint, "
        "fnomenkl_l, fnomenkl_w, fnomenkl_t, fnomenkl_material_name, fnomenkl_paint_name, fnomenkl_paint_sign, "
        "fnomenkl_quantity, fnomenkl_sum_all, fnomenkl_paint_price_type, fnomenkl_forder) "
        "select ?, fnomenkl_product_sign, fnomenkl_sum_mat, fnomenkl_sum_paint, fnomenkl_l, fnomenkl_w, fnomenkl_t, "
        "fnomenkl_material_name, fnomenkl_paint_name, fnomenkl_paint_sign, fnomenkl_quantity, fnomenkl_sum_all, "
        "fnomenkl_paint_price_type, fnomenkl_forder from tnomenkl where fnomenkl_forder = 2 order by id limit 1")));
    for (int i = 1; i <= 14; ++i) {
        copy.bindValue(0, i == 5 ? QStringLiteral("Ступень забежная с подступенком и фигурным вырезом под столб, левая")
                                 : QStringLiteral("Балясина точёная %1").arg(i));
        QVERIFY2(copy.exec(), qPrintable(copy.lastError().text()));
    }
    m_orders = std::make_unique<List>(m_db, QStringLiteral("ZQ_order"), documentstatements::kOrder);
    m_lines = std::make_unique<List>(m_db, QStringLiteral("ZQ_nomenkl"), documentstatements::kLines);
    m_orders->setStatement(documentstatements::kOrder, {2});
    m_lines->setStatement(documentstatements::kLines, {2});
    m_orders->open();
    m_lines->open();
    m_document = std::make_unique<OrderDocument>(deliveredTemplate(), *m_orders, *m_lines);
    m_document->build();
    QVERIFY(m_document->document().pageCount() >= 3);

    const ReportDocument &document = m_document->document();
    ReportRenderer::writePdf(document, m_dir.filePath(QStringLiteral("ours.pdf")));
    m_ourPages = pagesOf(pdfText(m_dir.filePath(QStringLiteral("ours.pdf"))));
    QCOMPARE(m_ourPages.size(), document.pageCount());
    XlsxExport::write(document, m_dir.filePath(QStringLiteral("order-xlsx.xlsx")));
    OdtExport::write(document, m_dir.filePath(QStringLiteral("order-odt.odt")));
    RtfExport::write(document, m_dir.filePath(QStringLiteral("order-rtf.rtf")));

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        m_noReader = QStringLiteral("LibreOffice (soffice) is not installed");
        return;
    }
    // A profile of its own, so that no other LibreOffice running at the same time
    // stands in its way; the three files in one run, for time.
    QTemporaryDir profile;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(soffice,
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("reader")),
                  m_dir.filePath(QStringLiteral("order-xlsx.xlsx")), m_dir.filePath(QStringLiteral("order-odt.odt")),
                  m_dir.filePath(QStringLiteral("order-rtf.rtf"))});
    if (!reader.waitForFinished(kReaderTimeoutMs)) {
        reader.kill();
        reader.waitForFinished();
        QFAIL("LibreOffice did not finish converting the exports in time");
    }
    QVERIFY2(reader.exitCode() == 0, reader.readAll().constData());
}

QString ExportsInReaderTest::readerPdf(const QString &format) const
{
    return m_dir.filePath(QStringLiteral("reader/order-%1.pdf").arg(format));
}

void ExportsInReaderTest::comparisonSeesLostAndDoubledWords()
{
    QCOMPARE(differences(QStringLiteral("ИТОГО 14 045,00, без покраски"),
                         QStringLiteral("ИТОГО  14 045,00 , без\nпокраски")),
             QString());
    // A word broken at the line's end on one side only.
    QCOMPARE(
        differences(QStringLiteral("Толщин\nа, м Обозна ч. Длин а,м"), QStringLiteral("Толщина, м Обознач. Длина,\nм")),
        QString());
    QVERIFY(!differences(QStringLiteral("ФИО: Иванов"), QStringLiteral("ФИО:")).isEmpty());
    QVERIFY(!differences(QStringLiteral("стр.1"), QStringLiteral("стр.1 стр.1")).isEmpty());
    QVERIFY(!differences(QStringLiteral("9 600,00"), QStringLiteral("9,600.00")).isEmpty());
}

void ExportsInReaderTest::textDocumentsShowEveryPageAsOurs_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("odt") << "odt";
    QTest::newRow("rtf") << "rtf";
}

void ExportsInReaderTest::textDocumentsShowEveryPageAsOurs()
{
    if (!m_noReader.isEmpty())
        QSKIP(qPrintable(m_noReader));
    QFETCH(QString, format);
    const QStringList pages = pagesOf(pdfText(readerPdf(format)));
    QCOMPARE(pages.size(), m_ourPages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString diff = differences(m_ourPages.at(i), pages.at(i));
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(diff)));
    }
}

void ExportsInReaderTest::workbookShowsEveryWord()
{
    if (!m_noReader.isEmpty())
        QSKIP(qPrintable(m_noReader));
    // A spreadsheet program breaks pages its own way: the whole document's words count.
    const QString diff = differences(m_ourPages.join(QLatin1Char('\n')), pdfText(readerPdf(QStringLiteral("xlsx"))));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

QTEST_MAIN(ExportsInReaderTest)
#include "tst_exportsinreader.moc"
