#pragma once

#include "files/ziparchive.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A workbook of one sheet written from the XML of its parts, as another program (or
// a hostile one) may write it: the sheet's rows and the shared strings are given
// as they stand in the file.
inline QString writeWorkbook(const QString &path, const QByteArray &rows, const QByteArray &sharedStrings = {},
                             const QByteArray &sheetName = "Лист1")
{
    ZipArchive zip;
    zip.put(QStringLiteral("xl/workbook.xml"),
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\""
                + sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.put(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    zip.put(QStringLiteral("xl/worksheets/sheet1.xml"),
            "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>"
                + rows + "</sheetData></worksheet>");
    if (!sharedStrings.isEmpty())
        zip.put(QStringLiteral("xl/sharedStrings.xml"), sharedStrings);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(zip.closeToBytes());
    return path;
}

// A cell holding text written in the sheet itself.
inline QByteArray inlineCell(const QByteArray &reference, const QByteArray &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The materials catalogue's title row, in row 1.
inline QByteArray materialTitleRow()
{
    return "<row r=\"1\">" + inlineCell("A1", "Наименование") + inlineCell("B1", "Обозн.")
           + inlineCell("C1", "Расцен. шт.") + inlineCell("D1", "Расцен.кв.м") + inlineCell("E1", "Расцен. п.м.")
           + inlineCell("F1", "Примеч.") + "</row>";
}
