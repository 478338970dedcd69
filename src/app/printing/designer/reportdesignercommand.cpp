#include "printing/designer/reportdesignercommand.h"

#include "main/appcontext.h"
#include "db/maindata.h"
#include "main/dialogs.h"
#include "orderdocument.h"
#include "printing/orderprinter.h"
#include "printing/designer/reportdesigner.h"
#include "reporterror.h"
#include "printing/reportpreview.h"

namespace {

const QString kTemplateFile = QStringLiteral("c_tamrik.fr3");

// The current order's document with the template as the designer holds it,
// refused for the same reasons as "Печать документа".
void showPreview(AppContext &context, const ReportTemplate &report, QWidget *parent)
{
    MainData &data = context.data();
    if (!data.orderLines.isOpen() || !data.orders.isOpen() || !data.orders.hasCurrent()) {
        context.dialogs().detailedMessage(OrderPrinter::kNothingToPrint,
                                          QStringLiteral("Заказ не выбран: щёлкните заказ в списке заказов."));
        return;
    }
    OrderDocument document(report, data.orders, data.orderLines);
    try {
        document.build();
    } catch (const ReportError &error) {
        context.dialogs().detailedMessage(OrderPrinter::kNothingToPrint, error.message());
        return;
    }
    ReportPreview preview(document.document(), context.dialogs(), parent);
    preview.exec();
}

}  // namespace

ReportDesigner *openReportDesigner(AppContext &context, QWidget *parent)
{
    auto *designer = new ReportDesigner(context.dialogs(), parent);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    if (!designer->openFile(context.programFolder() + kTemplateFile)) {
        delete designer;
        return nullptr;
    }
    designer->setPreview(
        [&context, designer](const ReportTemplate &report) { showPreview(context, report, designer); });
    designer->setWindowModality(Qt::ApplicationModal);
    designer->show();
    return designer;
}
