#pragma once

#include "files/progress.h"

#include <QColor>
#include <QString>

#include <memory>

class QDialog;

// The window that shows a long piece of work's progress.
class WorkProgress
{
public:
    virtual ~WorkProgress() = default;
    // The work has come to done out of total; false once the user cancelled it.
    virtual bool step(qint64 done, qint64 total) = 0;
    // The same, as the core's work takes it.
    Progress report()
    {
        return [this](qint64 done, qint64 total) { return step(done, total); };
    }
};

// The program's message boxes, behind one interface so that tests can answer
// them from a script instead of blocking on a modal box.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A plain message with one OK button and the application's title.
    virtual void message(const QString &text) = 0;
    // A plain message whose box also offers details (the reason behind a failure);
    // where a box cannot show details, the plain message.
    virtual void detailedMessage(const QString &text, const QString &details)
    {
        Q_UNUSED(details);
        message(text);
    }
    // A Yes/No question with a caption and no icon; true for Yes.
    virtual bool question(const QString &caption, const QString &text) = 0;
    // An input box; Cancel gives back the initial text.
    virtual QString input(const QString &caption, const QString &prompt, const QString &initial) = 0;
    // The general error report: the error's text with an OK button.
    virtual void error(const QString &text) = 0;
    // A file to read or to write, chosen by the user; an empty text when cancelled.
    // The filter is a file dialog's, such as "Книга Excel (*.xlsx);;CSV (*.csv)".
    // Dialogs that show no files answer as if cancelled.
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter);
    virtual QString saveFileName(const QString &caption, const QString &suggested, const QString &filter);
    // A colour chosen by the user, starting from the initial one; an invalid colour
    // when cancelled. Dialogs that show no colours answer as if cancelled.
    virtual QColor colour(const QString &caption, const QColor &initial);
    // Opens a folder in the desktop's file manager. Dialogs that show no folders
    // do nothing.
    virtual void showFolder(const QString &folder);
    // Shows one of the program's own modal windows and gives back its result
    // (QDialog::Accepted or QDialog::Rejected); rejected where no window is shown.
    virtual int exec(QDialog &dialog);
    // The progress window of work that can take more than a second: the text says
    // what is being done, the button "Отмена" asks the work to stop. It shows only
    // once the work has gone on for a second, and closes with the object.
    virtual std::unique_ptr<WorkProgress> progress(const QString &text);
    // An error report whose technical text waits behind the box's details button.
    virtual void detailedError(const QString &text, const QString &details)
    {
        error(text + QStringLiteral("\n\n") + details);
    }

    enum class Answer {
        Yes,
        No,
        Cancel
    };
    // A question with Yes, No and Cancel and no icon; closing the box is Cancel.
    // Where a box cannot offer Cancel, the Yes/No question.
    virtual Answer questionWithCancel(const QString &caption, const QString &text)
    {
        return question(caption, text) ? Answer::Yes : Answer::No;
    }
};
