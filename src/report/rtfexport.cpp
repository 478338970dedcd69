/*
 * Writes a laid-out document as RTF in which every object becomes a floating shape positioned from
 * the page's corner. Writer builds the body page by page and registers fonts and colours in its
 * tables as the texts use them. file then wraps the body with the font table, the colour table and
 * the page setup, so file must be called after every page has been written. The z-order of the
 * shapes keeps growing across pages, and the whole file is built in memory before ExportFile
 * writes it.
 */
#include "rtfexport.h"

#include "documentgrid.h"
#include "exportfile.h"
#include "files/savedfile.h"
#include "reporterror.h"
#include "reportunits.h"
#include "textbox.h"

#include <QHash>
#include <QImage>
#include <cmath>

namespace {

int twips(double mm)
{
    // A twip is 1/1440 inch, so 10 mm is 567 twips.
    return int(std::lround(mm * 1440 / kMmPerInch));
}

int emu(double mm)
{
    // There are 36000 EMU per millimetre, so 0.25 mm is 9000 EMU.
    return int(std::lround(mm * 36000));
}

// The colour as the shape properties take it: red in the low byte.
int shapeColor(const QColor &c)
{
    // For example, pure red gives 255 and pure blue gives 0xFF0000.
    return c.red() | c.green() << 8 | c.blue() << 16;
}

// Text as RTF: the three special characters escaped, everything outside ASCII as
// a Unicode character with "?" for readers that know none.
void appendText(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c >= 0x80) {
            out += "\\u";
            out += QByteArray::number(qint16(c));
            out += '?';
        }
    }
}

QByteArray property(const char *name, qint64 value)
{
    // Produces one shape property group of the form {\sp{\sn name}{\sv value}}.
    return QByteArrayLiteral("{\\sp{\\sn ") + name + QByteArrayLiteral("}{\\sv ") + QByteArray::number(value)
           + QByteArrayLiteral("}}");
}

class Writer
{
public:
    explicit Writer(const ReportDocument &document) : m_document(document)
    {
        m_body.reserve(1 << 16);
        // Registering black first gives it colour index 1, which every shape and text can use.
        color(Qt::black);
    }

    void page(int index)
    {
        // One paragraph per page holds the page's shapes, which stand where the page has them.
        m_body += index == 0 ? "\\pard\\plain\\fs2 " : "\\pard\\plain\\pagebb\\fs2 ";
        // Written in reading order; stacked as drawn on the page, each object with
        // room for the lines of its frame's sides above it.
        const QList<PlacedObject> objects = m_document.objectsOn(index);
        for (const qsizetype i : DocumentGrid::readingOrder(objects)) {
            const PlacedObject &placed = objects.at(i);
            // z is taken from the object's index in objectsOn, not from the reading position, so
            // shapes stack in paint order. kZStep of 5 leaves room for a text box plus the four
            // separate lines of its frame's sides.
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
        // Advancing by the page's object count keeps z values from repeating across pages.
        m_pageZ += int(objects.size()) * kZStep;
        m_body += "\\par\n";
    }

    QByteArray file() const
    {
        // This is the template as laid out, so a document scaled to its sheet is written on the
        // enlarged layout sheet.
        const ReportPageSetup &setup = m_document.reportTemplate().page;
        const QSizeF sheet = setup.pageSize();
        QByteArray out;
        out.reserve(m_body.size() + 1024);
        out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl";
        // A font's number in the table is its position in m_fonts, matching the index that font()
        // returns.
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            appendText(out, m_fonts.at(i));
            out += ";}";
        }
        // The empty first entry after colortbl is colour 0, which is why color() adds 1 to its
        // list index.
        out += "}\n{\\colortbl;";
        for (const QColor c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        out += "}\n{\\*\\generator c_tamrik;}\n";
        // The same four margins are written twice: for the document, and for the section with the
        // "sxn" suffix.
        const auto margins = [&](const char *suffix) {
            return "\\margl" + QByteArray(suffix) + QByteArray::number(twips(setup.marginLeft)) + "\\margr" + suffix
                   + QByteArray::number(twips(setup.marginRight)) + "\\margt" + suffix
                   + QByteArray::number(twips(setup.marginTop)) + "\\margb" + suffix
                   + QByteArray::number(twips(setup.marginBottom));
        };
        const QByteArray width = QByteArray::number(twips(sheet.width()));
        const QByteArray height = QByteArray::number(twips(sheet.height()));
        out += "\\paperw" + width + "\\paperh" + height + margins("") + (setup.landscape ? "\\landscape" : "") + '\n';
        out += "\\sectd" + QByteArray(setup.landscape ? "\\lndscpsxn" : "") + "\\pgwsxn" + width + "\\pghsxn" + height
               + margins("sxn") + '\n';
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    int font(const QString &family)
    {
        // Looks each family up linearly and appends it the first time it is used.
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    int color(const QColor &c)
    {
        // Colours are matched by their rgb value only, so two colours differing just in alpha
        // share one entry.
        qsizetype i = m_colors.indexOf(c.rgb());
        if (i < 0) {
            m_colors.append(c.rgb());
            i = m_colors.size() - 1;
        }
        return int(i + 1);  // colour 0 is the reader's default
    }

    // A shape's opening: its box on the sheet, measured from the page's corner.
    void openShape(const QRectF &r, int type)
    {
        // Shape ids start at 1025 and z rises with each shape written, so the frame lines of a
        // text stack above its box.
        ++m_shapes;
        m_body += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(r.left())) + "\\shptop"
                  + QByteArray::number(twips(r.top())) + "\\shpright" + QByteArray::number(twips(r.right()))
                  + "\\shpbottom" + QByteArray::number(twips(r.bottom()))
                  + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz"
                  + QByteArray::number(m_z++) + "\\shplid" + QByteArray::number(1024 + m_shapes);
        m_body += property("shapeType", type);
        m_body += property("posrelh", 1) + property("posrelv", 1) + property("fLayoutInCell", 0);
    }

    void text(const PlacedObject &placed)
    {
        const ReportObject &o = *placed.object;
        // A text with no content, no frame and no background is skipped entirely and makes no
        // shape.
        if (placed.text.isEmpty() && !o.frame.any() && !o.background.isValid())
            return;
        openShape(placed.rect, 202);  // text box
        // The padding is converted from pixels to millimetres and then to EMU.
        const int padX = emu(pxToMm(TextBox::kPaddingX)), padY = emu(pxToMm(TextBox::kPaddingY));
        m_body += property("dxTextLeft", padX) + property("dxTextRight", padX) + property("dyTextTop", padY)
                  + property("dyTextBottom", padY);
        // The box grows where the reader's text takes more room than ours.
        m_body += property("fFitShapeToText", 1);
        if (o.background.isValid())
            m_body += property("fFilled", 1) + property("fillColor", shapeColor(o.background));
        else
            m_body += property("fFilled", 0);
        // The box's own outline is used only when all four sides are framed; otherwise each chosen
        // side is drawn as a separate line after the box.
        const bool box = o.frame.all();
        m_body += property("fLine", box ? 1 : 0);
        if (box)
            m_body += property("lineColor", 0) + property("lineWidth", emu(o.lineWidth));
        m_body += "{\\shptxt ";
        QByteArray paragraph = "\\pard\\plain";
        paragraph += o.hAlign == ReportObject::HAlign::Center  ? "\\qc"
                     : o.hAlign == ReportObject::HAlign::Right ? "\\qr"
                                                               : "\\ql";
        // Sizes go in half points; a size between two is taken down, so the text
        // never needs more room than it has on the page.
        paragraph += "\\sb0\\sa0\\f" + QByteArray::number(font(o.fontFamily)) + "\\fs"
                     + QByteArray::number(int(std::floor(o.fontSize * 0.75 * 2 + 1e-9))) + "\\lang1049";
        if (o.bold)
            paragraph += "\\b";
        if (o.italic)
            paragraph += "\\i";
        paragraph += "\\cf" + QByteArray::number(color(o.color)) + ' ';
        QString text = placed.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Readers place a text box's text at its top: a text centred or at the
        // bottom starts lower by the room our own layout leaves above it.
        const double room = placed.rect.height() - neededHeight(placed);
        const double before = o.vAlign == ReportObject::VAlign::Center   ? room / 2
                              : o.vAlign == ReportObject::VAlign::Bottom ? room
                                                                         : 0;
        // Each source line becomes its own paragraph carrying the full formatting.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_body += paragraph;
            // Only the first paragraph gets the extra space, and room under 0.05 mm is ignored.
            if (i == 0 && before > 0.05)
                m_body += "\\sb" + QByteArray::number(twips(before)) + ' ';
            appendText(m_body, lines.at(i));
            m_body += "\\par ";
        }
        m_body += "}}}";
        if (!box) {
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

    // Cells of a column repeat their texts, so heights are measured once per text.
    double neededHeight(const PlacedObject &placed)
    {
        // The cache is keyed by object and text together, so one object with different texts is
        // measured once per text.
        const auto key = std::make_pair(placed.object, placed.text);
        auto it = m_heights.constFind(key);
        if (it == m_heights.constEnd())
            it = m_heights.insert(key, TextBox::neededHeight(*placed.object, placed.text, placed.rect.width()));
        return *it;
    }

    void picture(const PlacedObject &placed)
    {
        const ReportObject &o = *placed.object;
        const QImage image = QImage::fromData(o.picture, "PNG");
        if (image.isNull())
            return;
        // Scaled into its rectangle with its proportions kept, centred, as on the page.
        QSizeF size = image.size();
        size.scale(placed.rect.size(), Qt::KeepAspectRatio);
        // The picture is centred in its rectangle, fitted with its aspect ratio kept, as
        // paintPicture draws it.
        const QRectF r(placed.rect.center().x() - size.width() / 2, placed.rect.center().y() - size.height() / 2,
                       size.width(), size.height());
        // The hex text is cached per object, so a picture repeated in every record or on every
        // page is encoded only once.
        QByteArray &hex = m_pictureHex[&o];
        if (hex.isEmpty())
            hex = o.picture.toHex();
        openShape(r, 75);  // picture frame
        m_body += property("fLine", 0) + property("fFilled", 0);
        m_body += "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
                  + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(r.width()))
                  + "\\pichgoal" + QByteArray::number(twips(r.height())) + '\n';
        m_body += hex;
        m_body += "}}}}}";
    }

    void line(const QPointF &from, const QPointF &to, const QColor &c, double width)
    {
        // For example, a line from (0, 10) to (10, 0) gives a product of -100, so its box is
        // flipped horizontally to run from bottom-left to top-right.
        openShape(QRectF(from, to).normalized(), 20);
        // A line runs from its box's top-left corner to the bottom-right one unless flipped.
        if ((to.x() - from.x()) * (to.y() - from.y()) < 0)
            m_body += property("fFlipH", 1);
        m_body += property("fLine", 1) + property("lineColor", shapeColor(c)) + property("lineWidth", emu(width));
        m_body += "}}";
    }

    const ReportDocument &m_document;
    QByteArray m_body;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    QHash<const ReportObject *, QByteArray> m_pictureHex;
    QHash<std::pair<const ReportObject *, QString>, double> m_heights;
    int m_shapes = 0;
    static constexpr int kZStep = 5;
    int m_z = 0;
    int m_pageZ = 0;
};

}  // namespace

void RtfExport::write(const ReportDocument &document, const QString &path, const Progress &progress)
{
    // The whole RTF is built in memory with progress reported per page, then handed to ExportFile
    // in a single write.
    Writer writer(document);
    for (int page = 0; page < document.pageCount(); ++page) {
        writer.page(page);
        if (progress)
            progress(page + 1, document.pageCount());
    }
    const QByteArray rtf = writer.file();
    ExportFile::write(path, [&](SavedFile &file) { file.write(rtf); });
}
