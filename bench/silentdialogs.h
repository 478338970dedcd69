#pragma once

#include "main/dialogs.h"

// Dialogs that never block a benchmark: messages go nowhere, questions are
// answered No, input boxes keep their initial text. The last message and the
// last failure are kept for the benchmark to check.
class SilentDialogs : public Dialogs
{
public:
    void message(const QString &text) override
    {
        ++shown;
        last = text;
    }
    bool question(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &initial) override { return initial; }
    void error(const QString &text) override
    {
        ++shown;
        failure = text;
    }

    int shown = 0;
    QString last;
    QString failure;
};

// Dialogs that let every change go on: Yes to every question and the record
// stamp typed into every input box.
class ConfirmingDialogs : public SilentDialogs
{
public:
    explicit ConfirmingDialogs(const QString &stamp) : m_stamp(stamp) {}

    bool question(const QString &, const QString &) override { return true; }
    QString input(const QString &, const QString &, const QString &) override { return m_stamp; }

private:
    QString m_stamp;
};
