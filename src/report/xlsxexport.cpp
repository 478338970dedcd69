#include "xlsxexport.h"

#include "documentgrid.h"
#include "text/numbers.h"
#include "reporterror.h"
#include "reportunits.h"

#include "exportfile.h"
#include "files/savedfile.h"
#include "files/xlsxbook.h"
#include "textbox.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <xlsxwriter.h>

namespace {

// A number text as the program writes them: "1 500,00" (blanks or U+00A0 between
// groups), "1800,00", "-3,5", "12". Phones, dates and signs do not match.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(?:[ \\x{00A0}]?\\d{3})*(?:,\\d+)?$"));
    return re;
}

// An amount of money: a number text with two decimals.
const QRegularExpression &amountPattern()
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(?:[ \\x{00A0}]?\\d{3})*,\\d\\d$"));
    return re;
}

// A number and the cell format that shows it as its text reads: the same decimals,
// groups only where the text has them, and the decimal comma and group blank
// whatever language the reader's program speaks.
struct Number
{
    double value = 0;
    QByteArray format;
};

std::optional<Number> numberOf(const QString &text)
{
    const QString t = trim32(text);
    if (t.size() > 18 || !numberPattern().match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    const std::optional<double> v = parseNumber(plain);
    if (!v)
        return std::nullopt;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const qsizetype decimals = comma < 0 ? 0 : t.size() - comma - 1;
    const bool grouped = plain.size() != t.size();
    QByteArray format = grouped ? "[$-419]#,##0" : "[$-419]0";
    if (decimals > 0)
        format += '.' + QByteArray(decimals, '0');
    return Number{*v, format};
}

// A text split into its literal pieces and the values of its expressions.
struct Piece
{
    QString text;
    bool expression = false;
};

QList<Piece> pieces(const QString &templateText, const QString &expanded)
{
    // Re-split the expanded text by the template's literal pieces, in order.
    QList<Piece> out;
    static const QRegularExpression expr(QStringLiteral("\\[[^\\[\\]]*\\]"));
    QStringList literals;
    qsizetype pos = 0;
    for (auto it = expr.globalMatch(templateText); it.hasNext();) {
        const auto m = it.next();
        literals.append(templateText.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
    }
    literals.append(templateText.mid(pos));
    qsizetype at = 0;
    for (qsizetype i = 0; i < literals.size(); ++i) {
        const QString &lit = literals.at(i);
        if (expanded.mid(at, lit.size()) != lit)
            return {};
        if (!lit.isEmpty())
            out.append({lit, false});
        at += lit.size();
        if (i + 1 == literals.size())
            break;
        const QString &next = literals.at(i + 1);
        const qsizetype end =
            next.isEmpty() ? (i + 2 == literals.size() ? expanded.size() : -1) : expanded.indexOf(next, at);
        if (end < 0)
            return {};
        out.append({expanded.mid(at, end - at), true});
        at = end;
    }
    return at == expanded.size() ? out : QList<Piece>();
}

// A block of cells, rows and columns counted from 0, last ones included.
struct CellRange
{
    int r1 = 0, c1 = 0, r2 = -1, c2 = -1;

    bool valid() const { return r2 >= r1 && c2 >= c1; }
    bool intersects(const CellRange &o) const { return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2; }
};

// The first edge at or below a point (within the snap distance), so that a block
// ending there holds everything above the point.
int edgeAtOrAfter(const QList<double> &edges, double value)
{
    for (int i = 0; i < edges.size(); ++i) {
        if (edges.at(i) >= value - DocumentGrid::kSnap)
            return i;
    }
    return int(edges.size()) - 1;
}

// Which cells of a page's rows are taken by the objects placed so far.
class Occupancy
{
public:
    Occupancy(int rows, int columns) : m_rows(rows), m_columns(columns), m_taken(size_t(std::max(0, rows * columns)), 0)
    {}

    bool free(int r, int c) const { return !m_taken.at(cell(r, c)); }

    // The largest block of free cells inside the wanted one, from its first free
    // cell in reading order: as wide as the free cells of that row allow, then as
    // tall as whole free rows allow. A wanted block taken through falls back on a
    // free cell to the right of it.
    CellRange take(const CellRange &want)
    {
        CellRange got;
        for (int r = want.r1; r <= want.r2 && !got.valid(); ++r) {
            for (int c = want.c1; c <= want.c2; ++c) {
                if (free(r, c)) {
                    got = {r, c, r, c};
                    break;
                }
            }
        }
        if (!got.valid()) {
            for (int c = want.c2 + 1; c < m_columns; ++c) {
                if (free(want.r1, c)) {
                    got = {want.r1, c, want.r1, c};
                    break;
                }
            }
            if (!got.valid())
                return got;
        } else {
            while (got.c2 < want.c2 && free(got.r1, got.c2 + 1))
                ++got.c2;
            auto rowFree = [&](int r) {
                for (int c = got.c1; c <= got.c2; ++c) {
                    if (!free(r, c))
                        return false;
                }
                return true;
            };
            while (got.r2 < want.r2 && rowFree(got.r2 + 1))
                ++got.r2;
        }
        for (int r = got.r1; r <= got.r2; ++r) {
            for (int c = got.c1; c <= got.c2; ++c)
                m_taken.at(cell(r, c)) = 1;
        }
        return got;
    }

private:
    // A cell outside the page's grid is a fault of the caller, not a cell to mark.
    size_t cell(int r, int c) const
    {
        if (r < 0 || r >= m_rows || c < 0 || c >= m_columns)
            throw std::out_of_range("cell outside the page's grid");
        return size_t(r * m_columns + c);
    }

    int m_rows;
    int m_columns;
    std::vector<char> m_taken;
};

class Writer
{
public:
    Writer(const ReportDocument &document, const QByteArray &path, const QString &target)
        : m_document(document), m_grid(document), m_book(workbook_new(path.constData())), m_target(target)
    {
        if (!m_book)
            throw ReportError(QStringLiteral("Файл %1 не записан: не удалось создать книгу XLSX")
                                  .arg(QDir::toNativeSeparators(target)));
        m_sheet = workbook_add_worksheet(m_book, "Документ");
    }
    ~Writer()
    {
        if (m_book)
            workbook_close(m_book);
    }

    void write(const XlsxExport::Progress &progress)
    {
        const ReportPageSetup &setup = m_document.reportTemplate().page;
        worksheet_set_paper(m_sheet, 9);  // A4
        if (setup.landscape)
            worksheet_set_landscape(m_sheet);
        worksheet_set_margins(m_sheet, setup.marginLeft / kMmPerInch, setup.marginRight / kMmPerInch,
                              setup.marginTop / kMmPerInch, setup.marginBottom / kMmPerInch);
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_gridlines(m_sheet, LXW_SHOW_SCREEN_GRIDLINES);

        const QList<double> &cols = m_grid.columns();
        for (int c = 0; c + 1 < cols.size(); ++c) {
            // Column widths are in characters of the default font, 7 px at 96 dpi, and
            // a column of one character or more has 5 px of margin added to it.
            const double px = mmToPx(cols.at(c + 1) - cols.at(c));
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), px >= 12 ? (px - 5) / 7.0 : px / 12.0, nullptr);
        }

        QList<lxw_row_t> breaks;
        lxw_row_t firstRow = 0;
        for (int page = 0; page < m_document.pageCount(); ++page) {
            const QList<PlacedObject> objects = m_document.objectsOn(page);
            const QList<double> rows = DocumentGrid::rowEdges(objects);
            if (page > 0)
                breaks.append(firstRow);
            for (int r = 0; r + 1 < rows.size(); ++r)
                worksheet_set_row(m_sheet, firstRow + lxw_row_t(r), (rows.at(r + 1) - rows.at(r)) * 72 / kMmPerInch,
                                  nullptr);
            writePage(objects, rows, int(firstRow));
            firstRow += lxw_row_t(std::max<qsizetype>(1, rows.size() - 1));
            if (progress)
                progress(page + 1, m_document.pageCount());
        }
        if (!breaks.isEmpty()) {
            breaks.append(0);
            m_breaks.assign(breaks.begin(), breaks.end());
            worksheet_set_h_pagebreaks(m_sheet, m_breaks.data());
        }
    }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw workbookFailure(m_target, error);
    }

private:
    lxw_format *format(const ReportObject &o, const QByteArray &numberFormat)
    {
        const QString key =
            QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                .arg(o.fontFamily)
                .arg(o.fontSize)
                .arg(o.bold)
                .arg(o.italic)
                .arg(o.color.name())
                .arg(int(o.hAlign))
                .arg(int(o.vAlign))
                .arg(o.wordWrap)
                .arg(int(o.frame.left) | int(o.frame.top) << 1 | int(o.frame.right) << 2 | int(o.frame.bottom) << 3)
                .arg(o.background.isValid() ? o.background.name() : QString())
                .arg(QString::fromLatin1(numberFormat));
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, o.fontFamily.toUtf8().constData());
        format_set_font_size(f, o.fontSize * 0.75);
        if (o.bold)
            format_set_bold(f);
        if (o.italic)
            format_set_italic(f);
        format_set_font_color(f, lxw_color_t(o.color.rgb() & 0xFFFFFF));
        format_set_align(f, o.hAlign == ReportObject::HAlign::Center  ? LXW_ALIGN_CENTER
                            : o.hAlign == ReportObject::HAlign::Right ? LXW_ALIGN_RIGHT
                                                                      : LXW_ALIGN_LEFT);
        format_set_align(f, o.vAlign == ReportObject::VAlign::Center   ? LXW_ALIGN_VERTICAL_CENTER
                            : o.vAlign == ReportObject::VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                                       : LXW_ALIGN_VERTICAL_TOP);
        if (o.wordWrap)
            format_set_text_wrap(f);
        if (o.frame.left)
            format_set_left(f, LXW_BORDER_THIN);
        if (o.frame.top)
            format_set_top(f, LXW_BORDER_THIN);
        if (o.frame.right)
            format_set_right(f, LXW_BORDER_THIN);
        if (o.frame.bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (o.background.isValid())
            format_set_bg_color(f, lxw_color_t(o.background.rgb() & 0xFFFFFF));
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.constData());
        m_formats.insert(key, f);
        return f;
    }

    // One cell, or a merged block; a number text goes in as a number.
    void cell(const CellRange &at, const ReportObject &o, const QString &text)
    {
        const std::optional<Number> number = numberOf(text);
        lxw_format *f = format(o, number ? number->format : QByteArray());
        if (at.r2 > at.r1 || at.c2 > at.c1)
            worksheet_merge_range(m_sheet, lxw_row_t(at.r1), lxw_col_t(at.c1), lxw_row_t(at.r2), lxw_col_t(at.c2), "",
                                  f);
        if (number)
            worksheet_write_number(m_sheet, lxw_row_t(at.r1), lxw_col_t(at.c1), number->value, f);
        else if (!text.isEmpty())
            worksheet_write_string(m_sheet, lxw_row_t(at.r1), lxw_col_t(at.c1), text.toUtf8().constData(), f);
        else if (at.r2 == at.r1 && at.c2 == at.c1)
            worksheet_write_blank(m_sheet, lxw_row_t(at.r1), lxw_col_t(at.c1), f);
    }

    // The cells an object covers; an object with no height or width at the last
    // edge takes the last row or column. Invalid where the page has no cells.
    CellRange rangeOf(const QRectF &r, const QList<double> &rows) const
    {
        const int rowCount = int(rows.size()) - 1, columnCount = int(m_grid.columns().size()) - 1;
        if (rowCount < 1 || columnCount < 1)
            return {};
        CellRange range;
        range.c1 = std::min(m_grid.column(r.left()), columnCount - 1);
        range.c2 = std::clamp(m_grid.column(r.right()) - 1, range.c1, columnCount - 1);
        range.r1 = std::min(DocumentGrid::index(rows, r.top()), rowCount - 1);
        range.r2 = std::clamp(DocumentGrid::index(rows, r.bottom()) - 1, range.r1, rowCount - 1);
        return range;
    }

    // Places a page's texts so that no two share a cell: objects that overlap on the
    // page keep only the rows their text needs, and whatever still collides takes
    // the free part of its block. Pictures float over the cells.
    void writePage(const QList<PlacedObject> &objects, const QList<double> &rows, int firstRow)
    {
        QList<const PlacedObject *> texts;
        for (const qsizetype i : DocumentGrid::readingOrder(objects)) {
            const PlacedObject &o = objects.at(i);
            if (o.object->kind == ReportObject::Kind::Picture)
                writePicture(o, firstRow + DocumentGrid::index(rows, o.rect.top()), m_grid.column(o.rect.left()));
            else if (o.object->kind == ReportObject::Kind::Text)
                texts.append(&o);
        }
        QList<CellRange> wanted;
        for (const PlacedObject *o : texts)
            wanted.append(rangeOf(o->rect, rows));
        const QList<CellRange> asOnPage = wanted;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!asOnPage.at(i).valid())
                continue;
            const bool overlaps = std::any_of(asOnPage.begin(), asOnPage.end(), [&](const CellRange &other) {
                return &other != &asOnPage.at(i) && other.intersects(asOnPage.at(i));
            });
            if (!overlaps)
                continue;
            const PlacedObject &o = *texts.at(i);
            const double needed = TextBox::neededHeight(*o.object, o.text, o.rect.width());
            const int bottom = edgeAtOrAfter(rows, o.rect.top() + needed);
            wanted[i].r2 = std::clamp(bottom - 1, wanted.at(i).r1, wanted.at(i).r2);
        }
        Occupancy taken(int(rows.size()) - 1, int(m_grid.columns().size()) - 1);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!wanted.at(i).valid())
                continue;
            CellRange at = taken.take(wanted.at(i));
            if (!at.valid())
                continue;
            at.r1 += firstRow;
            at.r2 += firstRow;
            writeText(*texts.at(i), at);
        }
    }

    // The width a piece of text needs in a cell, in millimetres.
    static double widthOf(const ReportObject &o, const QString &text)
    {
        const QFontMetricsF metrics(TextBox::fontOf(o));
        // Spreadsheet programs keep a little more room round a cell's text than we do.
        return pxToMm(metrics.horizontalAdvance(text) + 2 * TextBox::kPaddingX) + 1.5;
    }

    // The cells of a one-line sentence with amounts in it: each amount a number
    // whose format shows the words before it (and, for the last, the words after
    // it), so the sentence reads as on the page and the sheet can still sum the
    // amounts. Empty where the sentence has other values or the columns leave an
    // amount's cell too little room.
    struct Amount
    {
        CellRange at;
        double value = 0;
        QByteArray format;
        QString shown;
    };
    QList<Amount> amountCells(const PlacedObject &placed, const CellRange &at) const
    {
        const ReportObject &o = *placed.object;
        if (at.r1 != at.r2 || placed.text.contains(QLatin1Char('\n')))
            return {};
        const QList<Piece> parts = pieces(o.text, placed.text);
        QList<Amount> amounts;
        QString before;
        for (const Piece &part : parts) {
            if (!part.expression) {
                // A quote would end the format's literal text.
                if (part.text.contains(QLatin1Char('"')) || part.text.contains(QLatin1Char('\\')))
                    return {};
                before += part.text;
                continue;
            }
            const std::optional<Number> number = numberOf(part.text);
            if (!number || !amountPattern().match(trim32(part.text)).hasMatch())
                return {};
            Amount amount;
            amount.value = number->value;
            amount.format = number->format;
            if (!before.isEmpty())
                amount.format.insert(7, "\"" + before.toUtf8() + "\"");  // after "[$-419]"
            amount.shown = before + part.text;
            amounts.append(amount);
            before.clear();
        }
        if (amounts.isEmpty())
            return {};
        if (!before.isEmpty()) {
            amounts.last().format += "\"" + before.toUtf8() + "\"";
            amounts.last().shown += before;
        }
        const QList<double> &cols = m_grid.columns();
        int c = at.c1;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const bool last = i + 1 == amounts.size();
            const double need = widthOf(o, amounts.at(i).shown);
            int end = c;
            while (end <= at.c2 && cols.at(end + 1) - cols.at(c) < need)
                ++end;
            if (end > at.c2)
                return {};
            amounts[i].at = {at.r1, c, at.r1, last ? at.c2 : end};
            c = end + 1;
        }
        return amounts;
    }

    void writeText(const PlacedObject &placed, const CellRange &at)
    {
        const ReportObject &o = *placed.object;
        const QList<Amount> amounts = amountCells(placed, at);
        if (amounts.isEmpty()) {
            cell(at, o, placed.text);
            return;
        }
        for (const Amount &amount : amounts) {
            lxw_format *f = format(o, amount.format);
            if (amount.at.c2 > amount.at.c1)
                worksheet_merge_range(m_sheet, lxw_row_t(amount.at.r1), lxw_col_t(amount.at.c1),
                                      lxw_row_t(amount.at.r2), lxw_col_t(amount.at.c2), "", f);
            worksheet_write_number(m_sheet, lxw_row_t(amount.at.r1), lxw_col_t(amount.at.c1), amount.value, f);
        }
    }

    void writePicture(const PlacedObject &placed, int row, int column)
    {
        const QImage image = QImage::fromData(placed.object->picture, "PNG");
        if (image.isNull())
            return;
        // The image's own resolution decides its size in the sheet; scale it to the object.
        const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : kReportDpi;
        const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : kReportDpi;
        const double width = image.width() * kReportDpi / dpiX;
        const double height = image.height() * kReportDpi / dpiY;
        const double scale = std::min(mmToPx(placed.rect.width()) / width, mmToPx(placed.rect.height()) / height);
        lxw_image_options options = {};
        options.x_scale = scale;
        options.y_scale = scale;
        options.x_offset = lxw_col_t(std::max(0.0, mmToPx(placed.rect.left() - m_grid.columns().at(column))));
        m_images.append(placed.object->picture);
        worksheet_insert_image_buffer_opt(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                          reinterpret_cast<const unsigned char *>(m_images.last().constData()),
                                          size_t(m_images.last().size()), &options);
    }

    const ReportDocument &m_document;
    DocumentGrid m_grid;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    QList<QByteArray> m_images;
    std::vector<lxw_row_t> m_breaks;
    QString m_target;
};

}  // namespace

void XlsxExport::write(const ReportDocument &document, const QString &path, const Progress &progress)
{
    ExportFile::write(path, [&](SavedFile &file) {
        const WorkbookScratch scratch;
        {
            Writer writer(document, scratch.path(), path);
            writer.write(progress);
            writer.close();
        }
        file.write(scratch.bytes(path));
    });
}
