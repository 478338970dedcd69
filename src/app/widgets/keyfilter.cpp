#include "keyfilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

KeyFilter::KeyFilter(QLineEdit *edit, Filter filter) : QObject(edit), m_filter(filter) {}

void KeyFilter::install(QLineEdit *edit, Filter filter)
{
    edit->installEventFilter(new KeyFilter(edit, filter));
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Tab and Backtab move the focus, Ctrl combinations are the editing shortcuts
    // (copy, paste, undo); keys without a character pass as they are.
    if (text.size() != 1 || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
        || (key->modifiers() & Qt::ControlModifier))
        return false;
    const QChar replaced = m_filter(text.at(0));
    if (replaced == text.at(0))
        return false;
    QKeyEvent substitute(QEvent::KeyPress, replaced == QChar(',') ? Qt::Key_Comma : Qt::Key_Space, Qt::NoModifier,
                         QString(replaced));
    QCoreApplication::sendEvent(watched, &substitute);
    return true;
}
