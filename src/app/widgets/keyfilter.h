#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QLineEdit;

// Keeps an edit field to the characters a key filter (filterDecimalKey or filterWholeKey) lets
// through. Every character typed passes the filter and the replaced character
// is typed in its place; text pasted (keys, the field's pop-up menu, the X11
// selection), dropped or committed by an input method passes it character by
// character. Editing keys (Delete, Backspace, Escape, arrows, Home, End,
// selecting) edit as in any field.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    using Filter = QChar (*)(QChar);

    static void install(QLineEdit *edit, Filter filter);

    // A text as typing would have put it: each character through the filter,
    // and what the filter keeps but a field cannot hold (Enter, Backspace) a blank.
    static QString filtered(const QString &text, Filter filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilter(QLineEdit *edit, Filter filter);
    bool keyPress(QKeyEvent *key);
    void insertFiltered(const QString &text);
    void showContextMenu(const QPoint &globalPos);

    QLineEdit *m_edit;
    Filter m_filter;
};

// True for a focus-out event that leaves the field for another control of its
// window, the moment a field cleans its text. Switching to another window or a
// pop-up menu opening over the field is not leaving it.
bool leavesField(const QEvent *event);
