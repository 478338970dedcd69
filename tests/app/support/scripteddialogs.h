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
    void detailedError(const QString &text, const QString &details) override
    {
        shown.append({QStringLiteral("error"), {}, text, details});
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
};
