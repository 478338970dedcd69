#pragma once

#include "dialogs.h"

// Dialogs that never block a benchmark: messages go nowhere, questions are
// answered No, input boxes keep their initial text.
class SilentDialogs : public Dialogs
{
public:
    void message(const QString &) override { ++shown; }
    bool question(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &initial) override { return initial; }
    void error(const QString &) override { ++shown; }

    int shown = 0;
};
