#include "textbox.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TextBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void frameDrawsTheChosenSides_data();
    void frameDrawsTheChosenSides();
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
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TextBox::paint(painter, o, {}, QRectF(10, 10, 80, 40));
    }
    auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    QCOMPARE(inked(10, 30), o.frame.left);
    QCOMPARE(inked(50, 10), o.frame.top);
    QCOMPARE(inked(90, 30), o.frame.right);
    QCOMPARE(inked(50, 50), o.frame.bottom);
    QVERIFY(!inked(50, 30));
}

QTEST_MAIN(TextBoxTest)
#include "tst_textbox.moc"
