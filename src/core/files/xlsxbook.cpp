#include "files/xlsxbook.h"

#include "text/numbers.h"
#include "files/fileerror.h"
#include "files/savedfile.h"
#include "files/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

QString notWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("Файл %1 не записан: %2").arg(QDir::toNativeSeparators(path), reason);
}

void check(lxw_error error, const QString &path)
{
    if (error != LXW_NO_ERROR)
        throw workbookFailure(path, error);
}

// A sheet name Excel takes: at most 31 characters, none of []:*?/\.
QString sheetTitle(const QString &name)
{
    QString title = name.left(31);
    for (QChar &c : title) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QChar('_');
    }
    return title.isEmpty() ? QStringLiteral("Лист1") : title;
}

// The most bytes one part of a workbook may unpack to.
constexpr quint64 kMaxPartBytes = 64ull * 1024 * 1024;

// What a failure of the workbook's archive means to its reader.
XlsxError notReadable(const ZipError &error, const QString &path)
{
    switch (error.kind()) {
    case ZipError::Kind::NotZip:
        return XlsxError(QStringLiteral("Файл %1 не является книгой XLSX: это не zip-архив").arg(path));
    case ZipError::Kind::NotOpened:
        return XlsxError(QStringLiteral("Файл %1 не открыт: %2").arg(path, error.reason()));
    case ZipError::Kind::MissingPart:
        return XlsxError(QStringLiteral("Файл %1 не является книгой XLSX: в нем нет части %2").arg(path, error.part()));
    case ZipError::Kind::TooLarge:
        return XlsxError(QStringLiteral("Книга %1 слишком велика: часть %2 больше %3 МБ")
                             .arg(path, error.part())
                             .arg(kMaxPartBytes / (1024 * 1024)));
    case ZipError::Kind::Damaged:
    case ZipError::Kind::NotWritten:
        break;
    }
    return XlsxError(QStringLiteral("Книга %1 повреждена: часть %2 не читается").arg(path, error.part()));
}

XlsxError badXml(const QString &path, const QString &part, const QXmlStreamReader &xml)
{
    return XlsxError(QStringLiteral("Книга %1 повреждена: %2, строка %3: %4")
                         .arg(path, part)
                         .arg(xml.lineNumber())
                         .arg(xml.errorString()));
}

// The most text a workbook may give, its shared strings and its cells together (a
// shared string counted at each cell that shows it): far more than a catalogue
// holds (100 000 records of 80 characters), and little enough that reading it
// stays within a few tens of megabytes.
constexpr qsizetype kMaxText = 8 * 1024 * 1024;

// A part's bytes. A part that unpacks to more than kMaxPartBytes is refused
// unread: a catalogue's sheet of 100 000 records takes far less, and a small
// file that unpacks to hundreds of megabytes would cost that much memory.
// A document type declaration is refused: no part of a workbook
// has one, and its entities are how a small file would expand to gigabytes.
QByteArray readPart(const ZipArchive &archive, const QString &part, const QString &path)
{
    const QByteArray data = archive.read(part, kMaxPartBytes);
    QXmlStreamReader prolog(data);
    while (!prolog.atEnd() && prolog.readNext() != QXmlStreamReader::StartElement) {
        if (prolog.tokenType() == QXmlStreamReader::DTD)
            throw XlsxError(QStringLiteral("Книга %1 повреждена: в части %2 есть объявление DTD, "
                                           "а в книге XLSX его не бывает")
                                .arg(path, part));
    }
    return data;
}

// Counts the text read from a workbook against kMaxText.
class TextBudget
{
public:
    explicit TextBudget(const QString &path) : m_path(path) {}
    void take(qsizetype characters)
    {
        m_used += characters;
        if (m_used > kMaxText)
            throw XlsxError(QStringLiteral("Книга %1 не прочитана: в ней больше текста, чем вмещает справочник "
                                           "(больше %2 знаков)")
                                .arg(m_path)
                                .arg(kMaxText));
    }

private:
    QString m_path;
    qsizetype m_used = 0;
};

// Undoes the escapes "_xHHHH_" by which a workbook carries characters that XML
// cannot, such as a carriage return ("_x000D_"), and "_x005F_" for an underscore.
QString unescaped(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QChar('_') && i + 6 < text.size() && text.at(i + 1) == QChar('x')
            && text.at(i + 6) == QChar('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// The text of a string item (<si> or <is>): its <t> texts, runs included, phonetic
// hints left out. The reader stands on the item's start and ends on its end. The
// text is counted against the budget piece by piece as it is read, so that a huge
// text is refused before it is held whole.
QString itemText(QXmlStreamReader &xml, TextBudget &budget)
{
    QString text;
    QString piece;  // the text of the <t> being read
    int phonetic = 0;
    int inText = 0;
    const QString item = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t")
                ++inText;
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") {
                --phonetic;
            } else if (xml.name() == u"t") {
                --inText;
                text += unescaped(piece);
                piece.clear();
            } else if (xml.name() == item) {
                break;
            }
        } else if (xml.isCharacters() && inText > 0 && phonetic == 0) {
            budget.take(xml.text().size());
            piece += xml.text();
        }
    }
    return text;
}

QStringList sharedStrings(const ZipArchive &archive, const QString &path, TextBudget &budget)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!archive.contains(part))
        return {};
    QStringList strings;
    QXmlStreamReader xml(readPart(archive, part, path));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings.append(itemText(xml, budget));
        }
    }
    if (xml.hasError())
        throw badXml(path, part, xml);
    return strings;
}

struct SheetPart
{
    QString name;  // as the workbook shows it on the sheet's tab
    QString part;
};

// The part of the first sheet, as the workbook and its relations name it.
SheetPart firstSheetPart(const ZipArchive &archive, const QString &path)
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    QString relation;
    QString name;
    QXmlStreamReader workbook(readPart(archive, workbookPart, path));
    while (!workbook.atEnd() && relation.isEmpty()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet") {
            name = workbook.attributes().value(QStringLiteral("name")).toString();
            for (const QXmlStreamAttribute &attribute : workbook.attributes()) {
                if (attribute.name() == u"id" && attribute.prefix() == u"r")
                    relation = attribute.value().toString();
            }
        }
    }
    if (workbook.hasError())
        throw badXml(path, workbookPart, workbook);
    if (relation.isEmpty())
        throw XlsxError(QStringLiteral("В книге %1 нет ни одного листа").arg(path));

    const QString relationsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    QXmlStreamReader relations(readPart(archive, relationsPart, path));
    while (!relations.atEnd()) {
        if (relations.readNext() == QXmlStreamReader::StartElement && relations.name() == u"Relationship"
            && relations.attributes().value(QStringLiteral("Id")) == relation) {
            const QString target = relations.attributes().value(QStringLiteral("Target")).toString();
            return {name, target.startsWith(QChar('/')) ? target.mid(1) : QStringLiteral("xl/") + target};
        }
    }
    if (relations.hasError())
        throw badXml(path, relationsPart, relations);
    throw XlsxError(QStringLiteral("Книга %1 повреждена: не найден первый лист").arg(path));
}

// The column of a cell reference such as "AB12" (A is 0); -1 when there is none.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i) >= QChar('A') && reference.at(i) <= QChar('Z'); ++i) {
        column = column * 26 + (reference.at(i).unicode() - 'A' + 1);
        if (column > 16384)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

QString numberCellText(const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? plainNumberText(number) : value;
}

// The name of the cell in column (A is 0) of row: "B7".
QString cellName(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Reads the first sheet's rows. Rows stay as wide as the first row that holds
// text (the titles): a cell with text beyond it is kept as one cell just past
// them, for the reader to tell the row has more fields than titles, and empty
// cells beyond them are not kept at all, so a cell far to the right costs nothing.
// Rows of a sheet read between two reports of the progress.
constexpr qint64 kProgressRows = 1000;

class SheetReader
{
public:
    SheetReader(const QString &path, const SheetPart &sheet, const QStringList &strings, TextBudget &budget)
        : m_path(path), m_sheet(sheet), m_strings(strings), m_budget(budget)
    {}

    // Reports the progress every thousand rows, as far as the sheet's text has been
    // read (in characters, which never outrun its bytes).
    QList<SheetRow> read(const QByteArray &data, const Progress &progress)
    {
        QList<SheetRow> rows;
        QXmlStreamReader xml(data);
        qint64 rowsRead = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"row")
                continue;
            if (++rowsRead % kProgressRows == 0)
                reportProgress(progress, std::min<qint64>(xml.characterOffset(), data.size()), data.size());
            SheetRow row;
            bool ok = false;
            row.number = xml.attributes().value(QStringLiteral("r")).toInt(&ok);
            if (!ok)
                row.number = rows.isEmpty() ? 1 : rows.last().number + 1;
            QList<std::pair<int, QString>> cells;
            int next = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                int column = columnOf(xml.attributes().value(QStringLiteral("r")));
                if (column < 0)
                    column = next;
                next = column + 1;
                const QString text = cellText(xml, cellName(column, row.number));
                if (xml.hasError())
                    break;
                m_cell.clear();
                if (!text.isEmpty())
                    cells.append({column, text});
            }
            if (xml.hasError())
                break;
            if (!cells.isEmpty()) {
                row.cells = placed(cells);
                rows.append(row);
            }
        }
        if (xml.hasError())
            throw failure(xml, m_cell);
        return rows;
    }

private:
    // The row's cells from column A on, as wide as the titles (and one more).
    QStringList placed(const QList<std::pair<int, QString>> &cells)
    {
        int last = 0;
        for (const auto &[column, text] : cells)
            last = std::max(last, column);
        if (m_width < 0) {
            for (const auto &[column, text] : cells) {
                if (hasText(text))
                    m_width = std::max(m_width, column + 1);
            }
        }
        const int width = m_width < 0 ? last + 1 : std::min(last + 1, m_width + 1);
        QStringList row(width);
        for (const auto &[column, text] : cells) {
            if (column < width && (m_width < 0 || column < m_width))
                row[column] = text;
            else if (hasText(text) && row.at(width - 1).isEmpty())
                row[width - 1] = text;
        }
        return row;
    }

    static bool hasText(const QString &text)
    {
        for (QChar c : text) {
            if (c.unicode() > 32)
                return true;
        }
        return false;
    }

    QString cellText(QXmlStreamReader &xml, const QString &cell)
    {
        m_cell = cell;
        const QString type = xml.attributes().value(QStringLiteral("t")).toString();
        QString value;
        bool hasValue = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                m_budget.take(value.size());
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = itemText(xml, m_budget);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError() || !hasValue)
            return {};
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                throw XlsxError(where(cell)
                                + QStringLiteral("ссылка на общую строку %1, которой в книге нет").arg(value));
            // The one copy in the table of shared strings, however many cells show it.
            m_budget.take(m_strings.at(index).size());
            return m_strings.at(index);
        }
        if (type.isEmpty() || type == u"n")
            return numberCellText(value);
        if (type == u"str")
            return unescaped(value);
        return value;  // inline strings, booleans and errors as their text
    }

    QString where(const QString &cell) const
    {
        return QStringLiteral("Книга %1, лист «%2», ячейка %3: ").arg(m_path, m_sheet.name, cell);
    }

    XlsxError failure(const QXmlStreamReader &xml, const QString &cell) const
    {
        if (cell.isEmpty())
            return badXml(m_path, m_sheet.part, xml);
        return XlsxError(
            where(cell)
            + QStringLiteral("%1 (строка %2 части %3)").arg(xml.errorString()).arg(xml.lineNumber()).arg(m_sheet.part));
    }

    QString m_path;
    SheetPart m_sheet;
    const QStringList &m_strings;
    TextBudget &m_budget;
    int m_width = -1;  // the columns up to the last title; -1 before the titles
    QString m_cell;    // the cell being read
};

}  // namespace

XlsxError workbookFailure(const QString &target, int error)
{
    // The library's file errors leave the system's cause behind them.
    const int cause = errno;
    QString reason;
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        reason = QStringLiteral("не хватает памяти");
        break;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (cause == ENOSPC || cause == EDQUOT)
            return XlsxError(FileError::notWritten(target, cause).message());
        reason = QStringLiteral("не удалось записать временный файл книги во временной папке (%1)")
                     .arg(cause != 0 ? systemReason(cause) : QStringLiteral("нет места или права записи"));
        break;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        reason = QStringLiteral("в ячейке больше 32 767 знаков, а столько книга XLSX не вмещает");
        break;
    default:
        reason = QStringLiteral("ошибка библиотеки книг XLSX");
        break;
    }
    return XlsxError(notWritten(target, reason) + QChar('\n') + QString::fromUtf8(lxw_strerror(lxw_error(error))));
}

WorkbookScratch::WorkbookScratch()
{
    if (!m_folder.isValid())
        throw XlsxError(QStringLiteral("Не удалось создать временную папку для книги: %1").arg(m_folder.errorString()));
}

QByteArray WorkbookScratch::path() const
{
    return QFile::encodeName(m_folder.filePath(QStringLiteral("book.xlsx")));
}

QByteArray WorkbookScratch::bytes(const QString &target) const
{
    const QString written = QFile::decodeName(path());
    try {
        ZipArchive check(written, ZipArchive::Mode::Read);
    } catch (const ZipError &) {
        throw XlsxError(notWritten(target, QStringLiteral("книга не записана целиком во временной папке %1")
                                               .arg(QDir::toNativeSeparators(m_folder.path()))));
    }
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly))
        throw XlsxError(notWritten(target, QStringLiteral("не удалось прочитать временный файл книги")));
    return file.readAll();
}

void writeXlsx(const QString &path, const QString &sheetName, const QList<XlsxColumn> &columns,
               const QList<QVariantList> &rows)
{
    const WorkbookScratch scratch;
    lxw_workbook *book = workbook_new(scratch.path().constData());
    if (!book)
        throw XlsxError(notWritten(path, QStringLiteral("не удалось создать книгу")));
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetTitle(sheetName).toUtf8().constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    try {
        if (!sheet)
            throw XlsxError(notWritten(path, QStringLiteral("не удалось создать лист")));
        for (int c = 0; c < columns.size(); ++c) {
            const XlsxColumn &column = columns.at(c);
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), column.width, nullptr), path);
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), column.title.toUtf8().constData(), bold), path);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantList &row = rows.at(r);
            const auto sheetRow = lxw_row_t(r + 1);
            for (int c = 0; c < row.size() && c < columns.size(); ++c) {
                const QVariant &cell = row.at(c);
                const XlsxColumn::Kind kind = columns.at(c).kind;
                const bool number = cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::LongLong;
                if (number && kind != XlsxColumn::Kind::Text) {
                    check(worksheet_write_number(sheet, sheetRow, lxw_col_t(c), cell.toDouble(),
                                                 kind == XlsxColumn::Kind::Money ? money : nullptr),
                          path);
                } else if (const QString text = cell.toString(); !text.isEmpty()) {
                    check(worksheet_write_string(sheet, sheetRow, lxw_col_t(c), text.toUtf8().constData(), nullptr),
                          path);
                }
            }
        }
    } catch (...) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book), path);
    SavedFile saved(path);
    saved.write(scratch.bytes(path));
    saved.commit();
}

QList<SheetRow> readXlsx(const QString &path, const Progress &progress)
{
    try {
        const ZipArchive archive(path, ZipArchive::Mode::Read);
        if (!archive.contains(QStringLiteral("xl/workbook.xml")))
            throw XlsxError(QStringLiteral("Файл %1 не является книгой XLSX: в архиве нет книги").arg(path));
        TextBudget budget(path);
        const QStringList strings = sharedStrings(archive, path, budget);
        const SheetPart sheet = firstSheetPart(archive, path);
        const QByteArray data = readPart(archive, sheet.part, path);
        QList<SheetRow> rows = SheetReader(path, sheet, strings, budget).read(data, progress);
        reportProgress(progress, data.size(), data.size());
        return rows;
    } catch (const ZipError &error) {
        throw notReadable(error, path);
    }
}
