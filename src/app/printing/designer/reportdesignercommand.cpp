/*
 * Opens the template designer on the order template in the data folder and shows it
 * application-modal. Its preview lays out the current order through OrderPrinter::startDocument
 * and shows the result in a ReportPreview.
 */
#include "printing/designer/reportdesignercommand.h"

#include "main/appcontext.h"
#include "printing/designer/reportdesigner.h"
#include "printing/orderprinter.h"
#include "printing/reportpreview.h"

namespace {

const QString kTemplateFile = QStringLiteral("c_tamrik.fr3");

// The current order's document with the template as the designer holds it,
// refused for the same reasons as "Печать документа".
void showPreview(AppContext &context, const ReportTemplate &report, QWidget *parent)
{
    const std::shared_ptr<ReportDocument> document =
        OrderPrinter::startDocument(report, context.data(), context.dialogs());
    if (!document)
        return;
    ReportPreview preview(document, context.dialogs(), parent);
    preview.exec();
}

}  // namespace

ReportDesigner *openReportDesigner(AppContext &context, QWidget *parent)
{
    auto *designer = new ReportDesigner(context.dialogs(), parent);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    // When opening fails, the designer has already said why. It is deleted here because it was
    // never shown, so no close event will delete it.
    if (!designer->openFile(context.dataFolder() + kTemplateFile)) {
        delete designer;
        return nullptr;
    }
    // The lambda holds a reference to the context, so the context must outlive the designer.
    designer->setPreview(
        [&context, designer](const ReportTemplate &report) { showPreview(context, report, designer); });
    designer->setWindowModality(Qt::ApplicationModal);
    designer->show();
    return designer;
}
