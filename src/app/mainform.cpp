#include "mainform.h"

#include "cataloguemenu.h"
#include "db/maindata.h"
#include "dialogs.h"
#include "newcardform.h"
#include "numbers.h"
#include "recalculation.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/keyfilter.h"
#include "widgets/navigator.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

const QList<DataGrid::Column> kOrderColumns = {
    {QStringLiteral("id"), QStringLiteral("ID"), 42},
    {QStringLiteral("forder_create"), QStringLiteral("Дата записи"), 110},
    {QStringLiteral("forder_FIO"), QStringLiteral("Наименование (Ф.И.О.)"), 263},
    {QStringLiteral("forder_phone"), QStringLiteral("тлф."), 131},
    {QStringLiteral("forder_sign"), QStringLiteral("№, дата заказа"), 127},
    {QStringLiteral("forder_price"), QStringLiteral("Стоимость"), 64},
    {QStringLiteral("forder_addresse"), QStringLiteral("Адрес"), 400},
    {QStringLiteral("forder_podbor_paint"), QStringLiteral("Подбор окраса"), 64},
    {QStringLiteral("forder_design"), QStringLiteral("Дизайн-проект"), 64},
    {QStringLiteral("forder_fitting"), QStringLiteral("Крепеж"), 64},
    {QStringLiteral("forder_delivery"), QStringLiteral("Доставка"), 64},
    {QStringLiteral("forder_manager"), QStringLiteral("Менеджер"), 64},
    {QStringLiteral("forder_price0"), QStringLiteral("Цена без окр."), 64},
    {QStringLiteral("forder_price1"), QStringLiteral("Цена окраски"), 64},
    {QStringLiteral("forder_comment"), QStringLiteral("Примечания"), 140},
};

}  // namespace

MainForm::MainForm(MainData &data, Dialogs &dialogs, const QString &programFolder, const QString &role,
                   QWidget *parent)
    : QWidget(parent), m_data(data), m_dialogs(dialogs), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("aMainForm"));
    setFont(tahoma(13));
    resize(1185, 798);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabSet"));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Калькулятор"));

    buildOrderFields(page);
    buildOrders(page);
    buildSpecification(page);
    setUpProject();

    btn_stop = new QToolButton(tabs);
    btn_stop->setObjectName(QStringLiteral("btn_stop"));
    btn_stop->setToolTip(QStringLiteral("Закрыть программу"));
    btn_stop->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn_stop->setIconSize(QSize(20, 20));
    btn_stop->resize(27, 33);
    connect(btn_stop, &QToolButton::clicked, this, &MainForm::btn_stopClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &MainForm::Timer1Timer);

    pm1 = new CatalogueMenu(m_dialogs, m_data.ZQ_exe, Catalogue::Products, m_data.ZQ_type_products, this);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm2 = new CatalogueMenu(m_dialogs, m_data.ZQ_exe, Catalogue::Materials, m_data.ZQ_type_materials, this);
    pm2->setObjectName(QStringLiteral("pm2"));
    pm3 = new CatalogueMenu(m_dialogs, m_data.ZQ_exe, Catalogue::Paints, m_data.ZQ_type_paints, this);
    pm3->setObjectName(QStringLiteral("pm3"));

    startUp(role);
}

void MainForm::buildOrderFields(QWidget *page)
{
    grpOrderFields = new QGroupBox(QStringLiteral("Поля заказа"), page);
    grpOrderFields->setObjectName(QStringLiteral("grpOrderFields"));
    grpOrderFields->setGeometry(0, 0, 1169, 121);
    QWidget *g = grpOrderFields;

    addLabel(g, 128, 8, QStringLiteral("Ф.И.О. (Заказчик)"));
    e_order_name = addEdit(g, "e_order_name", {8, 25, 265, 27});
    addLabel(g, 272, 8, QStringLiteral("№ и дата заказа"));
    e_order_sign = addEdit(g, "e_order_sign", {272, 25, 121, 27});
    addLabel(g, 416, 8, QStringLiteral("№ мобил.тлф."));
    e_phone = addEdit(g, "e_phone", {392, 25, 113, 27});
    addLabel(g, 560, 8, QStringLiteral("Адрес"));
    e_addresse = addEdit(g, "e_addresse", {504, 25, 345, 27});
    addLabel(g, 848, 8, QStringLiteral("Примечания"));
    e_order_comment = addEdit(g, "e_order_comment", {848, 25, 313, 27});
    addLabel(g, 56, 56, QStringLiteral("Подбор"));
    e_podbor_paint = addEdit(g, "e_podbor_paint", {24, 73, 105, 27}, QStringLiteral("0"),
                             QStringLiteral("Подбор марок краски "));
    addLabel(g, 168, 56, QStringLiteral("Проект"));
    e_design = addEdit(g, "e_design", {136, 73, 89, 27}, QStringLiteral("0"), QStringLiteral("Дизайнерская разработка"));
    addLabel(g, 256, 56, QStringLiteral("Крепеж"));
    e_fitting = addEdit(g, "e_fitting", {232, 73, 89, 27}, QStringLiteral("0"),
                        QStringLiteral("Стоимость крепежных элементов"));
    addLabel(g, 352, 56, QStringLiteral("Доставка"));
    e_delivery = addEdit(g, "e_delivery", {328, 73, 105, 27}, QStringLiteral("0"), QStringLiteral("Стоимость доставки"));
    addLabel(g, 656, 64, QStringLiteral("Менеджер (Имя, № телефона)"));
    e_manager = addEdit(g, "e_manager", {848, 56, 313, 27});

    btn6 = addButton(g, "btn6", {472, 54, 169, 30}, QStringLiteral("Очистить поля"),
                     QStringLiteral("Очистить все поля заказа"));
    btn2 = addButton(g, "btn2", {472, 88, 169, 30}, QStringLiteral("Создать заказ"));
    btn3 = addButton(g, "btn3", {648, 88, 169, 30}, QStringLiteral("Изменить заказ"));
    btn4 = addButton(g, "btn4", {824, 88, 177, 30}, QStringLiteral("Печать документа"));
    btn5 = addButton(g, "btn5", {1008, 88, 153, 30}, QStringLiteral("Редактор печати"),
                     QStringLiteral("Редактор шаблона печати"));
    btn2->setEnabled(false);
    btn3->setEnabled(false);
    btn5->setEnabled(false);
    connect(btn6, &QPushButton::clicked, this, &MainForm::btn6Click);

    m_enterChain = {e_order_name, e_order_sign, e_phone,    e_addresse, e_order_comment,
                    e_podbor_paint, e_design,   e_fitting,  e_delivery, e_manager};
    for (QLineEdit *edit : m_enterChain) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, edit == e_manager ? QColor(Qt::black) : QColor(0, 0, 128));
        edit->setPalette(palette);
        edit->setFont(tahoma(16));
        edit->installEventFilter(this);
    }
    for (QLineEdit *edit : {e_podbor_paint, e_design, e_fitting, e_delivery})
        KeyFilter::install(edit, &Klava);
}

void MainForm::buildOrders(QWidget *page)
{
    grpOrders = new QGroupBox(QStringLiteral("Заказы"), page);
    grpOrders->setObjectName(QStringLiteral("grpOrders"));
    grpOrders->setGeometry(0, 124, 1169, 261);

    DBGrid1 = new DataGrid(grpOrders);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 16, 1161, 241);
    DBGrid1->setFont(tahoma(11));
    DBGrid1->horizontalHeader()->setFont(tahoma(13));
    DBGrid1->setColumns(kOrderColumns);
    DBGrid1->setList(&m_data.ZQ_order);
    DBGrid1->setBehaviour({&mainSearch, &mainSearch, DataGrid::SearchColumn::Remembered,
                           DataGrid::AfterEsc::SearchEmpty, {}});
    connect(DBGrid1, &DataGrid::keyDown, this, &MainForm::DBGrid1KeyDown);

    navigator = new Navigator(&m_data.ZQ_order, grpOrders);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setToolTip(QStringLiteral("Управление записями"));
    navigator->setGeometry(504, 232, 164, 25);
    navigator->raise();
}

void MainForm::buildSpecification(QWidget *page)
{
    grpSpecification = new QGroupBox(QStringLiteral("Спецификация заказа"), page);
    grpSpecification->setObjectName(QStringLiteral("grpSpecification"));
    grpSpecification->setGeometry(0, 384, 1161, 409);
    QWidget *g = grpSpecification;

    btn_podbor = addButton(g, "btn_podbor", {48, 16, 169, 25}, QStringLiteral("Открыть подбор"),
                           QStringLiteral("Подбор проекта спецификации"));
    btn_add_order = addButton(g, "btn_add_order", {216, 16, 185, 25}, QStringLiteral("Внести все в заказ"),
                              QStringLiteral("Вносит всю спецификацию все строки из проекта спецификации в заказ"));
    BitBtn6 = addButton(g, "BitBtn6", {400, 16, 209, 25}, QStringLiteral("Внести выбранное в заказ"),
                        QStringLiteral("Вносит строку из проекта спецификации в заказ"));
    btn_recalc = addButton(g, "btn_recalc", {608, 16, 129, 25}, QStringLiteral("Пересчет "),
                           QStringLiteral("Пересчет таблицы проекта спецификации"));
    BitBtn1 = addButton(g, "BitBtn1", {736, 16, 129, 25}, QStringLiteral("Cпецификация"),
                        QStringLiteral("Открыть спецификацию выбранного заказа"));
    BitBtn7 = addButton(g, "BitBtn7", {864, 16, 265, 25}, QStringLiteral("Открыть проект спецификации"),
                        QStringLiteral("Открыть проект спецификации"));
    for (QPushButton *button : {btn_podbor, btn_add_order, BitBtn6, btn_recalc, BitBtn1, BitBtn7})
        button->setEnabled(false);
    connect(btn_podbor, &QPushButton::clicked, this, &MainForm::btn_podborClick);

    Label11 = new QLabel(QStringLiteral("      "), g);
    Label11->setObjectName(QStringLiteral("Label11"));
    // The status sits on the group's top edge at the right, clear of the buttons
    // below it, so that a message shown there is never covered.
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = Label11->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label11->setPalette(palette);

    hyprgrd1 = new ProjectGrid(g);
    hyprgrd1->setObjectName(QStringLiteral("hyprgrd1"));
    hyprgrd1->setGeometry(8, 48, 1145, 305);

    dbgrdh1 = new DataGrid(g);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->setGeometry(hyprgrd1->geometry());
    dbgrdh1->setList(&m_data.ZQ_nomenkl);
    dbgrdh1->setBehaviour({&mainSearch, &mainSearch, DataGrid::SearchColumn::CurrentRemembered,
                           DataGrid::AfterEsc::Stop, {}});
    dbgrdh1->raise();
}

void MainForm::startUp(const QString &role)
{
    setWindowTitle(QStringLiteral(" c_tamrik  ") + QStringLiteral(C_TAMRIK_VERSION));
    markedRow = 0;
    tabs->setCurrentIndex(0);
    const QString failure = m_data.openAtStartUp(m_programFolder + QStringLiteral("c_tamrik.db"));
    if (!failure.isEmpty())
        m_dialogs.message(QStringLiteral("Некорректные данные для подключения БД!"));
    applyRole(role);
    if (m_data.ZQ_order.isOpen())
        m_data.ZQ_order.last();
}

void MainForm::applyRole(const QString &role)
{
    const bool admin = role.isEmpty() || role == QStringLiteral("admin");
    const bool writer = role == QStringLiteral("writer");
    const bool order = role == QStringLiteral("order");
    const bool known = admin || writer || order;
    btn2->setEnabled(admin || writer);
    btn3->setEnabled(known);
    btn5->setEnabled(admin || order);
    for (QPushButton *button : {BitBtn1, BitBtn6, BitBtn7, btn_podbor, btn_recalc})
        button->setEnabled(known);
}

void MainForm::startFocusTimer()
{
    Timer1->start();
}

void MainForm::Timer1Timer()
{
    Timer1->stop();
    if (btn3->isEnabled())
        btn3->setFocus();
}

void MainForm::btn_podborClick()
{
    if (m_selectionWindow)
        m_selectionWindow->openSelection();
}

void MainForm::DBGrid1KeyDown(int key)
{
    if (key == Qt::Key_Escape)
        mainSearch.text.clear();
}

void MainForm::btn_stopClick()
{
    close();
}

void MainForm::btn6Click()
{
    for (QLineEdit *edit : {e_order_name, e_order_sign, e_phone, e_addresse, e_order_comment})
        edit->clear();
    for (QLineEdit *edit : {e_podbor_paint, e_design, e_fitting, e_delivery})
        edit->setText(QStringLiteral("0"));
}

bool MainForm::isCostField(QObject *field) const
{
    return field == e_podbor_paint || field == e_design || field == e_fitting || field == e_delivery;
}

void MainForm::costFieldExit(QLineEdit *field)
{
    field->setText(cleanCostField(field->text()));
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && isCostField(watched)) {
        costFieldExit(static_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const qsizetype at = m_enterChain.indexOf(static_cast<QLineEdit *>(watched));
        if (at >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (isCostField(watched))
                costFieldExit(m_enterChain.at(at));
            if (at + 1 < m_enterChain.size())
                m_enterChain.at(at + 1)->setFocus();
            else if (btn_podbor->isEnabled())
                btn_podbor->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tabs->setGeometry(rect());
    grpOrders->resize(width() - 20, grpOrders->height());
    DBGrid1->resize(grpOrders->width() - 10, DBGrid1->height());
    grpSpecification->resize(width() - 20, height() - grpSpecification->y() - 50);
    hyprgrd1->resize(grpSpecification->width() - 10, grpSpecification->height() - hyprgrd1->y() - 20);
    dbgrdh1->setGeometry(hyprgrd1->x(), hyprgrd1->y(), grpSpecification->width() - 10,
                         grpSpecification->height() - dbgrdh1->y() - 20);
    Label11->setGeometry(grpSpecification->width() - 300, 0, 290, 16);
    btn_stop->move(tabs->width() - btn_stop->width(), 0);
    btn_stop->raise();
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    e_order_name->setFocus();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    m_data.closeConnection();
    event->accept();
    QApplication::closeAllWindows();
}

void MainForm::setUpProject()
{
    pm5 = new QMenu(hyprgrd1);
    pm5->setObjectName(QStringLiteral("pm5"));
    N8 = pm5->addAction(QStringLiteral("Удалить строку"));
    N8->setObjectName(QStringLiteral("N8"));
    N10 = pm5->addAction(QStringLiteral("Очистить проект спецификации"));
    N10->setObjectName(QStringLiteral("N10"));
    hyprgrd1->setPopupMenu(pm5);

    connect(N8, &QAction::triggered, this, &MainForm::N8Click);
    connect(N10, &QAction::triggered, this, &MainForm::N10Click);
    connect(hyprgrd1, &ProjectGrid::cellClicked, this, &MainForm::hyprgrd1Click);
    connect(hyprgrd1, &ProjectGrid::cellExited, this, &MainForm::hyprgrd1ExitCell);
    connect(hyprgrd1, &ProjectGrid::exited, this, &MainForm::hyprgrd1Exit);
    connect(hyprgrd1, &ProjectGrid::buttonClicked, this, &MainForm::hyprgrd1ButtonClick);
    connect(BitBtn7, &QPushButton::clicked, this, &MainForm::BitBtn7Click);
    connect(btn_recalc, &QPushButton::clicked, this, &MainForm::btn_recalcClick);
}

bool MainForm::recalculateProjectTable()
{
    // A run does not start inside another one (a message box of the first can
    // move the focus, which would start a second).
    if (m_recalculating)
        return false;
    const QScopedValueRollback running(m_recalculating, true);
    RecalculationResult result;
    {
        const ProjectGrid::UpdateScope updating(*hyprgrd1);
        result = recalculateProject(*hyprgrd1, m_data.db.connection());
    }
    if (!result.complete) {
        m_dialogs.message(kRecalculationFailed);
        return false;
    }
    btn_add_order->setEnabled(true);
    return true;
}

void MainForm::recalculateOrReport()
{
    try {
        recalculateProjectTable();
    } catch (const std::exception &e) {
        m_dialogs.error(QString::fromStdString(e.what()));
    }
}

void MainForm::hyprgrd1Click()
{
    Label11->setText(QStringLiteral("   "));
    markedRow = hyprgrd1->currentRow();
}

void MainForm::hyprgrd1ExitCell()
{
    recalculateOrReport();
}

// The focus leaving the table also leaves its cell; the one run covers both.
void MainForm::hyprgrd1Exit()
{
    try {
        recalculateProjectTable();
    } catch (...) {
        Label11->setText(QStringLiteral("Ошибка в пересчете проекта"));
    }
}

void MainForm::hyprgrd1ButtonClick(int column, int row)
{
    if (column == 9)
        emit materialPickerRequested(row);
    else if (column == 13)
        emit paintPickerRequested(row);
}

void MainForm::N8Click()
{
    if (hyprgrd1->rowCount() <= 2)
        return;
    if (markedRow == 0) {
        m_dialogs.message(QStringLiteral("Укажите строку активируя поле строки."));
        return;
    }
    hyprgrd1->DeleteRow(hyprgrd1->currentRow());
    markedRow = 0;
}

void MainForm::N10Click()
{
    hyprgrd1->clear();
}

void MainForm::BitBtn7Click()
{
    dbgrdh1->hide();
    hyprgrd1->show();
    btn_add_order->setEnabled(false);
    for (QPushButton *button : {BitBtn6, btn_podbor, btn_recalc})
        button->setEnabled(true);
}

void MainForm::btn_recalcClick()
{
    recalculateOrReport();
}
