#pragma once

#include <QList>
#include <QWidget>

class AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Batch deletion of stored specification lines: the lines of one order listed with
// a tick box each; "Удалить" deletes the ticked ones and recomputes the order's totals.
class PacketDelForm : public QWidget
{
    Q_OBJECT
public:
    explicit PacketDelForm(AppContext &context, QWidget *parent = nullptr);

    // The ids of the ticked items, in the list's order.
    QList<qint64> tickedIds() const;

    QLabel *Label1;
    QListWidget *chklst1;
    QPushButton *btn1;
    QLineEdit *Edit1;

public slots:
    // Shows the window with one unticked item per record of the specification
    // list, whose lines belong to the given order.
    void fill(qint64 orderId);
    void btn1Click();

private:
    AppContext &m_context;
    qint64 m_orderId = 0;
};
