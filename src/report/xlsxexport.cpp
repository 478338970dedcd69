#include "xlsxexport.h"

#include "documentgrid.h"
#include "text/numbers.h"
#include "reporterror.h"
#include "reportunits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace {

enum class NumberKind {
    None,
    Plain,
    Amount
};

// "1 500,00" (blanks or U+00A0 between groups), "-3,5", "12": a number text as the
// program writes them. Phones, dates and signs do not match.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(?:[ \\x{00A0}]?\\d{3})*(?:,\\d+)?$"));
    return re;
}

const QRegularExpression &amountPattern()
{
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(?:[ \\x{00A0}]?\\d{3})*,\\d\\d$"));
    return re;
}

NumberKind numberKind(const QString &text, double &value)
{
    const QString t = trim32(text);
    if (!numberPattern().match(t).hasMatch())
        return NumberKind::None;
    QString plain = t;
    plain.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    const std::optional<double> v = parseNumber(plain);
    if (!v)
        return NumberKind::None;
    value = *v;
    return amountPattern().match(t).hasMatch() ? NumberKind::Amount : NumberKind::Plain;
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

class Writer
{
public:
    Writer(const ReportDocument &document, const QByteArray &path)
        : m_document(document), m_grid(document), m_book(workbook_new(path.constData()))
    {
        if (!m_book)
            throw ReportError(QStringLiteral("не удалось создать книгу XLSX"));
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
            // Column widths are in characters of the default font, about 7 px at 96 dpi.
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), mmToPx(cols.at(c + 1) - cols.at(c)) / 7.0,
                                 nullptr);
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
            for (const PlacedObject &o : objects)
                writeObject(o, rows, firstRow);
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
            throw ReportError(QStringLiteral("ошибка записи XLSX: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }

private:
    lxw_format *format(const ReportObject &o, NumberKind kind)
    {
        const QString key =
            QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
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
                .arg(int(kind));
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
        if (kind == NumberKind::Amount)
            format_set_num_format(f, "#,##0.00");
        m_formats.insert(key, f);
        return f;
    }

    void cell(int r1, int c1, int r2, int c2, const ReportObject &o, const QString &text)
    {
        double value = 0;
        const NumberKind kind = numberKind(text, value);
        lxw_format *f = format(o, kind);
        if (r2 > r1 || c2 > c1)
            worksheet_merge_range(m_sheet, lxw_row_t(r1), lxw_col_t(c1), lxw_row_t(r2), lxw_col_t(c2), "", f);
        if (kind != NumberKind::None)
            worksheet_write_number(m_sheet, lxw_row_t(r1), lxw_col_t(c1), value, f);
        else if (!text.isEmpty())
            worksheet_write_string(m_sheet, lxw_row_t(r1), lxw_col_t(c1), text.toUtf8().constData(), f);
        else if (r2 == r1 && c2 == c1)
            worksheet_write_blank(m_sheet, lxw_row_t(r1), lxw_col_t(c1), f);
    }

    void writeObject(const PlacedObject &placed, const QList<double> &rows, lxw_row_t firstRow)
    {
        const ReportObject &o = *placed.object;
        if (o.kind == ReportObject::Kind::Line)
            return;
        const int c1 = m_grid.column(placed.rect.left());
        const int c2 = std::max(c1, m_grid.column(placed.rect.right()) - 1);
        const int r1 = int(firstRow) + DocumentGrid::index(rows, placed.rect.top());
        const int r2 = std::max(r1, int(firstRow) + DocumentGrid::index(rows, placed.rect.bottom()) - 1);
        if (o.kind == ReportObject::Kind::Picture) {
            writePicture(placed, r1, c1);
            return;
        }
        // Amounts inside a sentence get cells of their own where there are columns for them.
        const QList<Piece> parts = pieces(o.text, placed.text);
        double unused = 0;
        const bool splits = parts.size() > 1 && r1 == r2 && c2 - c1 + 1 >= parts.size()
                            && std::any_of(parts.begin(), parts.end(), [&](const Piece &p) {
                                   return p.expression && numberKind(p.text, unused) == NumberKind::Amount;
                               });
        if (!splits) {
            cell(r1, c1, r2, c2, o, placed.text);
            return;
        }
        int c = c1;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool last = i + 1 == parts.size();
            const QString text = parts.at(i).expression ? parts.at(i).text : parts.at(i).text.trimmed();
            cell(r1, c, r1, last ? c2 : c, o, text);
            ++c;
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
};

}  // namespace

void XlsxExport::write(const ReportDocument &document, const QString &path, const Progress &progress)
{
    // Written beside the target first and moved over it only when complete.
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.c_tamrik-XXXXXX.xlsx"));
    if (!temporary.open())
        throw ReportError(QStringLiteral("не удалось создать файл в папке %1")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    temporary.close();
    {
        Writer writer(document, QFile::encodeName(temporary.fileName()));
        writer.write(progress);
        writer.close();
    }
    QFile::remove(path);
    if (!temporary.rename(path))
        throw ReportError(QStringLiteral("не удалось записать файл %1: %2")
                              .arg(QDir::toNativeSeparators(path), temporary.errorString()));
    temporary.setAutoRemove(false);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
