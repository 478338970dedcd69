/*
 * Implements Dialogs with Qt's standard modal boxes. Each box is parented to the application's
 * active window, if there is one, and run with exec, so every call blocks until the user answers.
 * Message and error boxes take the application display name as caption, while questions use the
 * caller's caption.
 */
#include "main/qtdialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QUrl>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

void QtDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtDialogs::detailedMessage(const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

bool QtDialogs::question(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Any result but Yes gives false.
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &caption, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel returns the initial text, not an empty one, so a caller cannot tell it from accepting
    // the initial text unchanged.
    return ok ? text : initial;
}

void QtDialogs::detailedError(const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

void QtDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString QtDialogs::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // QFileDialog gives an empty string when the user cancels; saveFileName does the same.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

void QtDialogs::showFolder(const QString &folder)
{
    // When no program opens the folder, the path is shown with the platform's native separators.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        message(QStringLiteral("Не удалось открыть папку %1: на этом компьютере нет программы для просмотра папок.")
                    .arg(QDir::toNativeSeparators(folder)));
}

QColor QtDialogs::colour(const QString &caption, const QColor &initial)
{
    return QColorDialog::getColor(initial, QApplication::activeWindow(), caption);
}

int QtDialogs::exec(QDialog &dialog)
{
    return dialog.exec();
}

Dialogs::Answer QtDialogs::questionWithCancel(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // Escape answers Cancel, and any result other than Yes or No falls to Cancel through the
    // default branch.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}
