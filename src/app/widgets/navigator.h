#pragma once

#include <QWidget>

class List;
class QToolButton;

// A record navigator: first, previous, next and last record of a list; First and
// Prior are unavailable on the first record, Next and Last on the last. The
// catalogue windows add Insert and Edit, which only report their clicks.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    enum class Buttons {
        Moves,
        MovesInsertEdit
    };

    explicit Navigator(List *list, QWidget *parent = nullptr);
    Navigator(List *list, Buttons buttons, QWidget *parent = nullptr);

    // 0 to 3 the moves, 4 Insert and 5 Edit (null without them).
    QToolButton *button(int index) const { return m_buttons[index]; }

signals:
    void insertClicked();
    void editClicked();

private:
    void updateMoves();

    List *m_list;
    QToolButton *m_buttons[6] = {};
};
