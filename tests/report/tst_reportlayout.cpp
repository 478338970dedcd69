/*
 * Checks how ReportDocument lays out pages, using the delivered template and small hand-made ones.
 * Rows are never split across pages, a growing text enlarges its row or band and pushes lower
 * objects down, and laying out in steps places bands as the whole build does. A failing variable
 * stops start(), a narrower sheet scales the page, and data bands without a data set or with an
 * unknown one are handled. Built ties a TableDataSet to a document whose evaluator points at it
 * and builds at once; every callback variable there answers "1,00".
 */
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfixture.h"

#include <QtTest>

using namespace reportfixture;

class ReportLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void pagesNeverSplitARow_data();
    void pagesNeverSplitARow();
    void longTextGrowsItsWholeRow();
    void rowTallerThanWhatIsLeftMovesOn();
    void textsBelowAGrowingTextMoveDown();
    void textsGrowInEveryBandOrAreCut_data();
    void textsGrowInEveryBandOrAreCut();
    void layoutInStepsPlacesAsTheWholeBuild();
    void aVariableThatFailsStopsTheStart();
    void narrowerSheetScalesEveryColumnOnIt();
    void dataBandsWithoutOrWithUnknownSets();
};

namespace {

// The document keeps a pointer to lines. Members are built in declaration order, so lines must
// stay first, and a Built is used where it was made.
struct Built
{
    TableDataSet lines;
    ReportDocument document;
    explicit Built(TableDataSet set, ReportTemplate report = deliveredTemplate())
        : lines(std::move(set)),
          document(std::move(report),
                   ExpressionEvaluator([](const QString &) { return std::optional<QString>(QStringLiteral("1,00")); },
                                       {{QStringLiteral("frxDBDataset1"), &lines}}))
    {
        document.build();
    }
};

// Index of the first band bound to frxDBDataset1, or -1 when there is none.
int dataBand(const ReportTemplate &t)
{
    for (int i = 0; i < t.bands.size(); ++i) {
        if (t.bands.at(i).dataSet == QStringLiteral("frxDBDataset1"))
            return i;
    }
    return -1;
}

}  // namespace

// First page: 200 − 86 − 42 = 72 mm, which holds 4 rows. Other pages: 114 mm, which holds 7 rows.
// For 30 lines, 4 + 3 × 7 = 25 rows fill four pages and 5 go on a fifth; for 1000 lines, 4 + 142 ×
// 7 = 998 rows leave 2 for page 144.
void ReportLayoutTest::pagesNeverSplitARow_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // A4 landscape, 5 mm margins: 200 mm a page, the footer takes 86, the title 42;
    // rows of 14,7 mm: 4 on the first page and 7 on the others.
    QTest::newRow("3 lines") << 3 << 1;
    QTest::newRow("30 lines") << 30 << 5;
    QTest::newRow("1000 lines") << 1000 << 144;
}

void ReportLayoutTest::pagesNeverSplitARow()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    const Built b(specification(lines));
    const ReportDocument &d = b.document;
    const ReportTemplate &t = d.reportTemplate();
    QCOMPARE(d.pageCount(), pages);

    // 210 mm paper minus the 5 mm margin minus the 86 mm footer puts the footer's top at 119.
    const double footerTop = 210 - 5 - 86;
    int expectedLine = 1;
    bool costsSeen = false;
    for (int p = 0; p < d.pageCount(); ++p) {
        const QList<PlacedBand> &bands = d.bandsOn(p);
        QVERIFY(!bands.isEmpty());
        // A title band opens the first page and no other page.
        QCOMPARE(t.bands.at(bands.first().band).kind == ReportBand::Kind::Title, p == 0);
        int footers = 0;
        for (const PlacedBand &placed : bands) {
            const ReportBand &band = t.bands.at(placed.band);
            if (band.kind == ReportBand::Kind::PageFooter) {
                ++footers;
                QCOMPARE(placed.top, footerTop);
                continue;
            }
            // Every other band lies between the top margin and the footer's top, with 1e-6 slack
            // for rounding.
            QVERIFY2(placed.top >= 5 && placed.top + placed.height <= footerTop + 1e-6,
                     qPrintable(QStringLiteral("page %1 band at %2").arg(p + 1).arg(placed.top)));
            if (band.dataSet == QStringLiteral("frxDBDataset1")) {
                // Lines count from 1 and records from 0, with no gaps from one page to the next.
                QCOMPARE(placed.line, expectedLine);
                QCOMPARE(placed.record, expectedLine - 1);
                ++expectedLine;
            } else if (band.kind == ReportBand::Kind::Data) {
                costsSeen = true;
                QCOMPARE(p, d.pageCount() - 1);
            }
        }
        QCOMPARE(footers, 1);
    }
    QCOMPARE(expectedLine, lines + 1);
    QVERIFY(costsSeen);
}

void ReportLayoutTest::longTextGrowsItsWholeRow()
{
    // With these arguments the second row is the tall one, as the checks below expect.
    const Built b(specification(3, 2));
    const ReportDocument &d = b.document;
    const QList<PlacedBand> &bands = d.bandsOn(0);
    const int data = dataBand(d.reportTemplate());
    QList<PlacedBand> rows;
    for (const PlacedBand &placed : bands) {
        if (placed.band == data)
            rows.append(placed);
    }
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).height, 14.7);
    QVERIFY2(rows.at(1).height > 20, qPrintable(QString::number(rows.at(1).height)));
    // The next row starts right under the grown one, so nothing overlaps.
    QCOMPARE(rows.at(2).top, rows.at(1).top + rows.at(1).height);

    // Every cell of the grown row reaches its bottom, so frames stay aligned, and
    // the long name is all there.
    const QList<PlacedObject> cells = d.objectsOf(rows.at(1), 0);
    const double bottom = rows.at(1).top + rows.at(1).height;
    for (const PlacedObject &cell : cells)
        QVERIFY2(cell.rect.bottom() >= bottom - 1e-6, qPrintable(cell.object->name));
    // Cell 1 is the name, which must appear in full.
    QCOMPARE(cells.at(1).text, b.lines.value(1, QStringLiteral("fnomenkl_product_name")));
}

void ReportLayoutTest::rowTallerThanWhatIsLeftMovesOn()
{
    // Lines 1 to 3 fill 44,1 of the first page's 72 mm; the long fourth would cross
    // into the footer, so it opens the second page whole.
    const Built b(specification(5, 4));
    const ReportDocument &d = b.document;
    const int data = dataBand(d.reportTemplate());
    QCOMPARE(d.pageCount(), 2);
    int onFirst = 0;
    for (const PlacedBand &placed : d.bandsOn(0))
        onFirst += placed.band == data;
    QCOMPARE(onFirst, 3);
    QCOMPARE(d.bandsOn(1).first().line, 4);
    // The fourth line opens page 2 at the top margin, since no band comes before it there.
    QCOMPARE(d.bandsOn(1).first().top, 5.0);
}

// "upper" grows with its long answer. "beside" shares its top, so it takes the same height, and
// "below" moves down by the growth.
void ReportLayoutTest::textsBelowAGrowingTextMoveDown()
{
    ReportTemplate t = ReportTemplate::blank();
    ReportBand band{ReportBand::Kind::Title, QStringLiteral("T"), 20, {}, {}};
    band.objects.append(ReportObject::makeText(QStringLiteral("upper"), {0, 0, 30, 5}, QStringLiteral("[long]")));
    band.objects.append(ReportObject::makeText(QStringLiteral("beside"), {40, 0, 30, 5}, QStringLiteral("x")));
    band.objects.append(ReportObject::makeText(QStringLiteral("below"), {0, 10, 30, 5}, QStringLiteral("y")));
    t.bands.append(band);
    ReportDocument d(
        t, ExpressionEvaluator(
               [](const QString &) { return std::optional<QString>(QStringLiteral("слово ").repeated(40)); }, {}));
    d.build();
    const QList<PlacedObject> objects = d.objectsOn(0);
    const double growth = objects.at(0).rect.height() - 5;
    QVERIFY(growth > 10);
    QCOMPARE(objects.at(1).rect.height(), objects.at(0).rect.height());
    QCOMPARE(objects.at(2).rect.top(), 10 + 10 + growth);  // margin, its own top, the growth
    // The band grows by exactly as much as its tallest text.
    QCOMPARE(d.bandsOn(0).first().height, 20 + growth);
}

// Each band kind appears twice, once with growing texts and once with texts cut to size.
void ReportLayoutTest::textsGrowInEveryBandOrAreCut_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("grow");
    for (const auto &[kind, name] :
         {std::pair{ReportBand::Kind::Title, "title"}, std::pair{ReportBand::Kind::PageHeader, "page header"},
          std::pair{ReportBand::Kind::PageFooter, "page footer"}}) {
        QTest::addRow("%s grows", name) << int(kind) << true;
        QTest::addRow("%s cuts", name) << int(kind) << false;
    }
}

void ReportLayoutTest::textsGrowInEveryBandOrAreCut()
{
    QFETCH(int, kind);
    QFETCH(bool, grow);
    ReportTemplate t = ReportTemplate::blank();
    // The kind travels through the test data as an int and is converted back here.
    ReportBand band{ReportBand::Kind(kind), QStringLiteral("B"), 20, {}, {}};
    band.objects.append(
        ReportObject::makeText(QStringLiteral("upper"), {0, 0, 30, 5}, QStringLiteral("слово ").repeated(40)));
    band.objects.last().grow = grow;
    band.objects.append(ReportObject::makeText(QStringLiteral("below"), {0, 10, 30, 5}, QStringLiteral("y")));
    t.bands.append(band);
    // Forty data lines make the run span several pages.
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("lines"), 15, QStringLiteral("frxDBDataset1"), {}});
    const Built b(specification(40), t);
    const ReportDocument &d = b.document;
    // 210 mm paper minus two 5 mm margins.
    const double pageBottom = 210 - 10;

    double lastBottom = 0;
    for (int p = 0; p < d.pageCount(); ++p) {
        for (const PlacedBand &placed : d.bandsOn(p)) {
            // Band 0 is the band under test. lastBottom is the lowest bottom of every other band
            // on every page.
            if (placed.band != 0)
                lastBottom = std::max(lastBottom, placed.top + placed.height);
        }
    }
    const PlacedBand placed =
        d.bandsOn(0).at(ReportBand::Kind(kind) == ReportBand::Kind::PageFooter ? d.bandsOn(0).size() - 1 : 0);
    QCOMPARE(placed.band, 0);
    const QList<PlacedObject> objects = d.objectsOf(placed, 0);
    const double growth = objects.at(0).rect.height() - 5;
    if (grow) {
        QVERIFY2(growth > 10, qPrintable(QString::number(growth)));
        QCOMPARE(objects.at(1).rect.top(), placed.top + 10 + growth);
        QCOMPARE(placed.height, 20 + growth);
    } else {
        QCOMPARE(growth, 0.0);
        QCOMPARE(objects.at(1).rect.top(), placed.top + 10);
        QCOMPARE(placed.height, 20.0);
    }
    if (ReportBand::Kind(kind) == ReportBand::Kind::PageFooter) {
        // The grown footer stands on the bottom margin and its height is kept free.
        QCOMPARE(placed.top + placed.height, pageBottom);
        // The data rows stop above the grown footer, so its full height is kept free on the page.
        QVERIFY(lastBottom <= placed.top + 1e-6);
    }
}

void ReportLayoutTest::layoutInStepsPlacesAsTheWholeBuild()
{
    const Built whole(specification(300, 7));
    TableDataSet lines = specification(300, 7);
    ReportDocument steps(
        deliveredTemplate(),
        ExpressionEvaluator([](const QString &) { return std::optional<QString>(QStringLiteral("1,00")); },
                            {{QStringLiteral("frxDBDataset1"), &lines}}));
    // start lays out the first page and a few records, and no more.
    steps.start();
    // The first page is finished at once, and not much more.
    QCOMPARE(steps.finishedPages(), 1);
    QVERIFY(!steps.isComplete());
    QVERIFY(steps.recordsPlaced() < 10);
    QCOMPARE(steps.recordCount(), 301);  // the lines and the costs band
    int rounds = 0;
    // continueLayout returns true once the layout is complete. Even with a zero budget, each call
    // must make progress, or the loop would not end.
    while (!steps.continueLayout(std::chrono::milliseconds(0)))
        ++rounds;
    QVERIFY(rounds > 3);
    QCOMPARE(steps.pageCount(), whole.document.pageCount());
    QCOMPARE(steps.finishedPages(), steps.pageCount());
    for (int p = 0; p < steps.pageCount(); ++p) {
        // Band by band, the result must equal that of the whole build.
        const QList<PlacedBand> &a = steps.bandsOn(p), &e = whole.document.bandsOn(p);
        QCOMPARE(a.size(), e.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(a.at(i).band, e.at(i).band);
            QCOMPARE(a.at(i).record, e.at(i).record);
            QCOMPARE(a.at(i).top, e.at(i).top);
            QCOMPARE(a.at(i).height, e.at(i).height);
        }
    }
}

void ReportLayoutTest::aVariableThatFailsStopsTheStart()
{
    // The failing variable prints only after the last line, many pages on: the
    // start fails before any page is shown, not the layout later.
    ReportTemplate t = deliveredTemplate();
    // A band after the lines whose text asks for the failing variable.
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("after"), 5, {}, {}});
    t.bands.last().objects.append(ReportObject::makeText(QStringLiteral("x"), {0, 0, 20, 5}, QStringLiteral("[bad]")));
    TableDataSet lines = specification(100);
    ReportDocument d(t, ExpressionEvaluator(
                            [](const QString &name) -> std::optional<QString> {
                                if (name == QStringLiteral("bad"))
                                    throw ReportError(QStringLiteral("bad is not a number"));
                                return QStringLiteral("1,00");
                            },
                            {{QStringLiteral("frxDBDataset1"), &lines}}));
    // The throw comes from start itself, and no page is left built.
    QVERIFY_THROWS_EXCEPTION(ReportError, d.start());
    QCOMPARE(d.pageCount(), 0);
}

void ReportLayoutTest::narrowerSheetScalesEveryColumnOnIt()
{
    Built b(specification(30));
    ReportDocument &d = b.document;
    const int landscapePages = d.pageCount();
    ReportPageSetup portrait = d.reportTemplate().page;
    portrait.landscape = false;
    // 210 mm minus 10 + 10 mm leaves 190 mm of paper width.
    portrait.marginLeft = portrait.marginRight = 10;
    d.setPage(portrait);
    // Changing the page drops the built pages until build runs again.
    QCOMPARE(d.pageCount(), 0);
    d.build();
    QCOMPARE(d.pageSize(), QSizeF(210, 297));
    // 287 mm of the template's width on 190 mm of paper.
    QCOMPARE(d.scale(), 190.0 / 287.0);
    QVERIFY(d.pageCount() < landscapePages);
    for (int p = 0; p < d.pageCount(); ++p) {
        for (const PlacedObject &o : d.objectsOn(p)) {
            // Object rectangles are in template millimetres, so they are scaled to the sheet
            // before checking.
            const QRectF onSheet(o.rect.topLeft() * d.scale(), o.rect.size() * d.scale());
            QVERIFY2(onSheet.left() >= 10 - 1e-6 && onSheet.right() <= 200 + 1e-6, qPrintable(o.object->name));
            // 297 mm minus the 5 mm bottom margin.
            QVERIFY2(onSheet.bottom() <= 297 - 5 + 1e-6, qPrintable(o.object->name));
        }
    }
    // A sheet wide enough keeps the template's size.
    ReportPageSetup a3 = portrait;
    // A3 portrait: 297 − 5 − 5 = 287 mm, the template's full width, so the scale is 1.
    a3.paperWidth = 297;
    a3.paperHeight = 420;
    a3.marginLeft = a3.marginRight = 5;
    d.setPage(a3);
    QCOMPARE(d.scale(), 1.0);
}

void ReportLayoutTest::dataBandsWithoutOrWithUnknownSets()
{
    ReportTemplate t = ReportTemplate::blank();
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("once"), 5, {}, {}});
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("unknown"), 5, QStringLiteral("frxDBDataset2"), {}});
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("lines"), 5, QStringLiteral("frxDBDataset1"), {}});
    const Built b(specification(2), t);
    QList<int> printed;
    for (const PlacedBand &placed : b.document.bandsOn(0))
        printed.append(placed.band);
    // "once" has no data set and prints a single time, the unknown set prints nothing, and the two
    // lines print band 2 twice.
    QCOMPARE(printed, (QList<int>{0, 2, 2}));
}

QTEST_MAIN(ReportLayoutTest)
#include "tst_reportlayout.moc"
