/*
 * Builds a strip of tool buttons that move a List's cursor to its first, previous, next or last
 * record, optionally followed by two buttons that do nothing but emit insertClicked and
 * editClicked. Each move button calls a List member through a member pointer. updateMoves enables
 * the four move buttons from the list's row and record count; it runs once at construction and
 * again when the list's cursor moves, its model resets or the list reopens. m_buttons keeps the
 * moves at 0 to 3 and the optional pair at 4 and 5.
 */
#include "navigator.h"

#include "db/list.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

namespace {

// The Insert glyph, a plus, and the Edit glyph, a triangle pointing up.
QIcon glyph(bool plus)
{
    // A fresh QPixmap's content is undefined, so it is filled transparent first and only the
    // painted shape shows.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0));
    if (plus) {
        // Two overlapping bars 2.5 pixels thick, one vertical from x 7 and one horizontal from y
        // 7, cross near the middle of the 16-pixel square.
        painter.drawRect(QRectF(7, 2, 2.5, 12));
        painter.drawRect(QRectF(2, 7, 12, 2.5));
    } else {
        QPainterPath path;
        // The apex is at the top middle (8,3) and the base runs along y 13 from x 14 to x 2.
        path.moveTo(8, 3);
        path.lineTo(14, 13);
        path.lineTo(2, 13);
        path.closeSubpath();
        painter.drawPath(path);
    }
    return QIcon(pixmap);
}

}  // namespace

// Buttons::Moves makes only the four move buttons.
Navigator::Navigator(List *list, QWidget *parent) : Navigator(list, Buttons::Moves, parent)
{}

Navigator::Navigator(List *list, Buttons buttons, QWidget *parent) : QWidget(parent), m_list(list)
{
    // With no margins or spacing and expanding buttons, the buttons sit edge to edge and fill the
    // navigator.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct
    {
        QStyle::StandardPixmap icon;
        const char *hint;
        const char *name;
        // The List member the button calls; the click handler invokes it on m_list.
        void (List::*move)();
    } kinds[4] = {
        {QStyle::SP_MediaSkipBackward, "Первая", "nbFirst", &List::first},
        {QStyle::SP_MediaSeekBackward, "Предыдущая", "nbPrior", &List::prior},
        {QStyle::SP_MediaSeekForward, "Следующая", "nbNext", &List::next},
        {QStyle::SP_MediaSkipForward, "Последняя", "nbLast", &List::last},
    };
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kinds[i].name));
        button->setIcon(style()->standardIcon(kinds[i].icon));
        button->setToolTip(QString::fromUtf8(kinds[i].hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Clicking a button does not take the keyboard focus from the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        // Copied out of the local table so the lambda captures the member pointer by value; kinds
        // is gone once the constructor returns.
        const auto move = kinds[i].move;
        connect(button, &QToolButton::clicked, this, [this, move] { (m_list->*move)(); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    if (buttons == Buttons::MovesInsertEdit) {
        const struct
        {
            bool plus;
            const char *hint;
            const char *name;
            void (Navigator::*clicked)();
        } actions[2] = {
            {true, "Вставить", "nbInsert", &Navigator::insertClicked},
            {false, "Изменить", "nbEdit", &Navigator::editClicked},
        };
        for (int i = 0; i < 2; ++i) {
            auto *button = new QToolButton(this);
            button->setObjectName(QString::fromLatin1(actions[i].name));
            button->setIcon(glyph(actions[i].plus));
            button->setToolTip(QString::fromUtf8(actions[i].hint));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            button->setFocusPolicy(Qt::NoFocus);
            // The click is connected straight to the Navigator's own signal, so these two buttons
            // have no other effect.
            connect(button, &QToolButton::clicked, this, actions[i].clicked);
            layout->addWidget(button);
            m_buttons[4 + i] = button;
        }
    }
    // Each of these three changes can alter the row or the count; without them the enabled states
    // would go stale.
    connect(list->cursor(), &QItemSelectionModel::currentChanged, this, &Navigator::updateMoves);
    connect(list->model(), &QAbstractItemModel::modelReset, this, &Navigator::updateMoves);
    connect(list, &List::reopened, this, &Navigator::updateMoves);
    // No signal reports the list's state at construction, so the initial states are set here.
    updateMoves();
}

void Navigator::updateMoves()
{
    const int row = m_list->row();
    const int count = m_list->recordCount();
    // An empty list disables all four. With count 5: row 0 turns First and Prior off, row 4 turns
    // Next and Last off; a negative row counts as being on the first.
    const bool atFirst = count == 0 || row <= 0;
    const bool atLast = count == 0 || row >= count - 1;
    m_buttons[0]->setEnabled(!atFirst);
    m_buttons[1]->setEnabled(!atFirst);
    m_buttons[2]->setEnabled(!atLast);
    m_buttons[3]->setEnabled(!atLast);
}
