#include "navigator.h"

#include "db/list.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

Navigator::Navigator(List *list, QWidget *parent) : QWidget(parent), m_list(list)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct
    {
        QStyle::StandardPixmap icon;
        const char *hint;
        const char *name;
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
        button->setFocusPolicy(Qt::NoFocus);
        const auto move = kinds[i].move;
        connect(button, &QToolButton::clicked, this, [this, move] { (m_list->*move)(); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
}
