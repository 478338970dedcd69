/*
 * Implements the program's Dialogs interface with Qt's standard message, question and input boxes,
 * so code handed a Dialogs reference shows real windows.
 */
#pragma once

#include "dialogs.h"

// Dialogs shown with Qt's message and input boxes.
class QtDialogs : public Dialogs
{
public:
    void message(const QString &text) override;
    void detailedMessage(const QString &text, const QString &details) override;
    bool question(const QString &caption, const QString &text) override;
    QString input(const QString &caption, const QString &prompt, const QString &initial) override;
    void error(const QString &text) override;
    Answer questionWithCancel(const QString &caption, const QString &text) override;
};
