/*
 * Reads and writes report templates as XML: fromXml and load turn a file into a ReportTemplate,
 * and toXml and save turn one back into a file. One stream reader is shared by parse, readBand and
 * readObject, and each of them consumes its element through the end tag before returning. The
 * Reader helper converts the attributes it is asked for and throws TemplateError with the current
 * line when a value is bad. Attributes left out keep the defaults of the freshly built object, and
 * the writer leaves out some attributes that match those defaults. Errors reach the caller as
 * TemplateError: load puts the path in front of the message, and save converts FileError into it.
 */
#include "templatefile.h"

#include "files/fileerror.h"
#include "files/savedfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

// Keeps the message twice: in the std::runtime_error base, for what(), and as the QString
// m_message. load uses error.message() to rebuild a parse error with the path in front.
TemplateError::TemplateError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{}

namespace {

// The name of the root element; parse rejects any other root.
constexpr auto kRoot = "c_tamrik-report";
// Only this version is read. parse compares the root's version attribute for equality, so a file
// without the attribute, which reads as 0, fails too.
constexpr int kVersion = 1;
// A 32 MiB limit on a template file, which load checks before reading.
constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
// Upper bound for every length Reader accepts, and its negation is the lower bound for positions;
// for example, x="-6000" or width="5001" is rejected.
constexpr double kMaxLength = 5000;  // mm: larger than any paper

struct Name
{
    ReportBand::Kind kind;
    const char *text;
};
// One table serves both directions, so the kind names that toXml writes are exactly the ones
// readBand accepts.
constexpr Name kBandKinds[] = {
    {ReportBand::Kind::Title, "title"},
    {ReportBand::Kind::PageHeader, "page-header"},
    {ReportBand::Kind::Data, "data"},
    {ReportBand::Kind::PageFooter, "page-footer"},
};

// Returns an empty string for a kind missing from the table; readBand then rejects such a band
// when the file is loaded again.
QString bandKindName(ReportBand::Kind kind)
{
    for (const Name &n : kBandKinds) {
        if (n.kind == kind)
            return QString::fromLatin1(n.text);
    }
    return {};
}

QString number(double v)
{
    // Writes twelve significant digits: 210 stays "210", 12.7 stays "12.7", and 1/3 becomes
    // "0.333333333333", so values survive a save and load only to that precision.
    return QString::number(v, 'g', 12);
}

QString boolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QString frameText(const ReportFrame &f)
{
    // All sides or none collapse to "true" or "false". Otherwise the drawn sides are listed in a
    // fixed order; for example, left and bottom give "left bottom", which Reader::frame parses
    // back.
    if (f.all() || !f.any())
        return boolText(f.any());
    QStringList sides;
    if (f.left)
        sides.append(QStringLiteral("left"));
    if (f.top)
        sides.append(QStringLiteral("top"));
    if (f.right)
        sides.append(QStringLiteral("right"));
    if (f.bottom)
        sides.append(QStringLiteral("bottom"));
    return sides.join(QLatin1Char(' '));
}

// Left, and any value the switch does not list, falls through to "left", the word that kHAligns
// maps back to HAlign::Left.
QString hAlignName(ReportObject::HAlign a)
{
    switch (a) {
    case ReportObject::HAlign::Center:
        return QStringLiteral("center");
    case ReportObject::HAlign::Right:
        return QStringLiteral("right");
    case ReportObject::HAlign::Left:
        break;
    }
    return QStringLiteral("left");
}

QString vAlignName(ReportObject::VAlign a)
{
    switch (a) {
    case ReportObject::VAlign::Center:
        return QStringLiteral("center");
    case ReportObject::VAlign::Bottom:
        return QStringLiteral("bottom");
    case ReportObject::VAlign::Top:
        break;
    }
    return QStringLiteral("top");
}

// Reads attributes of the current element, failing with the line number.
class Reader
{
public:
    explicit Reader(QXmlStreamReader &xml) : m_xml(xml) {}

    // Never returns: flag, choice and the other callers that end on fail rely on the throw instead
    // of a return value. The message starts with the stream's current line number.
    [[noreturn]] void fail(const QString &what) const
    {
        throw TemplateError(QStringLiteral("строка %1: %2").arg(m_xml.lineNumber()).arg(what));
    }

    bool has(const char *name) const { return m_xml.attributes().hasAttribute(QLatin1String(name)); }
    // Returns the raw attribute without any check. The fallback is used only when the attribute is
    // absent, so an empty value stays empty.
    QString text(const char *name, const QString &fallback = {}) const
    {
        return has(name) ? m_xml.attributes().value(QLatin1String(name)).toString() : fallback;
    }

    // An absent attribute gives the fallback. A present one must parse as a finite number in [min,
    // kMaxLength]; with min 0, "12.5" passes, while "-3", "abc", "inf" and "6000" throw.
    double length(const char *name, double fallback, double min = 0) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = text(name).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > kMaxLength)
            fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), text(name)));
        return v;
    }

    // Works like length, except that an absent attribute is an error. The fallback 0 passed on is
    // never used, because the attribute is known to exist by then.
    double required(const char *name, double min = 0) const
    {
        if (!has(name))
            fail(QStringLiteral("у элемента <%1> нет атрибута %2").arg(m_xml.name(), QLatin1String(name)));
        return length(name, 0, min);
    }

    // Follows the same pattern for integers in [min, max]. For example, size="600" fails against
    // readObject's limit of 500, and "12.5" fails toInt.
    int integer(const char *name, int fallback, int min, int max) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const int v = text(name).toInt(&ok);
        if (!ok || v < min || v > max)
            fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), text(name)));
        return v;
    }

    // Only the exact words "true" and "false" are accepted; "1", "yes" and "True" throw.
    bool flag(const char *name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name);
        if (v == QStringLiteral("true"))
            return true;
        if (v == QStringLiteral("false"))
            return false;
        fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), v));
    }

    // An empty value means no colour and yields an invalid QColor, which is how a background is
    // switched off. Any other value must be a '#' form that QColor accepts, so a name like "red"
    // is refused even though fromString knows it.
    QColor color(const char *name, const QColor &fallback) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name);
        if (v.isEmpty())
            return QColor();
        const QColor c = QColor::fromString(v);
        if (!c.isValid() || !v.startsWith(QLatin1Char('#')))
            fail(QStringLiteral("недопустимый цвет %1=\"%2\"").arg(QLatin1String(name), v));
        return c;
    }

    // "true" or "false" for all sides or none, or the drawn sides as words
    // separated by blanks: "left top right bottom".
    ReportFrame frame(const char *name, const ReportFrame &fallback) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name);
        // These two words are handled before splitting, so they never mix with side words: "true
        // left" fails on the unknown word "true".
        if (v == QStringLiteral("true") || v == QStringLiteral("false"))
            return ReportFrame(v == QStringLiteral("true"));
        ReportFrame f;
        // Repeated words are harmless. A value made only of blanks splits into an empty list and
        // is rejected below.
        const QStringList sides = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &side : sides) {
            if (side == QStringLiteral("left"))
                f.left = true;
            else if (side == QStringLiteral("top"))
                f.top = true;
            else if (side == QStringLiteral("right"))
                f.right = true;
            else if (side == QStringLiteral("bottom"))
                f.bottom = true;
            else
                fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), v));
        }
        if (sides.isEmpty())
            fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), v));
        return f;
    }

    // Maps an attribute to an enum through a table of value and word pairs. The array size N comes
    // from the table itself, and an unknown word throws.
    template <typename E, size_t N>
    E choice(const char *name, E fallback, const std::pair<E, const char *> (&names)[N]) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name);
        for (const auto &[value, n] : names) {
            if (v == QLatin1String(n))
                return value;
        }
        fail(QStringLiteral("недопустимое значение %1=\"%2\"").arg(QLatin1String(name), v));
    }

    // Positions may go as low as -kMaxLength. Width and height may be negative only when
    // allowNegative is set, which readObject does for lines alone.
    QRectF rect(bool allowNegative) const
    {
        const double min = allowNegative ? -kMaxLength : 0;
        const double x = required("x", -kMaxLength);
        const double y = required("y", -kMaxLength);
        const double width = required("width", min);
        return QRectF(x, y, width, required("height", min));
    }

private:
    QXmlStreamReader &m_xml;
};

// The word tables for choice(); each word matches what hAlignName, vAlignName and toXml write.
constexpr std::pair<ReportObject::HAlign, const char *> kHAligns[] = {{ReportObject::HAlign::Left, "left"},
                                                                      {ReportObject::HAlign::Center, "center"},
                                                                      {ReportObject::HAlign::Right, "right"}};
constexpr std::pair<ReportObject::VAlign, const char *> kVAligns[] = {{ReportObject::VAlign::Top, "top"},
                                                                      {ReportObject::VAlign::Center, "center"},
                                                                      {ReportObject::VAlign::Bottom, "bottom"}};
constexpr std::pair<bool, const char *> kOrientations[] = {{false, "portrait"}, {true, "landscape"}};

// Whether the PNG decodes to its last row without a complaint of the decoder.
bool decodesWhole(const QByteArray &png)
{
    // Reads the bytes through an in-memory buffer with the format fixed to PNG, so a truncated or
    // corrupt stream makes read() fail or leaves the image null.
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    QImage image;
    return reader.read(&image) && !image.isNull();
}

// Dispatches on the element name. Each branch that does not throw consumes the element through its
// end tag, which readBand's readNextStartElement loop needs in order to reach the next sibling.
ReportObject readObject(QXmlStreamReader &xml, const Reader &r)
{
    ReportObject o;
    const auto element = xml.name();
    // The name is read for every kind; an absent one gives an empty name, which writeObject leaves
    // out again.
    o.name = r.text("name");
    if (element == QLatin1String("text")) {
        o.kind = ReportObject::Kind::Text;
        o.rect = r.rect(false);
        o.fontFamily = r.text("font", o.fontFamily);
        // The font size must be between 1 and 500 when given.
        o.fontSize = r.integer("size", o.fontSize, 1, 500);
        o.bold = r.flag("bold", o.bold);
        o.italic = r.flag("italic", o.italic);
        o.color = r.color("color", o.color);
        o.hAlign = r.choice("halign", o.hAlign, kHAligns);
        o.vAlign = r.choice("valign", o.vAlign, kVAligns);
        o.wordWrap = r.flag("wrap", o.wordWrap);
        o.grow = r.flag("grow", o.grow);
        o.frame = r.frame("frame", o.frame);
        o.background = r.color("background", o.background);
        o.lineWidth = r.length("line-width", o.lineWidth);
        // Reads the text content and moves past the end tag. A child element inside sets the
        // stream's error, which stops the loops above and is reported by the hasError check in
        // parse.
        o.text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    } else if (element == QLatin1String("picture")) {
        o.kind = ReportObject::Kind::Picture;
        o.rect = r.rect(false);
        // Surrounding whitespace is trimmed before decoding, and decoding aborts on any invalid
        // character instead of skipping it.
        const QByteArray data = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed().toLatin1();
        auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            r.fail(QStringLiteral("рисунок \"%1\" повреждён").arg(o.name));
        o.picture = *decoded;
        // An empty picture is allowed; any other data must begin with the PNG signature.
        if (!o.picture.isEmpty() && !o.picture.startsWith("\x89PNG\r\n\x1a\n"))
            r.fail(QStringLiteral("рисунок \"%1\" не в формате PNG").arg(o.name));
        // A picture that does not decode whole would print as nothing.
        if (!o.picture.isEmpty() && !decodesWhole(o.picture))
            r.fail(QStringLiteral("рисунок \"%1\" повреждён: PNG не читается").arg(o.name));
    } else if (element == QLatin1String("line")) {
        o.kind = ReportObject::Kind::Line;
        o.rect = r.rect(true);
        o.lineWidth = r.length("line-width", o.lineWidth);
        o.color = r.color("color", o.color);
        // A line has no content, so the rest of its element is skipped up to the end tag.
        xml.skipCurrentElement();
    } else {
        r.fail(QStringLiteral("неизвестный элемент <%1>").arg(element));
    }
    return o;
}

ReportBand readBand(QXmlStreamReader &xml, const Reader &r)
{
    ReportBand band;
    // An absent kind reads as empty and matches no table entry, so it fails like an unknown word.
    const QString kind = r.text("kind");
    bool known = false;
    for (const Name &n : kBandKinds) {
        if (kind == QLatin1String(n.text)) {
            band.kind = n.kind;
            known = true;
        }
    }
    if (!known)
        r.fail(QStringLiteral("неизвестный вид полосы \"%1\"").arg(kind));
    band.name = r.text("name");
    // The height is required and may not be negative; 0 is accepted.
    band.height = r.required("height");
    // This is empty when absent; toXml writes it back only when it is set.
    band.dataSet = r.text("dataset");
    // Each child start element is one object. The loop ends at the band's end tag or on a stream
    // error.
    while (xml.readNextStartElement())
        band.objects.append(readObject(xml, r));
    return band;
}

ReportTemplate parse(QXmlStreamReader &xml)
{
    const Reader r(xml);
    // The comments before the root element are the file's own notes, kept on saving.
    QStringList comments;
    // Walks the prolog up to the first start element, collecting comments. The loop also stops at
    // the end of the stream or on an error.
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
        if (xml.isComment())
            comments.append(xml.text().toString());
        // A template never needs one, and its entities are how a small file would
        // expand to gigabytes.
        if (xml.isDTD())
            r.fail(QStringLiteral("объявление DTD в шаблоне не допускается"));
    }
    // Reached when the stream ended or failed before any element, as with an empty file or text
    // that is not XML.
    if (!xml.isStartElement())
        r.fail(QStringLiteral("файл пуст или не является XML"));
    if (xml.name() != QLatin1String(kRoot))
        r.fail(QStringLiteral("это не шаблон c_tamrik (корневой элемент <%1>)").arg(xml.name()));
    // The range 0..1000000 only bounds the conversion. An absent version gives 0, which then fails
    // the equality check against kVersion.
    const int version = r.integer("version", 0, 0, 1000000);
    if (version != kVersion)
        r.fail(QStringLiteral("неподдерживаемая версия шаблона %1").arg(r.text("version")));

    ReportTemplate report;
    // Several comments are joined with newlines, and toXml writes them back as a single comment.
    report.comment = comments.join(QLatin1Char('\n'));
    // <page> may come before, between or after the bands, but it must appear exactly once.
    bool pageSeen = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("page")) {
            if (pageSeen)
                r.fail(QStringLiteral("элемент <page> повторяется"));
            pageSeen = true;
            ReportPageSetup &p = report.page;
            // The paper sizes are required. Reader lets 0 through, so the check below is what
            // rejects it.
            p.paperWidth = r.required("paper-width");
            p.paperHeight = r.required("paper-height");
            // Orientation is stored only as the flag; the paper width and height are kept as
            // written.
            p.landscape = r.choice("orientation", p.landscape, kOrientations);
            p.marginLeft = r.length("margin-left", p.marginLeft);
            p.marginTop = r.length("margin-top", p.marginTop);
            p.marginRight = r.length("margin-right", p.marginRight);
            p.marginBottom = r.length("margin-bottom", p.marginBottom);
            // Rejects a page whose paper size or content size comes out zero or negative.
            if (p.paperWidth <= 0 || p.paperHeight <= 0 || p.contentWidth() <= 0 || p.contentHeight() <= 0)
                r.fail(QStringLiteral("поля страницы не оставляют места для печати"));
            // <page> carries only attributes; skipping brings the reader to its end tag.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("band")) {
            report.bands.append(readBand(xml, r));
        } else {
            r.fail(QStringLiteral("неизвестный элемент <%1>").arg(xml.name()));
        }
    }
    // Malformed XML, a nested element inside a text, or a stream failure all end the loop quietly,
    // so the error is raised here with the reader's own message.
    if (xml.hasError())
        r.fail(xml.errorString());
    // Thrown directly, so this message has no line prefix from fail().
    if (!pageSeen)
        throw TemplateError(QStringLiteral("в шаблоне нет элемента <page>"));
    return report;
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    // A default object to compare against, so that colour and line width are written only when
    // they differ from it.
    const ReportObject d;
    auto writeRect = [&] {
        // Empty names are left out, and Reader::text returns an empty name for them on loading.
        if (!o.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), o.name);
        w.writeAttribute(QStringLiteral("x"), number(o.rect.x()));
        w.writeAttribute(QStringLiteral("y"), number(o.rect.y()));
        w.writeAttribute(QStringLiteral("width"), number(o.rect.width()));
        w.writeAttribute(QStringLiteral("height"), number(o.rect.height()));
    };
    switch (o.kind) {
    case ReportObject::Kind::Text:
        w.writeStartElement(QStringLiteral("text"));
        writeRect();
        w.writeAttribute(QStringLiteral("font"), o.fontFamily);
        w.writeAttribute(QStringLiteral("size"), QString::number(o.fontSize));
        w.writeAttribute(QStringLiteral("bold"), boolText(o.bold));
        if (o.italic)
            w.writeAttribute(QStringLiteral("italic"), boolText(o.italic));
        // QColor::name() gives the '#' form that Reader::color requires.
        if (o.color != d.color)
            w.writeAttribute(QStringLiteral("color"), o.color.name());
        w.writeAttribute(QStringLiteral("halign"), hAlignName(o.hAlign));
        w.writeAttribute(QStringLiteral("valign"), vAlignName(o.vAlign));
        w.writeAttribute(QStringLiteral("wrap"), boolText(o.wordWrap));
        w.writeAttribute(QStringLiteral("grow"), boolText(o.grow));
        w.writeAttribute(QStringLiteral("frame"), frameText(o.frame));
        // An invalid colour means no background, so the attribute is left out.
        if (o.background.isValid())
            w.writeAttribute(QStringLiteral("background"), o.background.name());
        if (o.lineWidth != d.lineWidth)
            w.writeAttribute(QStringLiteral("line-width"), number(o.lineWidth));
        // writeCharacters escapes markup characters, and readElementText restores them on loading.
        w.writeCharacters(o.text);
        w.writeEndElement();
        break;
    case ReportObject::Kind::Picture:
        w.writeStartElement(QStringLiteral("picture"));
        writeRect();
        // The picture is stored as base64 text, which readObject trims and decodes strictly.
        w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
        w.writeEndElement();
        break;
    case ReportObject::Kind::Line:
        w.writeStartElement(QStringLiteral("line"));
        writeRect();
        // For lines, the width and colour are always written.
        w.writeAttribute(QStringLiteral("line-width"), number(o.lineWidth));
        w.writeAttribute(QStringLiteral("color"), o.color.name());
        w.writeEndElement();
        break;
    }
}

}  // namespace

ReportTemplate TemplateFile::fromXml(const QByteArray &xml)
{
    // Parses bytes already in memory; errors come out as TemplateError without a path.
    QXmlStreamReader reader(xml);
    return parse(reader);
}

QByteArray TemplateFile::toXml(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Indented by two spaces; readNextStartElement skips the whitespace between elements when
    // reading.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    // The comment goes before the root element, where parse collects it on reading.
    if (!report.comment.isEmpty())
        w.writeComment(report.comment);
    w.writeStartElement(QLatin1String(kRoot));
    w.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    const ReportPageSetup &p = report.page;
    // writeEmptyElement leaves the element open for attributes, so the following writeAttribute
    // calls land on <page>.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper-width"), number(p.paperWidth));
    w.writeAttribute(QStringLiteral("paper-height"), number(p.paperHeight));
    w.writeAttribute(QStringLiteral("orientation"),
                     p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("margin-left"), number(p.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), number(p.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), number(p.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), number(p.marginBottom));
    for (const ReportBand &band : report.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), bandKindName(band.kind));
        if (!band.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), band.name);
        w.writeAttribute(QStringLiteral("height"), number(band.height));
        if (!band.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), band.dataSet);
        for (const ReportObject &o : band.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    // Closes the root element; writeEndDocument then closes anything still open.
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

ReportTemplate TemplateFile::load(const QString &path)
{
    QFile file(path);
    // Each check gives its own message, with the path shown in native separators.
    if (!file.exists())
        throw TemplateError(QStringLiteral("нет файла шаблона %1").arg(QDir::toNativeSeparators(path)));
    // A pipe or a device would keep the opening waiting for ever.
    if (!QFileInfo(path).isFile())
        throw TemplateError(
            QStringLiteral("%1 не является файлом шаблона: это не обычный файл").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("не удалось открыть файл шаблона %1: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The size is checked after opening and before readAll, so an oversized file is never read
    // into memory.
    if (file.size() > kMaxFileSize)
        throw TemplateError(QStringLiteral("файл шаблона %1 слишком велик").arg(QDir::toNativeSeparators(path)));
    const QByteArray data = file.readAll();
    // A TemplateError from parsing is thrown again with the path put in front of its message.
    try {
        return fromXml(data);
    } catch (const TemplateError &error) {
        throw TemplateError(QStringLiteral("шаблон %1: %2").arg(QDir::toNativeSeparators(path), error.message()));
    }
}

void TemplateFile::save(const ReportTemplate &report, const QString &path)
{
    // The whole XML text is built before anything is written, and commit() comes last.
    try {
        SavedFile file(path);
        file.write(toXml(report));
        file.commit();
    } catch (const FileError &error) {
        // FileError from SavedFile becomes a TemplateError with the same message, so callers catch
        // a single type.
        throw TemplateError(error.message());
    }
}
