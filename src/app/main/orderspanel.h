#pragma once

#include <QGroupBox>

class DataGrid;
class List;
class Navigator;
class QAction;
class QMenu;
struct SearchFamily;

// The group "Заказы": the orders grid over the orders list, with its sorting,
// type-ahead search and pop-up menu, and the record navigator.
class OrdersPanel : public QGroupBox
{
    Q_OBJECT
public:
    OrdersPanel(List &orders, SearchFamily &search, QWidget *parent = nullptr);

    DataGrid *DBGrid1;
    Navigator *navigator;
    QMenu *pmOrders;
    QAction *N7;

signals:
    // A mouse click on a cell of the orders grid.
    void orderClicked();

private:
    // Esc in the orders grid empties the search text as the key goes down.
    void DBGrid1KeyDown(int key);

    SearchFamily &m_search;
};
