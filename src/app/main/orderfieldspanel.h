#pragma once

#include <QGroupBox>
#include <QList>

class QLineEdit;
class QPushButton;

// The group "Поля заказа": the ten fields of an order and the order buttons. It
// owns the fields' keyboard behaviour: Enter walks the fields in order, the cost
// fields take numbers only and are tidied when the focus leaves them.
class OrderFieldsPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit OrderFieldsPanel(QWidget *parent = nullptr);

    // Where Enter in the last field (the manager) sends the focus when enabled.
    void setEnterChainEnd(QWidget *end) { m_chainEnd = end; }

    QLineEdit *e_order_name, *e_order_sign, *e_phone, *e_addresse, *e_order_comment;
    QLineEdit *e_podbor_paint, *e_design, *e_fitting, *e_delivery, *e_manager;
    QPushButton *btn6, *btn2, *btn3, *btn4, *btn5;

public slots:
    // "Очистить поля": the customer fields empty, the costs "0", the manager kept.
    void btn6Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCostField(QObject *field) const;
    // Leaving a cost field: trimmed, blanks removed, empty becomes "0,00".
    void costFieldExit(QLineEdit *field);

    QList<QLineEdit *> m_enterChain;
    QWidget *m_chainEnd = nullptr;
};
