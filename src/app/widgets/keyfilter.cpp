/*
 * An event filter, owned by a QLineEdit, that passes each character entering the field through a
 * Filter function. It catches typed keys, the paste shortcut, middle-click selection pastes,
 * drops, input-method commits and the context menu's paste item. A changed character is resent in
 * a substitute event or inserted directly; input the filter leaves unchanged goes through
 * untouched. Control characters the filter returns become spaces.
 */
#include "keyfilter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

}  // namespace

KeyFilter::KeyFilter(QLineEdit *edit, Filter filter) : QObject(edit), m_edit(edit), m_filter(filter)
{}

void KeyFilter::install(QLineEdit *edit, Filter filter)
{
    // The filter is parented to the field, so it is deleted with the field.
    edit->installEventFilter(new KeyFilter(edit, filter));
}

QString KeyFilter::filtered(const QString &text, Filter filter)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const QChar replaced = filter(c);
        // A control character returned by the filter is written as a space, so the result has as
        // many characters as the text.
        result.append(isControl(replaced) ? QChar(' ') : replaced);
    }
    return result;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease: {
        // A middle click pastes the X11 selection.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QClipboard *clipboard = QGuiApplication::clipboard();
        // Returning false lets the field handle other buttons itself, and also platforms without a
        // selection clipboard.
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection() || m_edit->isReadOnly())
            return false;
        // Deselecting first makes the paste go in at the cursor instead of replacing the selected
        // text.
        m_edit->deselect();
        insertFiltered(clipboard->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasText())
            return false;
        const QString dropped = filtered(drop->mimeData()->text(), m_filter);
        // When filtering changes nothing, the original drop goes on. Otherwise a copy carrying the
        // filtered text is sent to the field, and its outcome is reported back on the original.
        if (dropped == drop->mimeData()->text())
            return false;
        QMimeData text;
        text.setText(dropped);
        QDropEvent substitute(drop->position(), drop->possibleActions(), &text, drop->buttons(), drop->modifiers());
        substitute.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(m_edit, &substitute);
        drop->setDropAction(substitute.dropAction());
        drop->setAccepted(substitute.isAccepted());
        return true;
    }
    case QEvent::InputMethod: {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        const QString commit = filtered(input->commitString(), m_filter);
        if (commit == input->commitString())
            return false;
        // The preedit text and attributes are kept; only the committed text is filtered.
        QInputMethodEvent substitute(input->preeditString(), input->attributes());
        substitute.setCommitString(commit, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(m_edit, &substitute);
        return true;
    }
    default:
        return false;
    }
}

bool KeyFilter::keyPress(QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = key->text();
    // Only typed characters are filtered. Keys without a character, control
    // characters (Delete arrives as U+007F under X11, Backspace, Enter, Escape),
    // Tab and Backtab, and Ctrl combinations (copy, cut, undo) act as they do in
    // any field.
    if (text.size() != 1 || isControl(text.at(0)) || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
        || (key->modifiers() & Qt::ControlModifier))
        return false;
    const QChar replaced = m_filter(text.at(0));
    if (replaced == text.at(0))
        return false;
    // The field inserts the substitute's text. Its key code is Comma for a comma and Space for any
    // other character.
    QKeyEvent substitute(QEvent::KeyPress, replaced == QChar(',') ? Qt::Key_Comma : Qt::Key_Space, Qt::NoModifier,
                         QString(replaced));
    QCoreApplication::sendEvent(m_edit, &substitute);
    return true;
}

void KeyFilter::insertFiltered(const QString &text)
{
    // Empty text still goes on when something is selected, because inserting it deletes the
    // selection.
    if (m_edit->isReadOnly() || (text.isEmpty() && !m_edit->hasSelectedText()))
        return;
    m_edit->insert(filtered(text, m_filter));
}

void KeyFilter::showContextMenu(const QPoint &globalPos)
{
    // The field's own menu, with its paste item filtering what it inserts.
    QMenu *menu = m_edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        // The field connects its paste item in either of Qt's two ways.
        const bool isPaste = disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste)
                             | disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste()));
        if (isPaste)
            connect(action, &QAction::triggered, this,
                    [this] { insertFiltered(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(globalPos);
}

// True only for a focus loss that does not come from a window switch or a pop-up, such as a click
// or Tab to another widget.
bool leavesField(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
