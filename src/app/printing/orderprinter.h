#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class MainData;
class QWidget;
class ReportDesigner;
class ReportDocument;
class ReportPreview;
struct ReportTemplate;

// "Печать документа": the current order of the orders list and the specification
// list shown for it, filled into the template beside the database and shown in the
// preview, from which the user prints or exports it. A template saved in the
// editor opened from the preview is shown there at once.
class OrderPrinter : public QObject
{
    Q_OBJECT
public:
    static inline const QString kNothingToPrint = QStringLiteral("Отсутствуют записи для вывода на печать");
    static inline const QString kChooseOrder = QStringLiteral("Выберите заказ щелчком в таблице заказов.");

    OrderPrinter(MainData &data, Dialogs &dialogs, const QString &dataFolder, QWidget *window);

    QString templatePath() const;

    // Opens the template's editor from the preview and gives it (null when it did
    // not open); without it the preview offers none.
    void setEditor(std::function<ReportDesigner *()> openEditor) { m_openEditor = std::move(openEditor); }

    // The current order's document with a template, its first page laid out; null
    // after saying why not (no order chosen since start-up, a value that cannot be
    // computed).
    static std::shared_ptr<ReportDocument> startDocument(const ReportTemplate &report, MainData &data,
                                                         Dialogs &dialogs);

signals:
    // The preview is shown and about to run; tests and tools look at it here.
    void previewShown(ReportPreview *preview);

public slots:
    void btn4Click();

private:
    // The document with the template file as it stands; null after saying why not.
    std::shared_ptr<ReportDocument> documentFromFile();

    MainData &m_data;
    Dialogs &m_dialogs;
    QString m_dataFolder;
    QWidget *m_window;
    std::function<ReportDesigner *()> m_openEditor;
};
