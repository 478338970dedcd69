#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class MainData;
class QWidget;
class ReportPreview;

// "Печать документа": the current order of the orders list and the specification
// list shown for it, filled into the template beside the program and shown in the
// preview, from which the user prints or exports it.
class OrderPrinter : public QObject
{
    Q_OBJECT
public:
    static inline const QString kNothingToPrint = QStringLiteral("Отсутствуют записи для вывода на печать");

    OrderPrinter(MainData &data, Dialogs &dialogs, const QString &programFolder, QWidget *window);

    QString templatePath() const;

    // Opens the template's editor from the preview; without it the preview offers none.
    void setEditor(std::function<void()> openEditor) { m_openEditor = std::move(openEditor); }

signals:
    // The preview is shown and about to run; tests and tools look at it here.
    void previewShown(ReportPreview *preview);

public slots:
    void btn4Click();

private:
    MainData &m_data;
    Dialogs &m_dialogs;
    QString m_programFolder;
    QWidget *m_window;
    std::function<void()> m_openEditor;
};
