#pragma once

#include <QLineEdit>

class QToolButton;

// The editor of a button cell: the text, with the ellipsis button at the right edge.
class EllipsisEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 17;
    static const QString kEllipsis;

    explicit EllipsisEdit(QWidget *parent);

    // Where the ellipsis button sits in a cell or editor of that rectangle.
    static QRect buttonRect(const QRect &cell);

signals:
    void ellipsisClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};
