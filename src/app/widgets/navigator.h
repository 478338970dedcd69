#pragma once

#include <QWidget>

class List;
class QToolButton;

// A record navigator: first, previous, next and last record of a list.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(List *list, QWidget *parent = nullptr);

    QToolButton *button(int index) const { return m_buttons[index]; }

private:
    List *m_list;
    QToolButton *m_buttons[4];
};
