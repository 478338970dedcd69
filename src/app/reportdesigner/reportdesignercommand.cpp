/*
 * Opens the report designer on the order template in the program folder and gives it a preview
 * that lays out the current order's document from the template as edited. If the file cannot be
 * opened, openReportDesigner deletes the designer and returns null. Otherwise the designer is
 * application modal and deletes itself on close. The preview paints every page to an image
 * straight away and stacks the pages in a modal dialog that deletes itself when closed.
 */
#include "reportdesignercommand.h"

#include "appcontext.h"
#include "db/maindata.h"
#include "dialogs.h"
#include "orderdocument.h"
#include "reportdesigner.h"
#include "reporterror.h"
#include "reportrenderer.h"
#include "reportunits.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kTemplateFile = QStringLiteral("c_tamrik.fr3");

// The pages of the current order's document, one under another.
void showPreview(AppContext &context, const ReportTemplate &report, QWidget *parent)
{
    MainData &data = context.data();
    // The document is built from the template being edited and the main data's order and
    // nomenclature lists.
    OrderDocument document(report, data.ZQ_order, data.ZQ_nomenkl);
    try {
        // A ReportError from building is treated as nothing to print; it is told to the user and
        // no dialog opens.
        document.build();
    } catch (const ReportError &) {
        context.dialogs().message(QStringLiteral("Отсутствуют записи для вывода на печать"));
        return;
    }
    const ReportDocument &pages = document.document();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("designerPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Предпросмотр"));
    auto *area = new QScrollArea;
    area->setBackgroundRole(QPalette::Dark);
    area->setAlignment(Qt::AlignHCenter);
    auto *column = new QWidget;
    auto *list = new QVBoxLayout(column);
    const QSizeF size = pages.pageSize();
    for (int page = 0; page < pages.pageCount(); ++page) {
        // The page size in millimetres is converted to pixels and rounded up, so a fractional edge
        // is kept rather than cut off.
        QImage image(qCeil(mmToPx(size.width())), qCeil(mmToPx(size.height())), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ReportRenderer::paintPage(painter, pages, page);
        painter.end();
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        list->addWidget(label);
    }
    area->setWidget(column);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    // The dialog is the page width plus 60 wide, at most 1200, and 800 high.
    dialog->resize(std::min(1200, int(mmToPx(size.width())) + 60), 800);
    dialog->setModal(true);
    dialog->show();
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
    // The preview captures the context by reference, so the context must outlive the designer.
    designer->setPreview([&context, designer](const ReportTemplate &report) { showPreview(context, report, designer); });
    designer->setWindowModality(Qt::ApplicationModal);
    designer->show();
    return designer;
}
