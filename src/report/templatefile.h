#pragma once

#include "reporttemplate.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Raised when a template cannot be read or written; message() says why in words a
// user can act on (the file, the line, what is wrong).
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Reads and writes templates in the program's own file format.
//
// The format is UTF-8 XML, one element per thing, every length in millimetres
// written with a decimal point, every colour as #rrggbb:
//
//   <!-- what the template is for -->
//   <c_tamrik-report version="1">
//     <page paper-width="210" paper-height="297" orientation="landscape"
//           margin-left="5" margin-top="5" margin-right="5" margin-bottom="5"/>
//     <band kind="title" name="Title" height="42">
//       <picture name="Logo" x="9" y="1" width="54" height="11">BASE64 OF A PNG</picture>
//       <text name="Heading" x="90" y="5" width="150" height="6"
//             font="Arial" size="13" bold="true" italic="false" color="#000000"
//             halign="left" valign="top" wrap="true" grow="true" frame="false"
//             background="#ccffcc" line-width="0.25">Заказ №[num_order] </text>
//     </band>
//     <band kind="data" name="Lines" height="14.7" dataset="frxDBDataset1"> ... </band>
//     <band kind="page-footer" name="Footer" height="86">
//       <line name="Rule" x="0" y="0" width="100" height="0" line-width="0.25" color="#000000"/>
//     </band>
//   </c_tamrik-report>
//
// - orientation: "portrait" or "landscape"; band kind: "title", "page-header",
//   "data" or "page-footer"; halign: "left", "center", "right"; valign: "top",
//   "center", "bottom"; frame: "true" (all four sides), "false" (none) or the
//   drawn sides as words separated by blanks, e.g. "left right bottom".
// - A text's content is the element's character data, blanks and line ends kept
//   as they stand; "size" is the font size in pixels of 1/96 inch; "grow" says
//   whether the text grows with its content or is cut at its edges.
// - A comment before the root element is the file's own note; it is read into
//   the template and written back when the template is saved.
// - Attributes left out take the defaults of ReportObject and ReportPageSetup;
//   unknown attributes are ignored, unknown elements are an error.
// - A line runs from (x, y) to (x + width, y + height).
class TemplateFile
{
public:
    static ReportTemplate load(const QString &path);
    static void save(const ReportTemplate &report, const QString &path);

    static ReportTemplate fromXml(const QByteArray &xml);
    static QByteArray toXml(const ReportTemplate &report);
};
