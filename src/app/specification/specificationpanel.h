#pragma once

#include "main/recordtimeconfirmation.h"

#include <QGroupBox>

#include <functional>

class AppContext;
class DataGrid;
class ProjectGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The group "Спецификация заказа": the project table with its recalculation and
// pop-up menu, the stored specification grid in the same place, and the buttons
// that switch between them and carry lines from one to the other.
class SpecificationPanel : public QGroupBox
{
    Q_OBJECT
public:
    SpecificationPanel(AppContext &context, QWidget *parent = nullptr);

    // The cost recalculation over the whole project table: a run that stops at a
    // line it cannot price shows the message, one that prices every line enables
    // btn_add_order. Gives false for a failed run and for a start refused because
    // a run is already going on. Failures of the database layer pass on as exceptions.
    bool recalculateProjectTable();
    // The same, with a failure of the database layer shown in the error report.
    void recalculateOrReport();

    // The stored specification in front, the project behind it, and the four
    // project buttons disabled.
    void showSpecificationView();

    // The order whose lines the specification list shows: its bound order id, or
    // the current order where the list holds no one order's lines; 0 for none.
    qint64 specificationOrderId() const;

    // Deletes lines of a stored order: the order's record-time confirmation, the
    // deletion with the order's new totals, the lists reopened, then doneMessage.
    // Lines of an order deleted since they were shown are deleted too, guarded by
    // the stamp the order had, with no totals written and the closing message
    // saying the order is gone. A failure shows its message and ends the command;
    // confirmed runs once the confirmation is passed, before any statement. The
    // specification's pop-up menu and the batch deletion window both delete
    // through it.
    static void deleteOrderLines(AppContext &context, qint64 orderId, const QList<qint64> &lineIds,
                                 const RecordTimeTexts &confirmation, StampSeparators separators,
                                 const QString &doneMessage, const std::function<void()> &confirmed = {});

    // The marked project row: 0 until a cell of the project is clicked.
    int markedRow = 0;

    QPushButton *btn_podbor, *btn_add_order, *BitBtn6, *btn_recalc, *BitBtn1, *BitBtn7;
    QLabel *Label11;
    ProjectGrid *hyprgrd1;
    QMenu *pm5;
    QAction *N8, *N10;
    DataGrid *dbgrdh1;
    QMenu *pm6;
    QAction *N11, *N13, *N14, *N9;

public slots:
    void hyprgrd1Click();
    void hyprgrd1ExitCell();
    void hyprgrd1Exit();
    void hyprgrd1ButtonClick(int column, int row);
    void N8Click();
    void N10Click();
    void BitBtn7Click();
    void btn_recalcClick();
    void btn_add_orderClick();
    void BitBtn6Click();
    void BitBtn1Click();
    void N11Click();
    void N13Click();
    void N14Click();
    void N9Click();

signals:
    // The ellipsis button of a line's material or paint cell was pressed.
    void materialPickerRequested(int row);
    void paintPickerRequested(int row);
    // "Удалить пакетно из спецификации": the batch deletion window is to be filled
    // with the specification's lines of the order and shown.
    void batchDeletionRequested(qint64 orderId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Enters project rows first to last into the current order.
    void enterIntoOrder(int first, int last, const QString &question, const QString &inputCaption);

    AppContext &m_context;
    bool m_recalculating = false;
};
