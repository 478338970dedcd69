/*
 * Builds the orders group: a DataGrid bound to the orders list with fixed columns, a pop-up menu
 * whose single action N7 is left for the main window to connect, and a Navigator over the same
 * list. Grid clicks are passed on as orderClicked. Escape in the grid clears the shared search
 * text.
 */
#include "main/orderspanel.h"

#include "db/list.h"
#include "db/names.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/navigator.h"

#include <QHeaderView>
#include <QMenu>

namespace {

// Each entry gives a list field, its header and its width in pixels; this order is the column
// order shown.
const QList<DataGrid::Column> kOrderColumns = {
    {schema::id, QStringLiteral("ID"), 42},
    {schema::forder_create, QStringLiteral("Дата записи"), 110},
    {schema::forder_FIO, QStringLiteral("Наименование (Ф.И.О.)"), 263},
    {schema::forder_phone, QStringLiteral("тлф."), 131},
    {schema::forder_sign, QStringLiteral("№, дата заказа"), 127},
    {schema::forder_price, QStringLiteral("Стоимость"), 64},
    {schema::forder_addresse, QStringLiteral("Адрес"), 400},
    {schema::forder_podbor_paint, QStringLiteral("Подбор окраса"), 64},
    {schema::forder_design, QStringLiteral("Дизайн-проект"), 64},
    {schema::forder_fitting, QStringLiteral("Крепеж"), 64},
    {schema::forder_delivery, QStringLiteral("Доставка"), 64},
    {schema::forder_manager, QStringLiteral("Менеджер"), 64},
    {schema::forder_price0, QStringLiteral("Цена без окр."), 64},
    {schema::forder_price1, QStringLiteral("Цена окраски"), 64},
    {schema::forder_comment, QStringLiteral("Примечания"), 140},
};

}  // namespace

OrdersPanel::OrdersPanel(List &orders, SearchFamily &search, QWidget *parent)
    : QGroupBox(QStringLiteral("Заказы"), parent), m_search(search)
{
    setObjectName(QStringLiteral("grpOrders"));
    setGeometry(0, 124, 1169, 261);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 16, 1161, 241);
    DBGrid1->setFont(tahoma(11));
    DBGrid1->horizontalHeader()->setFont(tahoma(13));
    DBGrid1->setColumns(kOrderColumns);
    DBGrid1->setList(&orders);
    // The same SearchFamily is passed twice, and DBGrid1KeyDown clears that same object, so the
    // grid and the owner's search state stay one.
    DBGrid1->setBehaviour({&search, &search, DataGrid::SearchColumn::Remembered, DataGrid::AfterEsc::SearchEmpty, {}});
    connect(DBGrid1, &DataGrid::keyDown, this, [this](int key) { DBGrid1KeyDown(key); });
    connect(DBGrid1, &DataGrid::clicked, this, &OrdersPanel::orderClicked);

    pmOrders = new QMenu(DBGrid1);
    pmOrders->setObjectName(QStringLiteral("pmOrders"));
    N7 = pmOrders->addAction(QStringLiteral("Удалить заказ"));
    N7->setObjectName(QStringLiteral("N7"));
    DBGrid1->setPopupMenu(pmOrders);

    // The grid spans y 16 to 257 and the navigator y 232 to 257, so the navigator sits over the
    // grid's bottom edge; raise keeps it visible.
    navigator = new Navigator(&orders, this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setToolTip(QStringLiteral("Управление записями"));
    navigator->setGeometry(504, 232, 164, 25);
    navigator->raise();
}

void OrdersPanel::DBGrid1KeyDown(int key)
{
    // Only Escape is handled here; other keys are left to the grid.
    if (key == Qt::Key_Escape)
        m_search.text.clear();
}
