/*
 * Declares Qt-backed versions of the Dialogs calls. Code holding a Dialogs reference shows real
 * boxes when it is given a QtDialogs.
 */
#pragma once

#include "main/dialogs.h"

// Dialogs shown with Qt's message and input boxes.
class QtDialogs : public Dialogs
{
public:
    void message(const QString &text) override;
    void detailedMessage(const QString &text, const QString &details) override;
    bool question(const QString &caption, const QString &text) override;
    QString input(const QString &caption, const QString &prompt, const QString &initial) override;
    void error(const QString &text) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QColor colour(const QString &caption, const QColor &initial) override;
    void showFolder(const QString &folder) override;
    // Runs a dialog built by the caller modally and returns its result code.
    int exec(QDialog &dialog) override;
    void detailedError(const QString &text, const QString &details) override;
    Answer questionWithCancel(const QString &caption, const QString &text) override;
};
