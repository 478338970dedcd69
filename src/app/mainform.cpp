/*
 * Builds the main window around one tab that holds the order fields, the orders list and the
 * specification panels, then opens the database and enables buttons by role. The constructor wires
 * the selection button, the close button, a focus timer and two requests from the application
 * context, then calls startUp last, because startUp reads panels that must already exist.
 * resizeEvent stretches the panels to the window's width and keeps the close button at the tab
 * widget's right edge. Closing the window closes the database connection and then every other
 * top-level window.
 */
#include "mainform.h"

#include "appcontext.h"
#include "db/maindata.h"
#include "dialogs.h"
#include "orderfieldspanel.h"
#include "orderspanel.h"
#include "specificationpanel.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

MainForm::MainForm(AppContext &context, const QString &role, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("aMainForm"));
    setFont(tahoma(13));
    resize(1185, 798);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabSet"));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Калькулятор"));

    fields = new OrderFieldsPanel(page);
    orders = new OrdersPanel(context.data().ZQ_order, context.mainSearch, page);
    specification = new SpecificationPanel(context, page);
    // The end of the order fields' Enter chain is the specification panel's selection button, so
    // this call has to come after that panel is created.
    fields->setEnterChainEnd(specification->btn_podbor);
    connect(specification->btn_podbor, &QPushButton::clicked, this, &MainForm::btn_podborClick);

    // The close button is a child of the tab widget and sits in no layout, so resizeEvent is what
    // places it.
    btn_stop = new QToolButton(tabs);
    btn_stop->setObjectName(QStringLiteral("btn_stop"));
    btn_stop->setToolTip(QStringLiteral("Закрыть программу"));
    btn_stop->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn_stop->setIconSize(QSize(20, 20));
    btn_stop->resize(27, 33);
    connect(btn_stop, &QToolButton::clicked, this, &MainForm::btn_stopClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1Timer stops the timer on its first tick, so each startFocusTimer call gives one focus
    // move about 300 ms later.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &MainForm::Timer1Timer);
    connect(&context, &AppContext::focusTimerRequested, this, &MainForm::startFocusTimer);
    connect(&context, &AppContext::mainWindowRequested, this, [this] {
        raise();
        activateWindow();
    });

    startUp(role);
}

void MainForm::startUp(const QString &role)
{
    setWindowTitle(QStringLiteral(" c_tamrik  ") + QStringLiteral(C_TAMRIK_VERSION));
    specification->markedRow = 0;
    tabs->setCurrentIndex(0);
    MainData &data = m_context.data();
    // An empty failure text means the database opened; any other text only shows a message, and
    // start-up goes on with the role and the orders list.
    const QString failure = data.openAtStartUp(m_context.programFolder() + QStringLiteral("c_tamrik.db"));
    if (!failure.isEmpty())
        m_context.dialogs().message(QStringLiteral("Некорректные данные для подключения БД!"));
    // The orders list is moved to its last record only if it opened, so a failed connection leaves
    // it untouched.
    applyRole(role);
    if (data.ZQ_order.isOpen())
        data.ZQ_order.last();
}

void MainForm::applyRole(const QString &role)
{
    // An empty role counts as admin. For example, "writer" enables btn2 and btn3 but not btn5,
    // "order" enables btn3 and btn5, and an unknown role such as "guest" disables all three and
    // the five specification buttons.
    const bool admin = role.isEmpty() || role == QStringLiteral("admin");
    const bool writer = role == QStringLiteral("writer");
    const bool order = role == QStringLiteral("order");
    const bool known = admin || writer || order;
    fields->btn2->setEnabled(admin || writer);
    fields->btn3->setEnabled(known);
    fields->btn5->setEnabled(admin || order);
    SpecificationPanel *s = specification;
    for (QPushButton *button : {s->BitBtn1, s->BitBtn6, s->BitBtn7, s->btn_podbor, s->btn_recalc})
        button->setEnabled(known);
}

bool MainForm::recalculateProjectTable()
{
    return specification->recalculateProjectTable();
}

void MainForm::startFocusTimer()
{
    Timer1->start();
}

void MainForm::Timer1Timer()
{
    Timer1->stop();
    // The focus goes to btn3 only when the role left it enabled.
    if (fields->btn3->isEnabled())
        fields->btn3->setFocus();
}

void MainForm::btn_podborClick()
{
    emit selectionRequested();
}

void MainForm::btn_stopClick()
{
    close();
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tab widget is not in a layout, so it is stretched over the whole window by hand on each
    // resize.
    tabs->setGeometry(rect());
    // The orders panel keeps its height and is 20 px narrower than the window; its grid is 10 px
    // narrower than the panel.
    orders->resize(width() - 20, orders->height());
    orders->DBGrid1->resize(orders->width() - 10, orders->DBGrid1->height());
    // The specification panel keeps its top and grows down to 50 px above the window's bottom
    // edge.
    specification->resize(width() - 20, height() - specification->y() - 50);
    btn_stop->move(tabs->width() - btn_stop->width(), 0);
    // Raising keeps the close button above the tab pages, which are also children of the tab
    // widget.
    btn_stop->raise();
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fields->e_order_name->setFocus();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The connection is closed before the event is accepted; closeAllWindows then closes the other
    // top-level windows too, so closing this one ends the program's windows.
    m_context.data().closeConnection();
    event->accept();
    QApplication::closeAllWindows();
}
