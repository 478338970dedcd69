#pragma once

#include "main/dialogs.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <memory>

// Dialogs for tests: records every box shown and answers questions and input
// boxes from queues (No and the initial text when a queue is empty). File and
// colour dialogs answer from their own queues (cancelled when empty); the program's modal
// windows go to onModal, which may look at them and press their buttons, and
// are rejected when it is not set.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        // "message", "question", "input", "error", "open", "save", "colour", "folder", "modal" or "progress"
        QString kind;
        QString caption;
        QString text;
        QString details = {};  // behind the box's details button
    };

    void message(const QString &text) override { shown.append({QStringLiteral("message"), {}, text}); }
    void detailedMessage(const QString &text, const QString &details) override
    {
        shown.append({QStringLiteral("message"), {}, text, details});
    }
    bool question(const QString &caption, const QString &text) override
    {
        shown.append({QStringLiteral("question"), caption, text});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString input(const QString &caption, const QString &prompt, const QString &initial) override
    {
        shown.append({QStringLiteral("input"), caption, prompt});
        return inputs.isEmpty() ? initial : inputs.dequeue();
    }
    void error(const QString &text) override { shown.append({QStringLiteral("error"), {}, text}); }
    QString openFileName(const QString &caption, const QString &folder, const QString &) override
    {
        shown.append({QStringLiteral("open"), caption, folder});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString saveFileName(const QString &caption, const QString &suggested, const QString &) override
    {
        shown.append({QStringLiteral("save"), caption, suggested});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QColor colour(const QString &caption, const QColor &initial) override
    {
        shown.append({QStringLiteral("colour"), caption, initial.name()});
        return colours.isEmpty() ? QColor() : colours.dequeue();
    }
    void showFolder(const QString &folder) override { shown.append({QStringLiteral("folder"), {}, folder}); }
    int exec(QDialog &dialog) override
    {
        shown.append({QStringLiteral("modal"), dialog.windowTitle(), dialog.objectName()});
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    }
    void detailedError(const QString &text, const QString &details) override
    {
        shown.append({QStringLiteral("error"), {}, text, details});
    }
    Answer questionWithCancel(const QString &caption, const QString &text) override
    {
        shown.append({QStringLiteral("question"), caption, text});
        return choices.isEmpty() ? Answer::Cancel : choices.dequeue();
    }
    // The program's progress window, unless onProgress is set: then every step of
    // the work goes to it with the window's text, and its answer false is "Отмена".
    std::unique_ptr<WorkProgress> progress(const QString &text) override
    {
        if (!onProgress)
            return Dialogs::progress(text);
        shown.append({QStringLiteral("progress"), {}, text});
        return std::make_unique<ScriptedProgress>(text, onProgress);
    }

    // The texts of the plain messages shown so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const Shown &s : shown) {
            if (s.kind == QStringLiteral("message"))
                texts.append(s.text);
        }
        return texts;
    }

    QList<Shown> shown;
    QQueue<bool> answers;
    QQueue<QString> inputs;
    QQueue<QString> files;
    QQueue<QColor> colours;  // cancelled when empty
    std::function<int(QDialog &)> onModal;
    // Answers of the questions with Cancel; Cancel when empty.
    QQueue<Answer> choices;
    std::function<bool(const QString &text, qint64 done, qint64 total)> onProgress;

private:
    class ScriptedProgress : public WorkProgress
    {
    public:
        ScriptedProgress(const QString &text, const decltype(onProgress) &step) : m_text(text), m_step(step) {}
        bool step(qint64 done, qint64 total) override { return m_step(m_text, done, total); }

    private:
        QString m_text;
        decltype(onProgress) m_step;
    };
};
