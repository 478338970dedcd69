#pragma once

#include <QString>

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

    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel and no icon; closing the box is Cancel.
    // Where a box cannot offer Cancel, the Yes/No question.
    virtual Answer questionWithCancel(const QString &caption, const QString &text)
    {
        return question(caption, text) ? Answer::Yes : Answer::No;
    }
};
