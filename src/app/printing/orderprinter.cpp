#include "printing/orderprinter.h"

#include "db/maindata.h"
#include "db/names.h"
#include "main/dialogs.h"
#include "orderdocument.h"
#include "orders/documentname.h"
#include "reporterror.h"
#include "printing/reportpreview.h"
#include "templatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

OrderPrinter::OrderPrinter(MainData &data, Dialogs &dialogs, const QString &programFolder, QWidget *window)
    : m_data(data), m_dialogs(dialogs), m_programFolder(programFolder), m_window(window)
{}

QString OrderPrinter::templatePath() const
{
    return m_programFolder + QStringLiteral("c_tamrik.fr3");
}

void OrderPrinter::btn4Click()
{
    const QString path = templatePath();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(QStringLiteral("Не найден файл шаблона документа %1.\nПоложите файл c_tamrik.fr3 в папку "
                                         "программы.")
                              .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The specification list opens with the first click on an order.
    if (!m_data.orderLines.isOpen() || !m_data.orders.isOpen() || !m_data.orders.hasCurrent()) {
        m_dialogs.detailedMessage(kNothingToPrint, QStringLiteral("Заказ не выбран: щёлкните заказ в списке заказов."));
        return;
    }

    std::unique_ptr<OrderDocument> document;
    try {
        document = std::make_unique<OrderDocument>(TemplateFile::load(path), m_data.orders, m_data.orderLines);
        QProgressDialog progress(QStringLiteral("Построение документа…"), QString(), 0, 1, m_window);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(400);
        document->build([&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
        });
    } catch (const TemplateError &error) {
        m_dialogs.detailedMessage(kNothingToPrint, error.message());
        return;
    } catch (const ReportError &error) {
        m_dialogs.detailedMessage(kNothingToPrint, error.message());
        return;
    }

    ReportPreview preview(document->document(), m_dialogs, m_window);
    preview.setEditor(m_openEditor);
    preview.setDocumentName(
        orderDocumentName(m_data.orders.text(schema::forder_sign), m_data.orders.text(schema::forder_FIO)));
    emit previewShown(&preview);
    preview.exec();
}
