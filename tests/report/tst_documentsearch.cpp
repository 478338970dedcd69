/*
 * Fills the delivered template with a 30-line specification, builds it, and checks DocumentSearch
 * over the pages. hitsOn is checked page by page, and next() forwards and backwards with
 * wrap-around. rectsOf must place a hit's marks inside its object at the document's scale.
 */
#include "documentsearch.h"
#include "reportfixture.h"
#include "reportunits.h"
#include "textbox.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace reportfixture;

class DocumentSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void findsEveryPlaceInTurnAndGoesRound();
    void placesAreDrawnInsideTheirObjects();
};

namespace {

struct Built
{
    // Declared before document so it is constructed first; the evaluator refers to it by address
    // under the name frxDBDataset1.
    TableDataSet lines = specification(30, 12);
    ReportDocument document{
        deliveredTemplate(),
        ExpressionEvaluator([](const QString &) { return std::optional<QString>(QStringLiteral("1,00")); },
                            {{QStringLiteral("frxDBDataset1"), &lines}})};
    Built() { document.build(); }
};

}  // namespace

void DocumentSearchTest::findsEveryPlaceInTurnAndGoesRound()
{
    const Built b;
    const ReportDocument &d = b.document;
    // "Ступень N" names 29 lines; line 12's long name says "Ступень забежная" three times.
    QList<TextHit> all;
    for (int p = 0; p < d.pageCount(); ++p)
        all += DocumentSearch::hitsOn(d, p, QStringLiteral("ступень"));
    QCOMPARE(all.size(), 29 + 3);
    QCOMPARE(all.first().page, 0);
    QCOMPARE(all.last().page, d.pageCount() - 1);

    std::optional<TextHit> hit;
    for (const TextHit &expected : all) {
        // Case is ignored, so "СТУПЕНЬ" yields the same places as "ступень"; an empty previous hit
        // starts from the first place.
        hit = DocumentSearch::next(d, QStringLiteral("СТУПЕНЬ"), hit);
        QVERIFY(hit);
        QCOMPARE(*hit, expected);
    }
    // After the last place the search goes round to the first, and back again.
    QCOMPARE(*DocumentSearch::next(d, QStringLiteral("ступень"), hit), all.first());
    // With the fourth argument true the search goes backwards, so from the first place it wraps to
    // the last.
    QCOMPARE(*DocumentSearch::next(d, QStringLiteral("ступень"), all.first(), true), all.last());
    QCOMPARE(*DocumentSearch::next(d, QStringLiteral("ступень"), all.at(5), true), all.at(4));
    QVERIFY(!DocumentSearch::next(d, QStringLiteral("лестница винтовая"), std::nullopt));
}

void DocumentSearchTest::placesAreDrawnInsideTheirObjects()
{
    Built b;
    ReportDocument &d = b.document;
    // On a portrait sheet, scaled down: the marks follow the scale.
    ReportPageSetup portrait = d.reportTemplate().page;
    portrait.landscape = false;
    d.setPage(portrait);
    // Built again so the pages and scale follow the portrait sheet.
    d.build();
    const std::optional<TextHit> hit = DocumentSearch::next(d, QStringLiteral("подступенком"), std::nullopt);
    QVERIFY(hit);
    const PlacedObject placed = d.objectsOn(hit->page).at(hit->object);
    // The object's rectangle goes from millimetres to pixels and is then multiplied by the scale,
    // giving the same space rectsOf answers in.
    const QRectF object(QPointF(mmToPx(placed.rect.left()), mmToPx(placed.rect.top())) * d.scale(),
                        QSizeF(mmToPx(placed.rect.width()), mmToPx(placed.rect.height())) * d.scale());
    const QList<QRectF> rects = DocumentSearch::rectsOf(d, *hit);
    QCOMPARE(rects.size(), 1);
    QVERIFY(object.contains(rects.first()));
    // About as wide as the word in the cell's font, scaled.
    const double width =
        QFontMetricsF(TextBox::fontOf(*placed.object)).horizontalAdvance(QStringLiteral("подступенком"));
    // A 2 px tolerance allows for rounding between the font's advance and the drawn marks.
    QVERIFY2(std::abs(rects.first().width() - width * d.scale()) < 2,
             qPrintable(QString::number(rects.first().width())));
}

QTEST_MAIN(DocumentSearchTest)
#include "tst_documentsearch.moc"
