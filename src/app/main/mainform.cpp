/*
 * Builds the main window from three panels on one tab page and connects their buttons, the orders
 * grid and the context's signals to the handlers here. The handlers turn the typed fields and the
 * project grid into stored orders through the shared AppContext. Each command that changes an
 * order catches DbError, reports it through the context's dialogs, and on success reloads the
 * orders list. The database is opened in startUp before the role enables any button. The orders
 * list is put on its last record only when it is open.
 */
#include "main/mainform.h"

#include "main/appcontext.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "db/names.h"
#include "db/orderstatements.h"
#include "db/statements.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"
#include "text/numbers.h"
#include "orders/orders.h"
#include "pricing/projectcolumns.h"
#include "main/recordtimeconfirmation.h"
#include "main/orderfieldspanel.h"
#include "main/orderspanel.h"
#include "specification/specificationpanel.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Hint shown together with the database error when createOrder fails; kChangeFailed plays the same
// part for changeOrder.
const QString kCreateFailed =
    QStringLiteral("Возможно слишком большой текст или текст отсутствует в  поле для ввода данных");
const QString kChangeFailed = QStringLiteral("Возможно отсутствует или слишком большой текст в вводимом поле");
const QString kDeleteFailed = QStringLiteral("Заказ не удалён: база данных не приняла изменение. Ничего не изменено.");
const QString kNoOrder = QStringLiteral("Не выбран заказ.");

// In field order: question caption, question, text after No, input caption. These are used by
// btn3Click, and kDeleteTexts by N7Click.
const RecordTimeTexts kChangeTexts = {
    QStringLiteral("Изменение заказа"),
    QStringLiteral("Вы уверены, что нужно изменить данные в выбранном заказе?"),
    QStringLiteral("Изменение отменено"),
    QStringLiteral("Изменение  заказа"),
};
const RecordTimeTexts kDeleteTexts = {
    QStringLiteral("Удаление записи"),
    QStringLiteral("Удалить выбранную в таблице запись?"),
    QStringLiteral("Удаление отменено"),
    QStringLiteral("Удаление записи"),
};

}  // namespace

MainForm::MainForm(AppContext &context, const QString &role, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("aMainForm"));
    setFont(tahoma(13));
    resize(1185, 798);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabSet"));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Калькулятор"));

    fields = new OrderFieldsPanel(page);
    orders = new OrdersPanel(context.data().orders, context.mainSearch, page);
    specification = new SpecificationPanel(context, page);
    // Enter in the manager field, the last of the chain, moves on to the specification's selection
    // button.
    fields->setEnterChainEnd(specification->btn_podbor);
    connect(specification->btn_podbor, &QPushButton::clicked, this, &MainForm::btn_podborClick);
    connect(fields->btn2, &QPushButton::clicked, this, &MainForm::btn2Click);
    connect(fields->btn3, &QPushButton::clicked, this, &MainForm::btn3Click);
    connect(orders, &OrdersPanel::orderClicked, this, &MainForm::DBGrid1CellClick);
    connect(orders->N7, &QAction::triggered, this, &MainForm::N7Click);

    // Parented to tabs rather than the page. resizeEvent pins it to the tabs' top right corner and
    // raises it above the tab bar.
    btn_stop = new QToolButton(tabs);
    btn_stop->setObjectName(QStringLiteral("btn_stop"));
    btn_stop->setToolTip(QStringLiteral("Закрыть программу"));
    btn_stop->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn_stop->setIconSize(QSize(20, 20));
    btn_stop->resize(27, 33);
    connect(btn_stop, &QToolButton::clicked, this, &MainForm::btn_stopClick);

    // Not single-shot: Timer1Timer stops it on its first tick, so each start gives one focus move
    // 300 ms later.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &MainForm::Timer1Timer);
    connect(&context, &AppContext::focusTimerRequested, this, &MainForm::startFocusTimer);
    connect(&context, &AppContext::databaseReplaced, this, &MainForm::databaseReplaced);
    connect(&context, &AppContext::mainWindowRequested, this, [this] {
        raise();
        activateWindow();
    });

    // Last, because applyRole inside it enables buttons of the panels created above.
    startUp(role);
}

void MainForm::startUp(const QString &role)
{
    setWindowTitle(QStringLiteral(" c_tamrik  ") + QStringLiteral(C_TAMRIK_VERSION));
    specification->markedRow = 0;
    tabs->setCurrentIndex(0);
    MainData &mainData = m_context.data();
    // The file name is appended directly, so the file lands inside the folder only when
    // dataFolder() ends with a separator.
    mainData.openAtStartUp(m_context.dataFolder() + QStringLiteral("c_tamrik.db"));
    if (const std::optional<DbError> &failure = mainData.startUpFailure()) {
        // A file another program holds is not damaged: it is said so, and what
        // could be read stays usable.
        if (failure->kind() == DbError::Kind::Busy)
            showDbError(m_context.dialogs(), *failure);
        else
            m_context.dialogs().message(QStringLiteral("Некорректные данные для подключения БД!"));
    }
    // Runs even after a start-up failure, so the buttons follow the role either way.
    applyRole(role);
    // A failed open leaves the list closed, and moving a closed list is skipped.
    if (mainData.orders.isOpen())
        mainData.orders.last();
}

void MainForm::applyRole(const QString &role)
{
    // Worked cases: an empty role or "admin" enables everything below; "writer" leaves btn5 off;
    // "order" leaves btn2 off; any other role, e.g. "guest", leaves btn2, btn3, btn5 and the five
    // specification buttons off. btn4 and btn6 are never touched here.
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
    if (fields->btn3->isEnabled())
        fields->btn3->setFocus();
}

void MainForm::btn_podborClick()
{
    emit selectionRequested();
}

// Texts are taken as they stand, with no trimming; btn2Click fills blank cost fields with "0"
// before calling this.
OrderFields MainForm::typedFields() const
{
    OrderFields typed;
    typed.name = fields->e_order_name->text();
    typed.sign = fields->e_order_sign->text();
    typed.phone = fields->e_phone->text();
    typed.address = fields->e_addresse->text();
    typed.comment = fields->e_order_comment->text();
    typed.podbor = fields->e_podbor_paint->text();
    typed.design = fields->e_design->text();
    typed.fitting = fields->e_fitting->text();
    typed.delivery = fields->e_delivery->text();
    typed.manager = fields->e_manager->text();
    return typed;
}

// Closing and reopening reloads the rows, so a just-written change is shown. The id is matched as
// text. A DbError is not caught here; every caller catches it.
void MainForm::showOrder(qint64 id)
{
    List &list = m_context.data().orders;
    list.close();
    list.open();
    list.locate(schema::id, QString::number(id), List::Match::Exact);
}

void MainForm::btn2Click()
{
    Dialogs &dialogs = m_context.dialogs();
    // A manager that trim32 leaves empty stops the command before anything is stored.
    if (trim32(fields->e_manager->text()).isEmpty()) {
        dialogs.message(QStringLiteral("Не указан менеджер!"));
        return;
    }
    // The "0" is written into the edit itself, so typedFields, and then the stored order, see it
    // too.
    for (QLineEdit *cost : {fields->e_podbor_paint, fields->e_design, fields->e_fitting, fields->e_delivery}) {
        if (trim32(cost->text()).isEmpty())
            cost->setText(QStringLiteral("0"));
    }

    ProjectGrid &project = *specification->hyprgrd1;
    // Taken before storing; it decides afterwards whether the project grid is cleared. Only the
    // product-name cell of row 1 is checked.
    const bool hasLines = !trim32(project.cell(ProjectColumn::ProductName, 1)).isEmpty();
    MainData &mainData = m_context.data();
    qint64 id = 0;
    // createOrder's CostTextError carries its own message, while a DbError gets the generic hint.
    // Both end the command with nothing changed here.
    try {
        id = createOrder(mainData.runner, typedFields(), project, m_context.now());
    } catch (const CostTextError &error) {
        dialogs.message(error.message());
        return;
    } catch (const DbError &error) {
        showCommandFailure(dialogs, kCreateFailed, error);
        return;
    }

    // The order is stored; the orders list now runs in id order with the new order current.
    try {
        // The statement is switched while the list is closed. If the reload fails the order is
        // still stored, so the failure is only reported and the id message still follows.
        List &list = mainData.orders;
        list.close();
        list.setStatement(statements::kOrdersById);
        showOrder(id);
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
    if (hasLines)
        project.clear();
    dialogs.message(QStringLiteral("Создан заказ с id=") + QString::number(id));
    if (fields->btn5->isEnabled())
        fields->btn5->setFocus();
    // Emitted last, after the list is reloaded and the project cleared.
    emit m_context.projectStored();
}

// Copies the current order row into the fields. If the row has no id (no current order), the
// stored lines and shownOrder are left as they were, but the specification view is still shown.
void MainForm::DBGrid1CellClick()
{
    MainData &mainData = m_context.data();
    const List &order = mainData.orders;
    fields->e_order_name->setText(order.text(schema::forder_FIO));
    fields->e_order_sign->setText(order.text(schema::forder_sign));
    fields->e_order_comment->setText(order.text(schema::forder_comment));
    fields->e_addresse->setText(order.text(schema::forder_addresse));
    fields->e_podbor_paint->setText(order.text(schema::forder_podbor_paint));
    fields->e_design->setText(order.text(schema::forder_design));
    fields->e_fitting->setText(order.text(schema::forder_fitting));
    fields->e_manager->setText(order.text(schema::forder_manager));
    fields->e_phone->setText(order.text(schema::forder_phone));
    fields->e_delivery->setText(order.text(schema::forder_delivery));
    // A long text shows from its beginning, as it was typed.
    for (QLineEdit *edit : fields->findChildren<QLineEdit *>())
        edit->setCursorPosition(0);

    const QString id = order.text(schema::id);
    if (!id.isEmpty()) {
        try {
            List &lines = mainData.orderLines;
            lines.close();
            lines.setStatement(orderstatements::kLinesOfOrderByName, {id.toLongLong()});
            lines.open();
            // Set only after the lines opened; a throwing open leaves the previous shownOrder.
            m_context.shownOrder = {id.toLongLong(), order.text(schema::forder_create)};
        } catch (const DbError &error) {
            showDbError(m_context.dialogs(), error);
        }
    }
    specification->showSpecificationView();
    DbGridEhOpti(specification->dbgrdh1, &mainData.orderLines);
}

// The order is changed only after the record stamp is confirmed. The id is read before the change,
// because the reload repositions the list on it. A reload failure is reported, but the success
// message is still shown.
void MainForm::btn3Click()
{
    Dialogs &dialogs = m_context.dialogs();
    List &orderList = m_context.data().orders;
    if (!orderList.hasCurrent()) {
        dialogs.message(kNoOrder);
        return;
    }
    if (!confirmRecordTime(dialogs, kChangeTexts, orderList.text(schema::forder_create)))
        return;
    const qint64 id = orderList.integer(schema::id);
    try {
        changeOrder(m_context.data().runner, id, typedFields());
    } catch (const DbError &error) {
        showCommandFailure(dialogs, kChangeFailed, error);
        return;
    }
    try {
        showOrder(id);
    } catch (const DbError &error) {
        showDbError(dialogs, error);
    }
    dialogs.message(QStringLiteral("Изменение внесено в заказ ID=") + QString::number(id));
}

void MainForm::N7Click()
{
    Dialogs &dialogs = m_context.dialogs();
    List &orderList = m_context.data().orders;
    if (!orderList.hasCurrent()) {
        dialogs.message(kNoOrder);
        return;
    }
    if (!confirmRecordTime(dialogs, kDeleteTexts, orderList.text(schema::forder_create)))
        return;
    try {
        deleteOrder(m_context.data().runner, orderList.integer(schema::id));
    } catch (const DbError &error) {
        // showRefusedChange returns false when it did not report the error itself, and then the
        // generic text is shown instead.
        if (!showRefusedChange(dialogs, error))
            dialogs.message(kDeleteFailed);
        return;
    }
    try {
        orderList.reopen();
    } catch (const DbError &error) {
        showDbError(dialogs, error);
        // Unlike btn3Click, a failed reload ends the command without the success message, although
        // the record is already deleted.
        return;
    }
    dialogs.message(QStringLiteral("Запись  удалена"));
}

void MainForm::databaseReplaced()
{
    // Reuses "Очистить поля", so the manager field keeps its text.
    fields->btn6Click();
    MainData &mainData = m_context.data();
    mainData.orderLines.close();
    m_context.shownOrder = {};
    if (mainData.orders.isOpen())
        mainData.orders.last();
}

void MainForm::btn_stopClick()
{
    close();
}

// Sizes follow the window width: at 1185 the orders group gets 1165 and its grid 1155. The
// specification group stretches to 50 px above the bottom.
void MainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tabs->setGeometry(rect());
    orders->resize(width() - 20, orders->height());
    orders->DBGrid1->resize(orders->width() - 10, orders->DBGrid1->height());
    specification->resize(width() - 20, height() - specification->y() - 50);
    btn_stop->move(tabs->width() - btn_stop->width(), 0);
    btn_stop->raise();
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show, not only the first.
    fields->e_order_name->setFocus();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The connection is closed before accepting. closeAllWindows then closes the program's other
    // top-level windows as well.
    m_context.data().closeConnection();
    event->accept();
    QApplication::closeAllWindows();
}
