#include "odtexport.h"

#include "reporterror.h"
#include "reportunits.h"
#include "textbox.h"
#include "files/ziparchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace {

constexpr double kSameEdge = 0.6;  // mm

// Objects of a page that lie side by side, top to bottom.
QList<QList<PlacedObject>> rowsOf(QList<PlacedObject> objects)
{
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const PlacedObject &o) { return o.object->kind == ReportObject::Kind::Line; }),
                  objects.end());
    std::stable_sort(objects.begin(), objects.end(),
                     [](const PlacedObject &a, const PlacedObject &b) { return a.rect.top() < b.rect.top(); });
    // An object joins the row above when it starts before that row ends and lies
    // beside, not under, every object of it.
    auto beside = [](const QList<PlacedObject> &row, const PlacedObject &o) {
        return std::none_of(row.begin(), row.end(), [&](const PlacedObject &other) {
            return o.rect.left() < other.rect.right() - kSameEdge && other.rect.left() < o.rect.right() - kSameEdge;
        });
    };
    QList<QList<PlacedObject>> rows;
    double bottom = 0;
    for (const PlacedObject &o : objects) {
        if (rows.isEmpty() || o.rect.top() >= bottom - kSameEdge || !beside(rows.last(), o)) {
            rows.append({o});
            bottom = o.rect.bottom();
        } else {
            rows.last().append(o);
            bottom = std::max(bottom, o.rect.bottom());
        }
    }
    for (QList<PlacedObject> &row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const PlacedObject &a, const PlacedObject &b) { return a.rect.left() < b.rect.left(); });
    return rows;
}

bool sameColumns(const QList<PlacedObject> &a, const QList<PlacedObject> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i).rect.left() - b.at(i).rect.left()) > kSameEdge
            || std::abs(a.at(i).rect.right() - b.at(i).rect.right()) > kSameEdge)
            return false;
    }
    return true;
}

bool framed(const QList<PlacedObject> &row)
{
    return std::all_of(row.begin(), row.end(), [](const PlacedObject &o) { return o.object->frame.any(); });
}

QTextCharFormat charFormat(const ReportObject &o)
{
    QTextCharFormat f;
    f.setFontFamilies({o.fontFamily});
    f.setFontPointSize(o.fontSize * 0.75);
    f.setFontWeight(o.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(o.italic);
    f.setForeground(o.color);
    return f;
}

QTextBlockFormat blockFormat(const ReportObject &o)
{
    QTextBlockFormat f;
    f.setAlignment(o.hAlign == ReportObject::HAlign::Center  ? Qt::AlignHCenter
                   : o.hAlign == ReportObject::HAlign::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft);
    if (o.background.isValid())
        f.setBackground(o.background);
    return f;
}

bool gapBefore(const QList<PlacedObject> &row, qsizetype c)
{
    return row.at(c).rect.left() - row.at(c - 1).rect.right() > kSameEdge;
}

class Filler
{
public:
    Filler(QTextDocument &text, const ReportDocument &document) : m_text(text), m_document(document), m_cursor(&text)
    {
        const ReportPageSetup &setup = document.reportTemplate().page;
        m_width = setup.contentWidth();
        m_left = setup.marginLeft;
        m_text.setDocumentMargin(0);
    }

    void page(int index)
    {
        m_newPage = index > 0;
        const QList<QList<PlacedObject>> rows = rowsOf(m_document.objectsOn(index));
        QTextTable *table = nullptr;
        const QList<PlacedObject> *tableRow = nullptr;
        for (const QList<PlacedObject> &row : rows) {
            if (row.size() == 1) {
                table = nullptr;
                paragraph(row.first());
                continue;
            }
            if (table && framed(row) && framed(*tableRow) && sameColumns(row, *tableRow)) {
                table->appendRows(1);
            } else {
                table = newTable(row);
            }
            tableRow = &row;
            const int r = table->rows() - 1;
            int column = 0;
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c > 0 && gapBefore(row, c))
                    ++column;
                fillCell(table->cellAt(r, column++), row.at(c));
            }
            m_cursor.movePosition(QTextCursor::End);
        }
    }

private:
    void startBlock(const QTextBlockFormat &format)
    {
        QTextBlockFormat f = format;
        if (m_newPage) {
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            m_newPage = false;
        }
        if (m_first) {
            m_cursor.setBlockFormat(f);
            m_first = false;
        } else {
            m_cursor.insertBlock(f);
        }
    }

    void insertText(QTextCursor &cursor, const PlacedObject &o)
    {
        if (o.object->kind == ReportObject::Kind::Picture) {
            const QImage image = QImage::fromData(o.object->picture, "PNG");
            if (image.isNull())
                return;
            const QString name = QStringLiteral("picture%1").arg(++m_pictures);
            m_text.addResource(QTextDocument::ImageResource, QUrl(name), image);
            QTextImageFormat f;
            f.setName(name);
            QSizeF size = image.size();
            size.scale(mmToPx(o.rect.width()) * 0.75, mmToPx(o.rect.height()) * 0.75, Qt::KeepAspectRatio);
            f.setWidth(size.width());
            f.setHeight(size.height());
            cursor.insertImage(f);
            return;
        }
        const QStringList lines = o.text.split(QLatin1Char('\n'));
        const QTextCharFormat format = charFormat(*o.object);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(cursor.blockFormat(), format);
            cursor.insertText(lines.at(i), format);
        }
    }

    void paragraph(const PlacedObject &o)
    {
        QTextBlockFormat f = blockFormat(*o.object);
        f.setLeftMargin(mmToPx(o.rect.left() - m_left) * 0.75);
        startBlock(f);
        insertText(m_cursor, o);
    }

    QTextTable *newTable(const QList<PlacedObject> &row)
    {
        startBlock(QTextBlockFormat());
        QTextTableFormat f;
        const bool borders = framed(row);
        f.setBorder(borders ? 0.5 : 0);
        f.setBorderStyle(borders ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        f.setBorderCollapse(true);
        f.setCellSpacing(0);
        f.setCellPadding(2);
        f.setLeftMargin(mmToPx(row.first().rect.left() - m_left) * 0.75);
        // Objects apart get an empty column between them, so that they keep their places.
        QList<QTextLength> widths;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QRectF &r = row.at(c).rect;
            if (c > 0 && gapBefore(row, c))
                widths.append(QTextLength(QTextLength::PercentageLength,
                                          100 * (r.left() - row.at(c - 1).rect.right()) / m_width));
            widths.append(QTextLength(QTextLength::PercentageLength, 100 * r.width() / m_width));
        }
        f.setColumnWidthConstraints(widths);
        return m_cursor.insertTable(1, int(widths.size()), f);
    }

    void fillCell(QTextTableCell cell, const PlacedObject &o)
    {
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (o.object->background.isValid())
            f.setBackground(o.object->background);
        f.setVerticalAlignment(o.object->vAlign == ReportObject::VAlign::Center   ? QTextCharFormat::AlignMiddle
                               : o.object->vAlign == ReportObject::VAlign::Bottom ? QTextCharFormat::AlignBottom
                                                                                  : QTextCharFormat::AlignTop);
        cell.setFormat(f);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setBlockFormat(blockFormat(*o.object));
        insertText(cursor, o);
    }

    QTextDocument &m_text;
    const ReportDocument &m_document;
    QTextCursor m_cursor;
    double m_width = 0;
    double m_left = 0;
    bool m_newPage = false;
    bool m_first = true;
    int m_pictures = 0;
};

QString millimetres(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// The styles part that gives the standard page the template's paper, orientation
// and margins; Qt's writer leaves the page to the reading program's default.
QByteArray pageStyles(const ReportPageSetup &page)
{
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
        .arg(millimetres(sheet.width()), millimetres(sheet.height()),
             page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"), millimetres(page.marginLeft),
             millimetres(page.marginTop), millimetres(page.marginRight), millimetres(page.marginBottom))
        .toUtf8();
}

ReportError notComposed()
{
    return ReportError(QStringLiteral("не удалось составить документ ODT"));
}

// Adds the page styles to the package Qt wrote and names them in its manifest.
// The package is changed in a temporary file, the way the zip library works.
QByteArray withPageLayout(const QByteArray &package, const ReportPageSetup &page)
{
    QTemporaryFile file;
    if (!file.open() || file.write(package) != package.size() || !file.flush())
        throw notComposed();
    file.close();
    try {
        ZipArchive archive(file.fileName(), ZipArchive::Mode::Change);
        QByteArray manifest = archive.read(QStringLiteral("META-INF/manifest.xml"));
        const qsizetype end = manifest.lastIndexOf("</manifest:manifest>");
        if (end < 0)
            throw notComposed();
        manifest.insert(end,
                        " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n");
        archive.put(QStringLiteral("styles.xml"), pageStyles(page));
        archive.put(QStringLiteral("META-INF/manifest.xml"), manifest);
        archive.close();
    } catch (const ZipError &) {
        throw notComposed();
    }
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw notComposed();
    return written.readAll();
}

}  // namespace

void OdtExport::fill(QTextDocument &text, const ReportDocument &document, const Progress &progress)
{
    Filler filler(text, document);
    for (int page = 0; page < document.pageCount(); ++page) {
        filler.page(page);
        if (progress)
            progress(page + 1, document.pageCount());
    }
}

void OdtExport::write(const ReportDocument &document, const QString &path, const Progress &progress)
{
    QTextDocument text;
    fill(text, document, progress);
    // The writer closes its device when done, so it writes to memory first.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&text))
        throw notComposed();
    const QByteArray package = withPageLayout(buffer.data(), document.reportTemplate().page);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(package) != package.size() || !file.commit())
        throw ReportError(
            QStringLiteral("не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
