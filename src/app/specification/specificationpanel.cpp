/*
 * Builds the specification group box. It holds an editable project grid and a grid of stored order
 * lines at the same geometry, so only one is in front at a time, and it wires their buttons and
 * pop-up menus to the slots below. Project edits are repriced through recalculateProjectTable,
 * which m_recalculating keeps from starting inside itself; only a complete run enables
 * btn_add_order, which enters project rows into the current order. The stored grid shows
 * context.data().orderLines, and its menu copies lines back into the project or deletes them
 * through deleteOrderLines. That method checks the order's stamp, deletes, reopens the lists and
 * reports. BitBtn1 and BitBtn7 switch between the two views.
 */
#include "specification/specificationpanel.h"

#include "main/appcontext.h"
#include "db/maindata.h"
#include "db/names.h"
#include "main/dialogs.h"
#include "pricing/projectcolumns.h"
#include "pricing/recalculation.h"
#include "db/dberror.h"
#include "db/orderstatements.h"
#include "main/dberrorreport.h"
#include "text/numbers.h"
#include "orders/specification.h"
#include "specification/specificationmessages.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

namespace messages = specification_messages;

// The columns of the stored grid, in display order: list field, title and a starting width of 64
// pixels. DataGrid hides any field of the list that is not named here, so a field missing from
// this table is never shown.
const QList<DataGrid::Column> kSpecificationColumns = {
    {schema::id, QStringLiteral("ID в БД"), 64},
    {schema::fnomenkl_product_name, QStringLiteral("Наименование"), 64},
    {schema::fnomenkl_product_sign, QStringLiteral("Обозн."), 64},
    {schema::fnomenkl_quantity, QStringLiteral("Кол."), 64},
    {schema::fnomenkl_l, QStringLiteral("Длина"), 64},
    {schema::fnomenkl_w, QStringLiteral("Ширина"), 64},
    {schema::fnomenkl_t, QStringLiteral("Толщина"), 64},
    {schema::fnomenkl_a, QStringLiteral("Общ. пл. м2"), 64},
    {schema::fnomenkl_sum_mat, QStringLiteral("Стоимость р."), 64},
    {schema::fnomenkl_sum_all, QStringLiteral("Стоим. с окр. р."), 64},
    {schema::fnomenkl_material_name, QStringLiteral("Материал"), 64},
    {schema::fnomenkl_material_sign, QStringLiteral("мат.обозн."), 64},
    {schema::fnomenkl_material_price_type, QStringLiteral("мат.тип.расц."), 64},
    {schema::fnomenkl_material_price, QStringLiteral("мат.расц.р."), 64},
    {schema::fnomenkl_paint_name, QStringLiteral("Краска"), 64},
    {schema::fnomenkl_paint_sign, QStringLiteral("краска обозн."), 64},
    {schema::fnomenkl_paint_price, QStringLiteral("кр.расц. р."), 64},
    {schema::fnomenkl_paint_area, QStringLiteral("кр.пл. м2"), 64},
    {schema::fnomenkl_paint_price_type, QStringLiteral("метод окраски"), 64},
    {schema::fnomenkl_sum_paint, QStringLiteral("кр.стоим. р."), 64},
};

// The stored specification's background.
const QColor kCream(255, 251, 240);

}  // namespace

// Every button starts disabled, and the stored grid is raised last, so it starts in front of the
// project grid.
SpecificationPanel::SpecificationPanel(AppContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("Спецификация заказа"), parent), m_context(context)
{
    setObjectName(QStringLiteral("grpSpecification"));
    setGeometry(0, 384, 1161, 409);
    QWidget *g = this;

    // The rectangles are x, y, width, height. Each button starts one pixel left of the previous
    // one's right edge: 48 + 169 = 217 against the next x of 216, so neighbouring buttons overlap
    // by a pixel.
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

    // The placeholder text is only spaces; resizeEvent gives the label its real place and size.
    Label11 = new QLabel(QStringLiteral("      "), g);
    Label11->setObjectName(QStringLiteral("Label11"));
    // The status sits on the group's top edge at the right, clear of the buttons
    // below it, so that a message shown there is never covered.
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A dark red text colour for status messages such as the one hyprgrd1Exit writes.
    QPalette palette = Label11->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label11->setPalette(palette);

    hyprgrd1 = new ProjectGrid(g);
    hyprgrd1->setObjectName(QStringLiteral("hyprgrd1"));
    hyprgrd1->setGeometry(8, 48, 1145, 305);
    context.setProject(hyprgrd1);

    // The project grid's pop-up menu: N8 deletes the marked row and N10 empties the project.
    pm5 = new QMenu(hyprgrd1);
    pm5->setObjectName(QStringLiteral("pm5"));
    N8 = pm5->addAction(QStringLiteral("Удалить строку"));
    N8->setObjectName(QStringLiteral("N8"));
    N10 = pm5->addAction(QStringLiteral("Очистить проект спецификации"));
    N10->setObjectName(QStringLiteral("N10"));
    hyprgrd1->setPopupMenu(pm5);

    dbgrdh1 = new DataGrid(g);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    // The stored grid is laid exactly over the project grid, and the raise below puts it in front.
    // BitBtn7Click and showSpecificationView later swap the two by hiding one of them.
    dbgrdh1->setGeometry(hyprgrd1->geometry());
    dbgrdh1->setColumns(kSpecificationColumns);
    dbgrdh1->setList(&context.data().orderLines);
    QPalette cream = dbgrdh1->palette();
    cream.setColor(QPalette::Base, kCream);
    dbgrdh1->setPalette(cream);
    // Both search slots of the behaviour point at the same context.mainSearch, so this grid shares
    // its search state with whatever else uses that object.
    dbgrdh1->setBehaviour({&context.mainSearch,
                           &context.mainSearch,
                           DataGrid::SearchColumn::CurrentRemembered,
                           DataGrid::AfterEsc::Stop,
                           {}});
    dbgrdh1->raise();

    // The stored grid's menu: delete the current line, copy all lines or the current one into the
    // project, and ask for batch deletion.
    pm6 = new QMenu(dbgrdh1);
    pm6->setObjectName(QStringLiteral("pm6"));
    N11 = pm6->addAction(QStringLiteral("Удалить строку из спецификации"));
    N11->setObjectName(QStringLiteral("N11"));
    N13 = pm6->addAction(QStringLiteral("Копировать все в проект"));
    N13->setObjectName(QStringLiteral("N13"));
    N14 = pm6->addAction(QStringLiteral("Копировать строку в проект"));
    N14->setObjectName(QStringLiteral("N14"));
    N9 = pm6->addAction(QStringLiteral("Удалить пакетно из спецификации"));
    N9->setObjectName(QStringLiteral("N9"));
    dbgrdh1->setPopupMenu(pm6);
    connect(N11, &QAction::triggered, this, &SpecificationPanel::N11Click);
    connect(N13, &QAction::triggered, this, &SpecificationPanel::N13Click);
    connect(N14, &QAction::triggered, this, &SpecificationPanel::N14Click);
    connect(N9, &QAction::triggered, this, &SpecificationPanel::N9Click);
    connect(btn_add_order, &QPushButton::clicked, this, &SpecificationPanel::btn_add_orderClick);
    connect(BitBtn6, &QPushButton::clicked, this, &SpecificationPanel::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &SpecificationPanel::BitBtn1Click);

    connect(N8, &QAction::triggered, this, &SpecificationPanel::N8Click);
    connect(N10, &QAction::triggered, this, &SpecificationPanel::N10Click);
    connect(hyprgrd1, &ProjectGrid::cellClicked, this, &SpecificationPanel::hyprgrd1Click);
    connect(hyprgrd1, &ProjectGrid::cellExited, this, &SpecificationPanel::hyprgrd1ExitCell);
    connect(hyprgrd1, &ProjectGrid::exited, this, &SpecificationPanel::hyprgrd1Exit);
    connect(hyprgrd1, &ProjectGrid::buttonClicked, this, &SpecificationPanel::hyprgrd1ButtonClick);
    connect(BitBtn7, &QPushButton::clicked, this, &SpecificationPanel::BitBtn7Click);
    connect(btn_recalc, &QPushButton::clicked, this, &SpecificationPanel::btn_recalcClick);
    // Repricing asked for elsewhere in the application runs through the same reported path as the
    // recalculation button.
    connect(&context, &AppContext::repriceRequested, this, &SpecificationPanel::recalculateOrReport);
}

// Both grids fill the width less 10 and the height below their top less 20. At the starting 1161 ×
// 409 with a top of 48, that gives 1151 × 341. dbgrdh1 uses its own y, which matches hyprgrd1
// because the constructor copied the geometry.
void SpecificationPanel::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    hyprgrd1->resize(width() - 10, height() - hyprgrd1->y() - 20);
    dbgrdh1->setGeometry(hyprgrd1->x(), hyprgrd1->y(), width() - 10, height() - dbgrdh1->y() - 20);
    // The label is 290 pixels wide and starts 300 pixels from the right edge; at a width of 1161
    // it spans x 861 to 1151.
    Label11->setGeometry(width() - 300, 0, 290, 16);
}

bool SpecificationPanel::recalculateProjectTable()
{
    // A run does not start inside another one (a message box of the first can
    // move the focus, which would start a second).
    if (m_recalculating)
        return false;
    // The rollback clears the flag on every way out, whether a normal return or an exception from
    // recalculateProject.
    const QScopedValueRollback running(m_recalculating, true);
    RecalculationResult result;
    {
        // The update scope ends at the closing brace, before any failure message is shown, so the
        // grid is no longer held in its update state while the dialog is open.
        const ProjectGrid::UpdateScope updating(*hyprgrd1);
        result = recalculateProject(*hyprgrd1, m_context.data().db.connection());
    }
    if (!result.complete) {
        m_context.dialogs().message(kRecalculationFailed);
        return false;
    }
    // A failed run leaves btn_add_order as it was; only BitBtn7Click and showSpecificationView
    // disable it.
    btn_add_order->setEnabled(true);
    return true;
}

// Only std::exception and its subclasses are caught and shown as an error; a refused or incomplete
// run has already been handled inside recalculateProjectTable.
void SpecificationPanel::recalculateOrReport()
{
    try {
        recalculateProjectTable();
    } catch (const std::exception &e) {
        m_context.dialogs().error(QString::fromStdString(e.what()));
    }
}

// The project grid is hidden, not cleared, so its rows are still there when BitBtn7 brings it
// back.
void SpecificationPanel::showSpecificationView()
{
    dbgrdh1->show();
    dbgrdh1->raise();
    hyprgrd1->hide();
    for (QPushButton *button : {btn_add_order, BitBtn6, btn_podbor, btn_recalc})
        button->setEnabled(false);
}

// The label is blanked with spaces, which clears any recalculation error left by hyprgrd1Exit.
// markedRow keeps 0 as its 'nothing marked' value, so N8Click treats a click on row 0 the same as
// no click.
void SpecificationPanel::hyprgrd1Click()
{
    Label11->setText(QStringLiteral("   "));
    markedRow = hyprgrd1->currentRow();
}

void SpecificationPanel::hyprgrd1ExitCell()
{
    recalculateOrReport();
}

// The focus leaving the table also leaves its cell; the one run covers both.
void SpecificationPanel::hyprgrd1Exit()
{
    // Unlike the cell-exit path, every exception type is caught here, and the failure goes into
    // Label11 rather than into a dialog.
    try {
        recalculateProjectTable();
    } catch (...) {
        Label11->setText(QStringLiteral("Ошибка в пересчете проекта"));
    }
}

void SpecificationPanel::hyprgrd1ButtonClick(int column, int row)
{
    // Only the material and paint columns have pickers; a button press in any other column emits
    // nothing.
    if (column == ProjectColumn::MaterialName)
        emit materialPickerRequested(row);
    else if (column == ProjectColumn::PaintName)
        emit paintPickerRequested(row);
}

void SpecificationPanel::N8Click()
{
    // With two rows or fewer, the command does nothing, without a message.
    if (hyprgrd1->rowCount() <= 2)
        return;
    if (markedRow == 0) {
        m_context.dialogs().message(QStringLiteral("Укажите строку активируя поле строки."));
        return;
    }
    // The current row is deleted, not markedRow; markedRow only shows that a cell was clicked.
    // Resetting it means each further deletion needs a new click.
    hyprgrd1->DeleteRow(hyprgrd1->currentRow());
    markedRow = 0;
}

void SpecificationPanel::N10Click()
{
    hyprgrd1->clear();
}

// Showing the project disables btn_add_order until a recalculation completes, so rows are entered
// only after a complete repricing.
void SpecificationPanel::BitBtn7Click()
{
    dbgrdh1->hide();
    hyprgrd1->show();
    btn_add_order->setEnabled(false);
    for (QPushButton *button : {BitBtn6, btn_podbor, btn_recalc})
        button->setEnabled(true);
}

void SpecificationPanel::btn_recalcClick()
{
    recalculateOrReport();
}

void SpecificationPanel::btn_add_orderClick()
{
    // Row 0 is never entered. With 4 rows, first = 1 and last = 3.
    enterIntoOrder(1, hyprgrd1->rowCount() - 1, messages::kEnterAll.question, messages::kEnterAll.inputCaption);
}

void SpecificationPanel::BitBtn6Click()
{
    const int row = hyprgrd1->currentRow();
    // One row is entered by passing it as both first and last.
    enterIntoOrder(row, row, messages::kEnterSelected.question, messages::kEnterSelected.inputCaption);
}

// The order must be open with a current record. Its id is read before the confirmation, and the
// confirmation checks against the order's forder_create text. A failed entry shows its error and
// stops. A failed refresh is only reported: the done message and projectStored still go out. The
// question caption and cancel text come from kEnterAll for both commands.
void SpecificationPanel::enterIntoOrder(int first, int last, const QString &question, const QString &inputCaption)
{
    MainData &mainData = m_context.data();
    Dialogs &dialogs = m_context.dialogs();
    if (!mainData.orders.isOpen() || !mainData.orders.hasCurrent()) {
        dialogs.message(messages::kNoOrder);
        return;
    }
    const qint64 orderId = mainData.orders.integer(schema::id);
    const RecordTimeTexts texts{messages::kEnterAll.questionCaption, question, messages::kEnterAll.cancelled,
                                inputCaption};
    if (!confirmRecordTime(dialogs, texts, mainData.orders.text(schema::forder_create)))
        return;
    try {
        enterLinesIntoOrder(mainData.runner, orderId, *hyprgrd1, first, last);
    } catch (const CostTextError &error) {
        dialogs.error(error.message());
        return;
    } catch (const DbError &error) {
        showCommandFailure(dialogs, messages::kEnterFailed, error);
        return;
    }
    try {
        reopenAfterLinesEntered(mainData, orderId);
    } catch (const DbError &error) {
        dialogs.error(messages::refreshFailed(error.message()));
    }
    dialogs.message(messages::kEntered + QString::number(orderId));
    emit m_context.projectStored();
}

// An empty id means no current order, and nothing changes. The lines list is rebound to that one
// order, and shownOrder keeps its id and forder_create stamp for deleteOrderLines to use later.
// The view switches even when opening fails.
void SpecificationPanel::BitBtn1Click()
{
    MainData &mainData = m_context.data();
    const QString id = mainData.orders.text(schema::id);
    if (id.isEmpty())
        return;
    try {
        mainData.orderLines.close();
        mainData.orderLines.setStatement(orderstatements::kLinesOfOrder, {id.toLongLong()});
        mainData.orderLines.open();
        m_context.shownOrder = {id.toLongLong(), mainData.orders.text(schema::forder_create)};
    } catch (const DbError &error) {
        showDbError(m_context.dialogs(), error);
    }
    showSpecificationView();
}

// One bound value is read as the order id the lines list was opened for, as BitBtn1Click binds it;
// any other count falls back to the current order.
qint64 SpecificationPanel::specificationOrderId() const
{
    const List &lines = m_context.data().orderLines;
    if (lines.boundValues().size() == 1)
        return lines.boundValues().constFirst().toLongLong();
    return m_context.data().orders.integer(schema::id);
}

void SpecificationPanel::N11Click()
{
    // The line's id and its fnomenkl_forder are read from the current record of the stored list.
    // With no open list or no current record, nothing happens.
    const List &lines = m_context.data().orderLines;
    if (!lines.isOpen() || !lines.hasCurrent())
        return;
    // The totals written are those of the order the line belongs to.
    deleteOrderLines(m_context, lines.integer(schema::fnomenkl_forder), {lines.integer(schema::id)},
                     messages::kDeleteLine, StampSeparators::Standard, messages::kLineDeleted);
}

// The order's stamp is read first. A database error there ends the command: either a
// refused-change report or a delete-failed message. The confirmation is checked against the stamp
// before confirmed runs and before any deletion statement. A failed deletion ends the command; a
// failed reopen is only reported.
void SpecificationPanel::deleteOrderLines(AppContext &context, qint64 orderId, const QList<qint64> &lineIds,
                                          const RecordTimeTexts &confirmation, StampSeparators separators,
                                          const QString &doneMessage, const std::function<void()> &confirmed)
{
    MainData &mainData = context.data();
    Dialogs &dialogs = context.dialogs();
    std::optional<QString> stamp;
    try {
        stamp = orderStamp(mainData.runner, orderId);
    } catch (const DbError &error) {
        // showRefusedChange is tried first; the generic delete-failed message appears only when it
        // does not take the error.
        if (!showRefusedChange(dialogs, error))
            dialogs.error(messages::deleteFailed(error.message()));
        return;
    }
    // The lines of an order deleted while they were shown are guarded by the
    // stamp the order had when they were loaded.
    if (!stamp && context.shownOrder.id == orderId)
        stamp = context.shownOrder.stamp;
    // No stamp from the database and no match with shownOrder means the order cannot be checked,
    // so nothing is deleted.
    if (!stamp) {
        dialogs.message(messages::orderMissing(orderId));
        return;
    }
    if (!confirmRecordTime(dialogs, confirmation, *stamp, separators))
        return;
    if (confirmed)
        confirmed();
    std::optional<OrderTotals> totals;
    try {
        totals = deleteLinesOfOrder(mainData.runner, orderId, lineIds);
    } catch (const CostTextError &error) {
        dialogs.error(error.message());
        return;
    } catch (const DbError &error) {
        if (!showRefusedChange(dialogs, error))
            dialogs.error(messages::deleteFailed(error.message()));
        return;
    }
    try {
        reopenAfterLinesDeleted(mainData, orderId);
    } catch (const DbError &error) {
        dialogs.error(messages::refreshFailed(error.message()));
    }
    // An empty totals result is read as the order being gone, and a line about that is added to
    // the done message.
    dialogs.message(totals ? doneMessage : doneMessage + QLatin1Char('\n') + messages::orderGone(orderId));
}

void SpecificationPanel::N13Click()
{
    List &lines = m_context.data().orderLines;
    if (!lines.isOpen())
        return;
    const ProjectGrid::UpdateScope updating(*hyprgrd1);
    // The first line goes into the project's last row, each further one into a
    // row appended for it. A stored line without a product name is passed over.
    bool first = true;
    for (int record = 0; record < lines.recordCount(); ++record) {
        const QStringList cells = projectCellsOfLine(lines, record);
        if (trim32(cells.at(0)).isEmpty())
            continue;
        // Example: with a project of 2 rows and 3 stored lines that have names, line one fills row
        // 1, and lines two and three go into two appended rows.
        const int row = first ? hyprgrd1->rowCount() - 1 : hyprgrd1->appendRow();
        first = false;
        for (int column = 0; column < cells.size(); ++column)
            hyprgrd1->setCell(column, row, cells.at(column));
    }
    // After the copy, the stored list's cursor is on its last record.
    lines.last();
}

void SpecificationPanel::N14Click()
{
    List &lines = m_context.data().orderLines;
    if (!lines.isOpen() || !lines.hasCurrent())
        return;
    // The copy fills the project's last row, then appends a new row after it.
    const QStringList cells = projectCellsOfLine(lines, lines.row());
    if (trim32(cells.at(0)).isEmpty())
        return;
    const ProjectGrid::UpdateScope updating(*hyprgrd1);
    const int row = hyprgrd1->rowCount() - 1;
    for (int column = 0; column < cells.size(); ++column)
        hyprgrd1->setCell(column, row, cells.at(column));
    hyprgrd1->appendRow();
}

void SpecificationPanel::N9Click()
{
    // The order id comes from specificationOrderId, so it is the order whose lines are shown when
    // the list was bound to one order.
    emit batchDeletionRequested(specificationOrderId());
}
