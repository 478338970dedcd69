/*
 * A line edit whose right edge holds a tool button; clicks on the button become ellipsisClicked,
 * and a right text margin keeps the text clear of it.
 */
#include "ellipsisedit.h"

#include <QToolButton>

const QString EllipsisEdit::kEllipsis = QStringLiteral("…");

EllipsisEdit::EllipsisEdit(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("ellipsis"));
    m_button->setText(kEllipsis);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &EllipsisEdit::ellipsisClicked);
    setTextMargins(0, 0, kButtonWidth, 0);
}

QRect EllipsisEdit::buttonRect(const QRect &cell)
{
    // A 100-pixel cell at x 0 (right() 99) puts the button at x 83 to 99.
    return QRect(cell.right() - kButtonWidth + 1, cell.top(), kButtonWidth, cell.height());
}

void EllipsisEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_button->setGeometry(buttonRect(rect()));
}
