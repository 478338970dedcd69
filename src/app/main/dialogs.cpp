#include "main/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <algorithm>

namespace {

// The progress in a modal progress dialog, in thousandths of the work. The events
// it lets through while the work goes on are its own: the rest of the program is
// behind the modal window.
class ProgressWindow : public WorkProgress
{
public:
    explicit ProgressWindow(const QString &text)
        : m_dialog(text, QStringLiteral("Отмена"), 0, 1000, QApplication::activeWindow())
    {
        m_dialog.setObjectName(QStringLiteral("dlgProgress"));
        m_dialog.setWindowTitle(QApplication::applicationName());
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(1000);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        m_sinceEvents.start();
    }

    bool step(qint64 done, qint64 total) override
    {
        const int value = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
        // The window is kept alive a few times a second, however often the work reports.
        if (value != m_dialog.value() || m_sinceEvents.elapsed() >= 50) {
            m_sinceEvents.restart();
            if (value != m_dialog.value())
                m_dialog.setValue(value);
            QCoreApplication::processEvents();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_sinceEvents;
};

}  // namespace

std::unique_ptr<WorkProgress> Dialogs::progress(const QString &text)
{
    return std::make_unique<ProgressWindow>(text);
}

QString Dialogs::openFileName(const QString &, const QString &, const QString &)
{
    return {};
}

QString Dialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return {};
}

QColor Dialogs::colour(const QString &, const QColor &)
{
    return {};
}

void Dialogs::showFolder(const QString &)
{}

int Dialogs::exec(QDialog &)
{
    return QDialog::Rejected;
}
