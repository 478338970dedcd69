/*
 * Builds and shows the order document. documentFromFile checks that the template file exists and
 * that an order is chosen, then loads the template; startDocument binds it to the orders and
 * specification tables and lays out the first page. btn4Click runs a preview whose reload repeats
 * documentFromFile and whose editor, when set, reloads the preview each time the designer saves.
 * Every refusal shows a message and returns null.
 */
#include "printing/orderprinter.h"

#include "db/maindata.h"
#include "db/names.h"
#include "main/dialogs.h"
#include "orderdocument.h"
#include "orders/documentname.h"
#include "printing/designer/reportdesigner.h"
#include "printing/reportpreview.h"
#include "reporterror.h"
#include "templatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

OrderPrinter::OrderPrinter(MainData &data, Dialogs &dialogs, const QString &dataFolder, QWidget *window)
    : m_data(data), m_dialogs(dialogs), m_dataFolder(dataFolder), m_window(window)
{}

QString OrderPrinter::templatePath() const
{
    return m_dataFolder + QStringLiteral("c_tamrik.fr3");
}

namespace {

// The specification list opens with the first click on an order; before it there
// is nothing to print, and the message says what to do.
bool orderChosen(MainData &data, Dialogs &dialogs)
{
    // Both tables must be open and the orders table must have a current row; otherwise the message
    // tells the user to click an order.
    if (data.orderLines.isOpen() && data.orders.isOpen() && data.orders.hasCurrent())
        return true;
    dialogs.detailedMessage(OrderPrinter::kNothingToPrint + QLatin1Char('\n') + OrderPrinter::kChooseOrder,
                            QStringLiteral("Заказ не выбран: щёлкните заказ в списке заказов."));
    return false;
}

}  // namespace

std::shared_ptr<ReportDocument> OrderPrinter::startDocument(const ReportTemplate &report, MainData &data,
                                                            Dialogs &dialogs)
{
    if (!orderChosen(data, dialogs))
        return {};
    auto order = std::make_shared<OrderDocument>(report, data.orders, data.orderLines);
    // The document's walk over the lines for their total ends on the last line,
    // and so does the specification list: a following command of its menu acts
    // on that line.
    data.orderLines.last();
    try {
        order->document().start();
    } catch (const ReportError &error) {
        dialogs.detailedMessage(kNothingToPrint, error.message());
        return {};
    }
    // This is an aliasing shared_ptr: it points at the inner document but owns the whole
    // OrderDocument, so the order object lives as long as any holder of the document.
    return std::shared_ptr<ReportDocument>(order, &order->document());
}

std::shared_ptr<ReportDocument> OrderPrinter::documentFromFile()
{
    const QString path = templatePath();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(QStringLiteral("Не найден файл шаблона документа %1.\nПоложите файл c_tamrik.fr3 в папку "
                                         "базы данных.")
                              .arg(QDir::toNativeSeparators(path)));
        return {};
    }
    // The file check comes first, so a missing template is reported even when no order is chosen.
    if (!orderChosen(m_data, m_dialogs))
        return {};
    ReportTemplate report;
    try {
        report = TemplateFile::load(path);
    } catch (const TemplateError &error) {
        m_dialogs.detailedMessage(kNothingToPrint, error.message());
        return {};
    }
    return startDocument(report, m_data, m_dialogs);
}

void OrderPrinter::btn4Click()
{
    const std::shared_ptr<ReportDocument> document = documentFromFile();
    if (!document)
        return;
    ReportPreview preview(document, m_dialogs, m_window);
    // Reload reads the template file again, so an edit saved since opening is picked up without
    // reopening the preview.
    preview.setReload([this] { return documentFromFile(); });
    preview.setDocumentName(
        orderDocumentName(m_data.orders.text(schema::forder_sign), m_data.orders.text(schema::forder_FIO)));
    if (m_openEditor) {
        // The preview is captured by reference and lives only while exec runs; Qt drops the
        // saved-to-reload connection when either object is destroyed.
        preview.setEditor([this, &preview] {
            if (ReportDesigner *designer = m_openEditor())
                connect(designer, &ReportDesigner::saved, &preview, &ReportPreview::reload);
        });
    }
    emit previewShown(&preview);
    preview.exec();
}
