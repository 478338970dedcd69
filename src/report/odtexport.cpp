/*
 * Exports a laid-out document as an OpenDocument text package. Writer gathers, page by page, the
 * body XML, the automatic styles it has needed and the pictures it embeds; content, manifest and
 * pictures read that state, so every page must be written first. Each page is one paragraph to
 * which all its objects are anchored as frames and lines placed from the page's corner.
 * OdtExport::write builds the whole package in memory and hands the bytes to ExportFile.
 */
#include "odtexport.h"

#include "documentgrid.h"
#include "exportfile.h"
#include "files/savedfile.h"
#include "reporterror.h"
#include "reportunits.h"
#include "textbox.h"
#include "files/ziparchive.h"

#include <QHash>
#include <QImage>

namespace {

QString mm(double value)
{
    // QString::number ignores the locale, so the decimal sign is always a dot: 12.5 becomes
    // 12.50mm.
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString pt(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("pt");
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Works on UTF-16 units; surrogate halves lie above 0x20 and are kept, so characters outside
    // the basic plane pass intact.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        // Newlines and carriage returns are dropped here too, which is why text() splits lines
        // into paragraphs before escaping.
        default:
            // Characters below the blank other than the tab have no place in XML.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
                out += c;
        }
    }
    return out;
}

// One line of a text as paragraph content: a reader collapses runs of blanks, so
// every blank after the first of a run, and one at the start, is counted out.
QString lineContent(const QString &line)
{
    QString out;
    // Words go through escaped whole, tabs become text:tab, and each run of blanks becomes one
    // plain blank plus text:s for the rest. Example: "a  b" gives a, a blank and <text:s/>, then
    // b; "  x" at the start gives <text:s text:c="2"/> and x.
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\t')) {
            out += QStringLiteral("<text:tab/>");
            ++i;
            continue;
        }
        if (c != QLatin1Char(' ')) {
            const qsizetype start = i;
            while (i < line.size() && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('\t'))
                ++i;
            out += escaped(line.mid(start, i - start));
            continue;
        }
        qsizetype run = 0;
        while (i < line.size() && line.at(i) == QLatin1Char(' ')) {
            ++run;
            ++i;
        }
        // run equals i only when the run began at the line's first character.
        const bool atStart = run == i;
        if (!atStart) {
            out += QLatin1Char(' ');
            --run;
        }
        if (run == 1)
            out += QStringLiteral("<text:s/>");
        else if (run > 1)
            out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(run);
    }
    return out;
}

class Writer
{
public:
    explicit Writer(const ReportDocument &document) : m_document(document) {}

    void page(int index)
    {
        // NextPage adds a page break before its paragraph, so each page of the document starts a
        // new page in the reader.
        m_body += index == 0 ? QStringLiteral("<text:p text:style-name=\"Page\">")
                             : QStringLiteral("<text:p text:style-name=\"NextPage\">");
        // Written in reading order; stacked as drawn on the page, each object with
        // room for the lines of its frame's sides above it.
        const QList<PlacedObject> objects = m_document.objectsOn(index);
        for (const qsizetype i : DocumentGrid::readingOrder(objects)) {
            const PlacedObject &placed = objects.at(i);
            // The z base comes from the object's index in objectsOn, not its reading position, so
            // stacking follows the page; kZStep leaves room for a text frame and up to three
            // single sides, since four sides make a whole outline instead.
            m_z = m_pageZ + int(i) * kZStep;
            switch (placed.object->kind) {
            case ReportObject::Kind::Text:
                text(placed);
                break;
            case ReportObject::Kind::Picture:
                picture(placed);
                break;
            case ReportObject::Kind::Line:
                line(placed.rect.topLeft(), placed.rect.bottomRight(), placed.object->color, placed.object->lineWidth);
                break;
            }
        }
        // The next page's objects stack above every z value this page could use.
        m_pageZ += int(objects.size()) * kZStep;
        m_body += QStringLiteral("</text:p>");
    }

    QByteArray content() const
    {
        QString out;
        out.reserve(m_body.size() + m_styles.size() + 2048);
        // The fixed page styles come first, then the styles the pages asked for; the extra 2048
        // reserves room for this fixed part.
        out += QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">"
            "<office:automatic-styles>"
            // The pages' own paragraphs hold nothing but the page's objects.
            "<style:style style:name=\"Page\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\"/>"
            "<style:text-properties fo:font-size=\"1pt\"/></style:style>"
            "<style:style style:name=\"NextPage\" style:family=\"paragraph\" style:parent-style-name=\"Page\">"
            "<style:paragraph-properties fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\" fo:break-before=\"page\"/>"
            "<style:text-properties fo:font-size=\"1pt\"/></style:style>");
        out += m_styles;
        out += QStringLiteral("</office:automatic-styles><office:body><office:text>");
        out += m_body;
        out += QStringLiteral("</office:text></office:body></office:document-content>\n");
        // Encoded as UTF-8, the encoding the XML header declares.
        return out.toUtf8();
    }

    QByteArray manifest() const
    {
        // mimetype is not listed; each embedded picture is, under the same path it has in the
        // package.
        QString out = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
            "manifest:version=\"1.2\">\n"
            " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.text\" "
            "manifest:full-path=\"/\" manifest:version=\"1.2\"/>\n"
            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>\n"
            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n");
        for (const Picture &p : m_pictures)
            out +=
                QStringLiteral(" <manifest:file-entry manifest:media-type=\"image/png\" manifest:full-path=\"%1\"/>\n")
                    .arg(p.name);
        out += QStringLiteral("</manifest:manifest>\n");
        return out.toUtf8();
    }

    // name is the picture's path in the package; png holds the object's bytes as they stand, not
    // re-encoded.
    struct Picture
    {
        QString name;
        QByteArray png;
    };
    const QList<Picture> &pictures() const { return m_pictures; }

private:
    // Where a frame starts: the page's corner, as on the sheet.
    QString position(const QRectF &r, bool withHeight)
    {
        // Each frame takes the next z value and is anchored to the page's paragraph.
        QString out = QStringLiteral(
                          " text:anchor-type=\"paragraph\" draw:z-index=\"%1\" svg:x=\"%2\" svg:y=\"%3\" "
                          "svg:width=\"%4\"")
                          .arg(m_z++)
                          .arg(mm(r.left()), mm(r.top()), mm(r.width()));
        if (withHeight)
            out += QStringLiteral(" svg:height=\"%1\"").arg(mm(r.height()));
        return out;
    }

    QString style(const QString &key, const QString &family, const QString &properties)
    {
        // Styles are shared by their full properties text, so equal frames or paragraphs reuse one
        // name.
        auto it = m_styleNames.constFind(key);
        if (it != m_styleNames.constEnd())
            return *it;
        // Numbers count all styles so far, whatever the family: a first graphic style is fr1 and a
        // paragraph style after it P2.
        const QString name = (family == QStringLiteral("graphic") ? QStringLiteral("fr") : QStringLiteral("P"))
                             + QString::number(m_styleNames.size() + 1);
        m_styles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"%2\">%3</style:style>")
                        .arg(name, family, properties);
        m_styleNames.insert(key, name);
        return name;
    }

    // Frames stand on the page wherever they are put and leave the text around them alone.
    static QString placing()
    {
        // Each attribute ends in a blank so the strings can be joined straight into the graphic
        // properties.
        return QStringLiteral(
            "style:wrap=\"run-through\" style:run-through=\"foreground\" "
            "style:vertical-pos=\"from-top\" style:vertical-rel=\"page\" "
            "style:horizontal-pos=\"from-left\" style:horizontal-rel=\"page\" ");
    }

    static QString stroke(const QColor &color, double width)
    {
        // Ends in a blank like placing; the width is written in mm.
        return QStringLiteral("draw:stroke=\"solid\" svg:stroke-width=\"%1\" svg:stroke-color=\"%2\" ")
            .arg(mm(width), color.name());
    }

    // A frame drawn all round is the frame's own outline; single sides are lines of their own.
    QString frameStyle(const ReportObject &o)
    {
        // Without a valid background colour the frame stays see-through.
        const QString fill =
            o.background.isValid()
                ? QStringLiteral("draw:fill=\"solid\" draw:fill-color=\"%1\" ").arg(o.background.name())
                : QStringLiteral("draw:fill=\"none\" ");
        // Only a frame with all four sides gets an outline; text() draws fewer sides as lines of
        // their own.
        const QString outline =
            o.frame.all() ? stroke(Qt::black, o.lineWidth) : QStringLiteral("draw:stroke=\"none\" ");
        const char *vertical = o.vAlign == ReportObject::VAlign::Center   ? "middle"
                               : o.vAlign == ReportObject::VAlign::Bottom ? "bottom"
                                                                          : "top";
        // The padding is TextBox's own, turned from pixels to mm, so the text keeps the inset it
        // has on the page.
        const QString properties = QStringLiteral(
                                       "<style:graphic-properties %1%2%3draw:textarea-vertical-align=\"%4\" "
                                       "fo:padding-left=\"%5\" fo:padding-right=\"%5\" fo:padding-top=\"%6\" "
                                       "fo:padding-bottom=\"%6\" style:shadow=\"none\"/>")
                                       .arg(placing(), fill, outline, QLatin1String(vertical),
                                            mm(pxToMm(TextBox::kPaddingX)), mm(pxToMm(TextBox::kPaddingY)));
        return style(properties, QStringLiteral("graphic"), properties);
    }

    QString paragraphStyle(const ReportObject &o)
    {
        // Right maps to end, and anything but Center or Right to start.
        const char *align = o.hAlign == ReportObject::HAlign::Center  ? "center"
                            : o.hAlign == ReportObject::HAlign::Right ? "end"
                                                                      : "start";
        // The size written is fontSize times 0.75: 16 becomes 12.00pt. The same family serves
        // Asian and complex scripts, so mixed text keeps one face.
        const QString properties =
            QStringLiteral(
                "<style:paragraph-properties fo:text-align=\"%1\" fo:margin-top=\"0mm\" "
                "fo:margin-bottom=\"0mm\" fo:margin-left=\"0mm\" fo:margin-right=\"0mm\" "
                "fo:text-indent=\"0mm\" fo:line-height=\"100%\" fo:hyphenate=\"false\"/>"
                "<style:text-properties fo:font-family=\"'%2'\" fo:font-size=\"%3\" fo:font-weight=\"%4\" "
                "fo:font-style=\"%5\" fo:color=\"%6\" style:font-family-asian=\"'%2'\" "
                "style:font-family-complex=\"'%2'\"/>")
                .arg(QLatin1String(align), escaped(o.fontFamily), pt(o.fontSize * 0.75),
                     o.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                     o.italic ? QStringLiteral("italic") : QStringLiteral("normal"), o.color.name());
        return style(properties, QStringLiteral("paragraph"), properties);
    }

    void text(const PlacedObject &placed)
    {
        const ReportObject &o = *placed.object;
        // An object with no text, no frame side and no background would draw nothing, so it gets
        // no frame.
        if (placed.text.isEmpty() && !o.frame.any() && !o.background.isValid())
            return;
        // The frame grows where the reader's text takes more room than ours, so no
        // text is ever cut off.
        m_body += QStringLiteral("<draw:frame draw:style-name=\"%1\"%2><draw:text-box fo:min-height=\"%3\">")
                      .arg(frameStyle(o), position(placed.rect, true), mm(placed.rect.height()));
        // One paragraph style per distinct font, colour and alignment, reused for every line of
        // the object.
        const QString paragraph = QStringLiteral("<text:p text:style-name=\"%1\">").arg(paragraphStyle(o));
        QString text = placed.text;
        // Every line ending becomes a newline, so \r\n and a lone \r each end exactly one line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Each line is its own paragraph; an empty text still gives one empty paragraph.
        for (const QString &line : text.split(QLatin1Char('\n')))
            m_body += paragraph + lineContent(line) + QStringLiteral("</text:p>");
        m_body += QStringLiteral("</draw:text-box></draw:frame>");
        // The sides are drawn after the frame and take the following z values, so they lie on top
        // of its fill.
        if (o.frame.any() && !o.frame.all()) {
            const QRectF &r = placed.rect;
            if (o.frame.left)
                line(r.topLeft(), r.bottomLeft(), Qt::black, o.lineWidth);
            if (o.frame.top)
                line(r.topLeft(), r.topRight(), Qt::black, o.lineWidth);
            if (o.frame.right)
                line(r.topRight(), r.bottomRight(), Qt::black, o.lineWidth);
            if (o.frame.bottom)
                line(r.bottomLeft(), r.bottomRight(), Qt::black, o.lineWidth);
        }
    }

    void picture(const PlacedObject &placed)
    {
        const ReportObject &o = *placed.object;
        // A picture that does not load as PNG is left out, and nothing is stored for it.
        const QImage image = QImage::fromData(o.picture, "PNG");
        if (image.isNull())
            return;
        // Keyed by the object, so every placing of one object shares one stored file; operator[]
        // inserts an empty name the first time.
        QString &name = m_pictureNames[&o];
        if (name.isEmpty()) {
            name = QStringLiteral("Pictures/picture%1.png").arg(m_pictures.size() + 1);
            // Numbered by the pictures stored so far: picture1.png, picture2.png and on.
            m_pictures.append({name, o.picture});
        }
        // Scaled into its rectangle with its proportions kept, centred, as on the page.
        QSizeF size = image.size();
        // A 40 × 20 image in a 30 × 30 mm rectangle becomes 30 × 15 and stands 7.5 mm below the
        // rectangle's top.
        size.scale(placed.rect.size(), Qt::KeepAspectRatio);
        const QRectF r(placed.rect.center().x() - size.width() / 2, placed.rect.center().y() - size.height() / 2,
                       size.width(), size.height());
        const QString properties = QStringLiteral(
                                       "<style:graphic-properties %1fo:padding=\"0mm\" fo:border=\"none\" "
                                       "draw:fill=\"none\" draw:stroke=\"none\" style:shadow=\"none\"/>")
                                       .arg(placing());
        m_body += QStringLiteral(
                      "<draw:frame draw:style-name=\"%1\"%2><draw:image xlink:href=\"%3\" "
                      "xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>")
                      .arg(style(properties, QStringLiteral("graphic"), properties), position(r, true), name);
    }

    void line(const QPointF &from, const QPointF &to, const QColor &color, double width)
    {
        // Line styles are shared by colour and width like any other style.
        const QString properties =
            QStringLiteral("<style:graphic-properties %1%2draw:fill=\"none\"/>").arg(placing(), stroke(color, width));
        // Lines are anchored to the page's paragraph like frames, with end points in mm from the
        // page's corner.
        m_body += QStringLiteral(
                      "<draw:line draw:style-name=\"%1\" text:anchor-type=\"paragraph\" draw:z-index=\"%2\" "
                      "svg:x1=\"%3\" svg:y1=\"%4\" svg:x2=\"%5\" svg:y2=\"%6\"/>")
                      .arg(style(properties, QStringLiteral("graphic"), properties))
                      .arg(m_z++)
                      .arg(mm(from.x()), mm(from.y()), mm(to.x()), mm(to.y()));
    }

    const ReportDocument &m_document;
    QString m_body;
    QString m_styles;
    // The properties text of each style written so far, mapped to its name.
    QHash<QString, QString> m_styleNames;
    QHash<const ReportObject *, QString> m_pictureNames;
    QList<Picture> m_pictures;
    static constexpr int kZStep = 5;
    // The z value the next frame or line takes; position and line advance it.
    int m_z = 0;
    // First z value of the page being written.
    int m_pageZ = 0;
};

// The styles part: the standard page gets the template's paper, orientation and margins.
QByteArray pageStyles(const ReportPageSetup &page)
{
    // The one master page, Standard, uses this layout, giving pages the template's sheet size,
    // orientation and margins.
    const QSizeF sheet = page.pageSize();
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
               "<office:automatic-styles><style:page-layout style:name=\"pm1\">"
               "<style:page-layout-properties fo:page-width=\"%1\" fo:page-height=\"%2\" "
               "style:print-orientation=\"%3\" fo:margin-left=\"%4\" fo:margin-top=\"%5\" "
               "fo:margin-right=\"%6\" fo:margin-bottom=\"%7\"/>"
               "</style:page-layout></office:automatic-styles>"
               "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
               "</office:master-styles></office:document-styles>\n")
        .arg(mm(sheet.width()), mm(sheet.height()),
             page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), mm(page.marginLeft),
             mm(page.marginTop), mm(page.marginRight), mm(page.marginBottom))
        .toUtf8();
}

}  // namespace

void OdtExport::write(const ReportDocument &document, const QString &path, const Progress &progress)
{
    Writer writer(document);
    // All pages are written before packaging, and progress reports each finished page out of
    // pageCount.
    for (int page = 0; page < document.pageCount(); ++page) {
        writer.page(page);
        if (progress)
            progress(page + 1, document.pageCount());
    }
    // The package is built in memory, so a failure here leaves the target untouched.
    QByteArray bytes;
    try {
        ZipArchive package;
        // The package's type comes first and unpacked, where readers look for it.
        package.put(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text",
                    ZipArchive::Compression::Store);
        package.put(QStringLiteral("content.xml"), writer.content());
        package.put(QStringLiteral("styles.xml"), pageStyles(document.reportTemplate().page));
        for (const Writer::Picture &picture : writer.pictures())
            package.put(picture.name, picture.png, ZipArchive::Compression::Store);
        package.put(QStringLiteral("META-INF/manifest.xml"), writer.manifest());
        bytes = package.closeToBytes();
    } catch (const ZipError &error) {
        throw ReportError(QStringLiteral("не удалось составить документ ODT: %1").arg(error.reason()));
    }
    ExportFile::write(path, [&](SavedFile &file) { file.write(bytes); });
}
