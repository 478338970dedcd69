#pragma once

#include "orders/orders.h"

#include <QWidget>

class AppContext;
class OrderFieldsPanel;
class OrdersPanel;
class QTabWidget;
class QTimer;
class QToolButton;
class SpecificationPanel;

// The main window: the tab "Калькулятор" with the order fields, the orders and
// the specification group, each a panel owning its controls; the program's start
// and end. The commands that join the panels (storing and choosing orders and
// their specification) are this window's handlers.
class MainForm : public QWidget
{
    Q_OBJECT
public:
    // Runs the start-up of the main window: caption, database and start-up lists,
    // buttons by the role, the orders list on its last record.
    MainForm(AppContext &context, const QString &role, QWidget *parent = nullptr);

    AppContext &context() const { return m_context; }

    // Starts the 300 ms focus timer; its one tick moves the focus to btn3 when enabled.
    void startFocusTimer();

    // Enables the buttons as the command-line role says.
    void applyRole(const QString &role);

    // The project's cost recalculation (see SpecificationPanel).
    bool recalculateProjectTable();

    QTabWidget *tabs;
    OrderFieldsPanel *fields;
    OrdersPanel *orders;
    SpecificationPanel *specification;
    QToolButton *btn_stop;
    QTimer *Timer1;

public slots:
    void btn_stopClick();
    void Timer1Timer();
    void btn_podborClick();
    // "Создать заказ": the order fields and the project become a new stored order.
    void btn2Click();
    // A click on an order: its fields and its stored specification are shown.
    void DBGrid1CellClick();
    // "Изменить заказ": the filled fields are written into the current order.
    void btn3Click();
    // "Удалить заказ": the current order is deleted.
    void N7Click();
    // After a restore: the fields cleared as "Очистить поля" clears them, no
    // stored specification shown, the orders list on its last order, as after a start.
    void databaseReplaced();

signals:
    // "Открыть подбор": the selection window is to be opened.
    void selectionRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void startUp(const QString &role);
    // The ten order fields as typed.
    OrderFields typedFields() const;
    // Reopens the orders list and puts its cursor on the order.
    void showOrder(qint64 id);

    AppContext &m_context;
};
