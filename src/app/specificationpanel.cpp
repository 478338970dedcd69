/*
 * Builds the specification group box: six initially disabled buttons, a status label, the editable
 * project grid with its pop-up menu, and a data grid over context.data().ZQ_nomenkl laid over it
 * at the same geometry. The data grid is raised, so it starts in front. Project editing, leaving
 * cells or the grid, recalculation and the switch back to the project are connected to slots here.
 * Recalculation is guarded against re-entry by m_recalculating, and only a complete run enables
 * btn_add_order.
 */
#include "specificationpanel.h"

#include "appcontext.h"
#include "db/maindata.h"
#include "dialogs.h"
#include "projectcolumns.h"
#include "recalculation.h"
#include "widgets/datagrid.h"
#include "widgets/formparts.h"
#include "widgets/projectgrid.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>

SpecificationPanel::SpecificationPanel(AppContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("Спецификация заказа"), parent), m_context(context)
{
    setObjectName(QStringLiteral("grpSpecification"));
    setGeometry(0, 384, 1161, 409);
    QWidget *g = this;

    // Rectangles are x, y, width, height; each button overlaps the previous one by one pixel (48 +
    // 169 = 217 against 216).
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
    // The context is handed the project grid.
    context.setProject(hyprgrd1);

    pm5 = new QMenu(hyprgrd1);
    pm5->setObjectName(QStringLiteral("pm5"));
    N8 = pm5->addAction(QStringLiteral("Удалить строку"));
    N8->setObjectName(QStringLiteral("N8"));
    N10 = pm5->addAction(QStringLiteral("Очистить проект спецификации"));
    N10->setObjectName(QStringLiteral("N10"));
    hyprgrd1->setPopupMenu(pm5);

    dbgrdh1 = new DataGrid(g);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->setGeometry(hyprgrd1->geometry());
    // No column list is set on this grid, and no pop-up menu or menu actions are attached to it in
    // this file.
    dbgrdh1->setList(&context.data().ZQ_nomenkl);
    dbgrdh1->setBehaviour({&context.mainSearch, &context.mainSearch, DataGrid::SearchColumn::CurrentRemembered,
                           DataGrid::AfterEsc::Stop, {}});
    dbgrdh1->raise();

    // Only the project menu, the project grid's signals, BitBtn7, btn_recalc and the context's
    // reprice request are connected in this file; btn_add_order, BitBtn6, BitBtn1 and btn_podbor
    // get no handler here.
    connect(N8, &QAction::triggered, this, &SpecificationPanel::N8Click);
    connect(N10, &QAction::triggered, this, &SpecificationPanel::N10Click);
    connect(hyprgrd1, &ProjectGrid::cellClicked, this, &SpecificationPanel::hyprgrd1Click);
    connect(hyprgrd1, &ProjectGrid::cellExited, this, &SpecificationPanel::hyprgrd1ExitCell);
    connect(hyprgrd1, &ProjectGrid::exited, this, &SpecificationPanel::hyprgrd1Exit);
    connect(hyprgrd1, &ProjectGrid::buttonClicked, this, &SpecificationPanel::hyprgrd1ButtonClick);
    connect(BitBtn7, &QPushButton::clicked, this, &SpecificationPanel::BitBtn7Click);
    connect(btn_recalc, &QPushButton::clicked, this, &SpecificationPanel::btn_recalcClick);
    connect(&context, &AppContext::repriceRequested, this, &SpecificationPanel::recalculateOrReport);
}

void SpecificationPanel::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    // Both grids take the width less 10 and the height below their top less 20; the label takes
    // the right 290 pixels of the top edge.
    hyprgrd1->resize(width() - 10, height() - hyprgrd1->y() - 20);
    dbgrdh1->setGeometry(hyprgrd1->x(), hyprgrd1->y(), width() - 10, height() - dbgrdh1->y() - 20);
    Label11->setGeometry(width() - 300, 0, 290, 16);
}

bool SpecificationPanel::recalculateProjectTable()
{
    // A run does not start inside another one (a message box of the first can
    // move the focus, which would start a second).
    if (m_recalculating)
        return false;
    // The rollback clears the flag whether the run returns or throws.
    const QScopedValueRollback running(m_recalculating, true);
    RecalculationResult result;
    {
        // The update scope closes before a failure message is shown.
        const ProjectGrid::UpdateScope updating(*hyprgrd1);
        result = recalculateProject(*hyprgrd1, m_context.data().db.connection());
    }
    if (!result.complete) {
        m_context.dialogs().message(kRecalculationFailed);
        return false;
    }
    // Only a complete run enables the button; a failed one leaves it unchanged.
    btn_add_order->setEnabled(true);
    return true;
}

void SpecificationPanel::recalculateOrReport()
{
    try {
        // Only std::exception types are reported; others pass on to the caller.
        recalculateProjectTable();
    } catch (const std::exception &e) {
        m_context.dialogs().error(QString::fromStdString(e.what()));
    }
}

void SpecificationPanel::showSpecificationView()
{
    dbgrdh1->show();
    dbgrdh1->raise();
    hyprgrd1->hide();
    for (QPushButton *button : {btn_add_order, BitBtn6, btn_podbor, btn_recalc})
        button->setEnabled(false);
}

void SpecificationPanel::hyprgrd1Click()
{
    // Blanking the label clears any error left by hyprgrd1Exit, and markedRow keeps 0 as its
    // 'nothing marked' value.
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
    // Every exception type is caught, and the error is shown in Label11 rather than a dialog.
    try {
        recalculateProjectTable();
    } catch (...) {
        Label11->setText(QStringLiteral("Ошибка в пересчете проекта"));
    }
}

void SpecificationPanel::hyprgrd1ButtonClick(int column, int row)
{
    if (column == ProjectColumn::MaterialName)
        emit materialPickerRequested(row);
    else if (column == ProjectColumn::PaintName)
        emit paintPickerRequested(row);
}

void SpecificationPanel::N8Click()
{
    // Two rows or fewer: nothing is deleted and nothing is shown.
    if (hyprgrd1->rowCount() <= 2)
        return;
    if (markedRow == 0) {
        m_context.dialogs().message(QStringLiteral("Укажите строку активируя поле строки."));
        return;
    }
    // The current row is deleted, not markedRow; the reset means each deletion needs a new click
    // in the grid.
    hyprgrd1->DeleteRow(hyprgrd1->currentRow());
    markedRow = 0;
}

void SpecificationPanel::N10Click()
{
    hyprgrd1->clear();
}

void SpecificationPanel::BitBtn7Click()
{
    dbgrdh1->hide();
    hyprgrd1->show();
    // btn_add_order stays disabled until a recalculation completes.
    btn_add_order->setEnabled(false);
    for (QPushButton *button : {BitBtn6, btn_podbor, btn_recalc})
        button->setEnabled(true);
}

void SpecificationPanel::btn_recalcClick()
{
    recalculateOrReport();
}
