/*
 * Checks that report templates survive being written to XML and read back, and that bad input is
 * refused with a message that says why. A helper builds a template with a page, four bands and
 * text, frame, picture and line objects; it is round-tripped in memory and through a file and must
 * compare equal. A data-driven test feeds damaged, foreign or unsafe documents to the reader and
 * expects a TemplateError whose message holds a given fragment. A missing path and a named pipe
 * must be refused too.
 */
#include "templatefile.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A picture of coloured noise as PNG: its pixels take a long compressed stream.
QByteArray noisePng()
{
    QImage image(64, 64, QImage::Format_RGB32);
    // The fixed seed gives the same pixels, and so the same PNG bytes, on every run, which keeps
    // the round trip and the cut-short picture case repeatable.
    quint32 seed = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Wraps the PNG, as base64, in a data band with one named picture, so that a failure message can
// be checked for that name.
QByteArray pictureBand(const QByteArray &png)
{
    return "<band kind=\"data\" height=\"5\"><picture name=\"Логотип\" x=\"0\" y=\"0\" width=\"1\" "
           "height=\"1\">"
           + png.toBase64() + "</picture></band>";
}

// Sets all seven page values, a note, and bands of four kinds with fractional heights and a data
// set, so each must survive a round trip for the equality checks to pass.
ReportTemplate everyProperty()
{
    ReportTemplate t;
    t.comment = QStringLiteral(" Бланк заказа:\n     реквизиты продавца внизу. ");
    t.page = {148, 210, true, 1.5, 2.5, 3.5, 4.5};
    ReportBand title{ReportBand::Kind::Title, QStringLiteral("T"), 20.25, {}, {}};
    // The text starts and ends with blanks and holds a line end, brackets, an ampersand, angle
    // brackets and quotes, which the writer must escape and the reader restore exactly.
    ReportObject text = ReportObject::makeText(QStringLiteral("a"), {1.1, 2.2, 30, 4.4},
                                               QStringLiteral("  Итого: [x] & <y> \"z\"\nвторая строка  "));
    text.fontFamily = QStringLiteral("Times New Roman");
    text.fontSize = 16;
    text.bold = true;
    text.italic = true;
    text.color = QColor(0x11, 0x22, 0x33);
    text.hAlign = ReportObject::HAlign::Right;
    text.vAlign = ReportObject::VAlign::Bottom;
    text.wordWrap = false;
    text.grow = false;
    text.frame = true;
    text.background = QColor(0xcc, 0xff, 0xcc);
    text.lineWidth = 0.5;
    title.objects.append(text);
    // Only the left and bottom sides are framed here, against the text's frame set as a whole, so
    // both forms of a frame are compared.
    ReportObject cell = ReportObject::makeText(QStringLiteral("c"), {0, 10, 5, 5}, {});
    cell.frame.left = true;
    cell.frame.bottom = true;
    title.objects.append(cell);
    title.objects.append(ReportObject::makePicture(QStringLiteral("p"), {0, 0, 10, 5}, noisePng()));
    // The line runs from right to left; reading it back with its ends swapped would fail the band
    // comparison.
    ReportObject line = ReportObject::makeLine(QStringLiteral("l"), {10, 5}, {0, 5});
    line.lineWidth = 1;
    line.color = Qt::red;
    title.objects.append(line);
    t.bands.append(title);
    t.bands.append({ReportBand::Kind::PageHeader, QStringLiteral("H"), 7, {}, {}});
    // Only this band names a data set, and 14.7 has no exact binary form, so the written number
    // needs enough digits to read back equal.
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("D"), 14.7, QStringLiteral("set"), {}});
    t.bands.append({ReportBand::Kind::PageFooter, QStringLiteral("F"), 86, {}, {}});
    return t;
}

// Builds a minimal document with a 210 by 297 page around the given bands; a test passes another
// root element to try other versions.
QByteArray wrap(const QByteArray &bands, const QByteArray &root = "<c_tamrik-report version=\"1\">")
{
    return root + "<page paper-width=\"210\" paper-height=\"297\"/>" + bands + "</c_tamrik-report>";
}

}  // namespace

class TemplateFileTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsEveryProperty();
    void saveAndLoadAFile();
    void damagedOrForeignInputFails_data();
    void damagedOrForeignInputFails();
    void missingFileNamesIt();
    void pipeIsRefused();
};

void TemplateFileTest::roundTripKeepsEveryProperty()
{
    const ReportTemplate t = everyProperty();
    const ReportTemplate back = TemplateFile::fromXml(TemplateFile::toXml(t));
    QCOMPARE(back.page, t.page);
    QCOMPARE(back.bands.size(), t.bands.size());
    for (int i = 0; i < t.bands.size(); ++i)
        QVERIFY2(back.bands.at(i) == t.bands.at(i), qPrintable(t.bands.at(i).name));
    // Leading and trailing blanks and line ends of a text survive, and so does the
    // file's note before the root, written back before it.
    QCOMPARE(back.bands.first().objects.first().text, t.bands.first().objects.first().text);
    QCOMPARE(back.comment, t.comment);
    // The note is written as an XML comment on its own line between the declaration and the root
    // element.
    QVERIFY(TemplateFile::toXml(t).contains("?>\n<!--" + t.comment.toUtf8() + "-->\n<c_tamrik-report"));
    // A text written without "grow" grows with its content, as texts always did.
    const ReportTemplate plain =
        TemplateFile::fromXml(wrap("<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" "
                                   "height=\"1\"/></band>"));
    QVERIFY(plain.bands.first().objects.first().grow);
    QVERIFY(plain.comment.isEmpty());
}

void TemplateFileTest::saveAndLoadAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
    TemplateFile::save(everyProperty(), path);
    QVERIFY(TemplateFile::load(path) == everyProperty());
    // Saving again over it replaces it whole.
    ReportTemplate changed = everyProperty();
    changed.bands.removeLast();
    TemplateFile::save(changed, path);
    // Four bands were saved first, so reading three back shows the second save replaced the file
    // rather than keeping old content.
    QCOMPARE(TemplateFile::load(path).bands.size(), 3);
}

void TemplateFileTest::damagedOrForeignInputFails_data()
{
    // Each row gives bytes to read and a fragment the error message must contain, so each refusal
    // is checked for its reason and not only for failing.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "не является XML";
    // The length is passed because the data starts with a NUL byte, at which the literal would
    // otherwise end.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02PK\x03\x04garbage", 15) << "строка";
    QTest::newRow("truncated") << wrap("<band kind=\"data\" height=\"5\"><text x=\"1\"").left(120) << "строка";
    QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?><Report><Page/></Report>")
                                  << "это не шаблон c_tamrik";
    QTest::newRow("json") << QByteArray("{\"bands\": []}") << "строка 1";
    QTest::newRow("newer version") << wrap("", "<c_tamrik-report version=\"2\">") << "версия";
    QTest::newRow("no page") << QByteArray("<c_tamrik-report version=\"1\"></c_tamrik-report>") << "<page>";
    // A comma as decimal mark is refused, and the message quotes the attribute as written.
    QTest::newRow("bad number") << wrap("<band kind=\"data\" height=\"5,5\"/>") << "height=\"5,5\"";
    QTest::newRow("negative size") << wrap(
        "<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"-3\" height=\"5\"/></band>")
                                   << "width=\"-3\"";
    QTest::newRow("missing geometry") << wrap("<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\"/></band>")
                                      << "width";
    QTest::newRow("unknown band") << wrap("<band kind=\"summary\" height=\"5\"/>") << "summary";
    QTest::newRow("unknown object") << wrap("<band kind=\"data\" height=\"5\"><chart/></band>") << "<chart>";
    QTest::newRow("bad colour") << wrap(
        "<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
        "background=\"green\"/></band>")
                                << "цвет";
    QTest::newRow("unknown frame side") << wrap(
        "<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
        "frame=\"left middle\"/></band>")
                                        << "frame=\"left middle\"";
    QTest::newRow("bad picture") << wrap(
        "<band kind=\"data\" height=\"5\"><picture x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
        "%%%</picture></band>") << "повреждён";
    // This decodes as base64 but does not begin as a PNG does, so it is refused by format.
    QTest::newRow("picture not png") << wrap(
        "<band kind=\"data\" height=\"5\"><picture x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
        "R0lGODlh</picture></band>") << "PNG";
    // A picture that stops short would print as nothing.
    QTest::newRow("picture cut short") << wrap(pictureBand(noisePng().chopped(2000)))
                                       << "рисунок \"Логотип\" повреждён: PNG не читается";
    // A document type declaration is refused outright, so the entity defined in it is never
    // expanded into the text.
    QTest::newRow("document type declaration")
        << "<!DOCTYPE c_tamrik-report [<!ENTITY a \"aaaaaaaaaa\">]>"
               + wrap(
                   "<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\">&a;"
                   "</text></band>")
        << "DTD";
    // Left and right margins of 150 and 100 add to 250, more than the 210 paper width, leaving no
    // room to print.
    QTest::newRow("margins eat the page") << QByteArray(
        "<c_tamrik-report version=\"1\"><page paper-width=\"210\" paper-height=\"297\" "
        "margin-left=\"150\" margin-right=\"100\"/></c_tamrik-report>")
                                          << "поля";
}

void TemplateFileTest::damagedOrForeignInputFails()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    // Any return from fromXml fails the row; the thrown message must contain the fragment and is
    // printed in full when it does not.
    try {
        TemplateFile::fromXml(data);
        QFAIL("the input was accepted");
    } catch (const TemplateError &error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TemplateFileTest::missingFileNamesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
    try {
        TemplateFile::load(path);
        QFAIL("a missing file was loaded");
    } catch (const TemplateError &error) {
        // The path must appear in the message with the platform's native separators.
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), qPrintable(error.message()));
    }
}

// A pipe given as the template would keep the opening waiting for ever.
void TemplateFileTest::pipeIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
    // mkfifo makes a named pipe at the path; a zero result means it exists before load is tried.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    try {
        TemplateFile::load(path);
        QFAIL("a pipe was loaded");
    } catch (const TemplateError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("не является файлом шаблона")), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TemplateFileTest)
#include "tst_templatefile.moc"
