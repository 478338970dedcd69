#pragma once

#include "dialogs.h"

#include <QQueue>
#include <QStringList>

// Dialogs for tests: records every box shown and answers questions and input
// boxes from queues (No and the initial text when a queue is empty).
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind;  // "message", "question", "input" or "error"
        QString caption;
        QString text;
        QString details = {};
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
    Answer questionWithCancel(const QString &caption, const QString &text) override
    {
        shown.append({QStringLiteral("question"), caption, text});
        return choices.isEmpty() ? Answer::Cancel : choices.dequeue();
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
    // Answers of the questions with Cancel; Cancel when empty.
    QQueue<Answer> choices;
};
