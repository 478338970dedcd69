/*
 * Paints text boxes into images and checks the pixels: a frame inks just the sides asked for, and
 * text that does not fit never spills outside its box. Height sizing is checked against a
 * QTextLayout built here with the same font, wrap mode, width and padding.
 */
#include "reportunits.h"
#include "textbox.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

class TextBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void frameDrawsTheChosenSides_data();
    void frameDrawsTheChosenSides();
    void textThatDoesNotFitIsCutAtItsEdges_data();
    void textThatDoesNotFitIsCutAtItsEdges();
    void longWordsBreakWhereTheLineIsFull_data();
    void longWordsBreakWhereTheLineIsFull();
};

void TextBoxTest::frameDrawsTheChosenSides_data()
{
    QTest::addColumn<QString>("sides");  // of "ltrb", the sides drawn
    QTest::newRow("none") << "";
    QTest::newRow("all") << "ltrb";
    QTest::newRow("left and bottom") << "lb";
    QTest::newRow("top") << "t";
    QTest::newRow("right") << "r";
}

void TextBoxTest::frameDrawsTheChosenSides()
{
    QFETCH(QString, sides);
    ReportObject o = ReportObject::makeText(QStringLiteral("c"), {0, 0, 20, 10}, {});
    o.frame.left = sides.contains(QLatin1Char('l'));
    o.frame.top = sides.contains(QLatin1Char('t'));
    o.frame.right = sides.contains(QLatin1Char('r'));
    o.frame.bottom = sides.contains(QLatin1Char('b'));
    o.lineWidth = 0.5;
    // The box spans x 10 to 90 and y 10 to 50, so the probes below sit midway along each edge and
    // at its middle.
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Empty text, so any ink can only come from the frame.
        TextBox::paint(painter, o, {}, QRectF(10, 10, 80, 40));
    }
    auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    QCOMPARE(inked(10, 30), o.frame.left);
    QCOMPARE(inked(50, 10), o.frame.top);
    QCOMPARE(inked(90, 30), o.frame.right);
    QCOMPARE(inked(50, 50), o.frame.bottom);
    QVERIFY(!inked(50, 30));
}

void TextBoxTest::textThatDoesNotFitIsCutAtItsEdges_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("wrapped lines below the box") << true;
    QTest::newRow("one line beyond the right edge") << false;
}

void TextBoxTest::textThatDoesNotFitIsCutAtItsEdges()
{
    QFETCH(bool, wrap);
    ReportObject o = ReportObject::makeText(QStringLiteral("t"), {0, 0, 20, 5}, {});
    o.wordWrap = wrap;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The box is small within a large image, so text that escaped it would land on white pixels
    // the loop below counts.
    const QRect box(20, 20, 100, 20);
    {
        QPainter painter(&image);
        TextBox::paint(painter, o, QStringLiteral("Продавец подписывает договор поставки ").repeated(6), box);
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The threshold of 160, lighter than the frame test's 128, also counts the pale edges
            // of smoothed glyphs.
            if (qGray(image.pixel(x, y)) < 160)
                ++(box.contains(x, y) ? inside : outside);
        }
    }
    // Ink inside shows the text was drawn at all, so an outside count of zero means clipped, not
    // missing.
    QVERIFY(inside > 50);
    QCOMPARE(outside, 0);
}

// A word wider than its cell is broken wherever a line is full, as the layout
// breaks it by itself, and words that fit are never broken: the text needs the
// same height as the layout's own breaking gives it.
void TextBoxTest::longWordsBreakWhereTheLineIsFull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("widthMm");
    // Repeating without spaces gives one word far wider than any cell tried here.
    const QString word = QStringLiteral("ЭмальRAL9003").repeated(250);
    QTest::newRow("one word") << word << 21.0;
    QTest::newRow("between words") << QStringLiteral("Лак матовый ") + word + QStringLiteral(" на два слоя") << 21.0;
    QTest::newRow("after a line break") << QStringLiteral("Эмаль\n") + word << 40.0;
    QTest::newRow("two long words") << word + QStringLiteral(" ") + word << 13.0;
    QTest::newRow("hyphens inside") << QStringLiteral("Фанера-ФК-").repeated(300) << 21.0;
    QTest::newRow("short words only") << QStringLiteral("Ступень забежная с подступенком ").repeated(40) << 21.0;
}

void TextBoxTest::longWordsBreakWhereTheLineIsFull()
{
    QFETCH(QString, text);
    QFETCH(double, widthMm);
    ReportObject o = ReportObject::makeText(QStringLiteral("t"), {0, 0, widthMm, 5}, {});
    o.wordWrap = true;
    o.fontSize = 11;

    QString plain = text;
    // QTextLayout does not break at a newline, so it becomes the line separator it does break at.
    plain.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(plain, TextBox::fontOf(o));
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The layout width is the cell's width in pixels less the horizontal padding on both sides.
    const double width = mmToPx(widthMm) - 2 * TextBox::kPaddingX;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();

    // The expected height adds the vertical padding on both sides and converts back to mm;
    // QCOMPARE on doubles tolerates rounding noise.
    QCOMPARE(TextBox::neededHeight(o, text, widthMm), pxToMm(height + 2 * TextBox::kPaddingY));
}

QTEST_MAIN(TextBoxTest)
#include "tst_textbox.moc"
