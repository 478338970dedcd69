#pragma once

#include "widgets/datagrid.h"

#include <QWidget>

class CatalogueMenu;
class DataGrid;
class Dialogs;
class MainData;
class Navigator;
class NewCardForm;
class ProjectGrid;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

// The main window: order fields, the orders list, the specification project
// and the stored specification, and the program's start and end.
class MainForm : public QWidget
{
    Q_OBJECT
public:
    // Runs the start-up of the main window: caption, database and start-up lists
    // (programFolder ends with a separator), buttons by the role, the orders list
    // on its last record.
    MainForm(MainData &data, Dialogs &dialogs, const QString &programFolder, const QString &role,
             QWidget *parent = nullptr);

    MainData &data() { return m_data; }
    Dialogs &dialogs() { return m_dialogs; }
    const QString &programFolder() const { return m_programFolder; }
    ProjectGrid *project() const { return hyprgrd1; }

    // The marked project row: 0 until a cell of the project is clicked.
    int markedRow = 0;

    // Starts the 300 ms focus timer; its one tick moves the focus to btn3 when enabled.
    void startFocusTimer();

    // The selection window that "Открыть подбор" shows, known once all windows exist.
    void setSelectionWindow(NewCardForm *window) { m_selectionWindow = window; }
    NewCardForm *selectionWindow() const { return m_selectionWindow; }

    // Enables the buttons as the command-line role says.
    void applyRole(const QString &role);

    // The cost recalculation over the whole project table: a run that stops at a
    // line it cannot price shows the message, one that prices every line enables
    // btn_add_order. Gives false for a failed run and for a start refused because
    // a run is already going on. Failures of the database layer pass on as exceptions.
    bool recalculateProjectTable();

    // Controls, named as everywhere in the program.
    QTabWidget *tabs;
    QGroupBox *grpOrderFields;
    QGroupBox *grpOrders;
    QGroupBox *grpSpecification;
    QLineEdit *e_order_name, *e_order_sign, *e_phone, *e_addresse, *e_order_comment;
    QLineEdit *e_podbor_paint, *e_design, *e_fitting, *e_delivery, *e_manager;
    QPushButton *btn6, *btn2, *btn3, *btn4, *btn5;
    DataGrid *DBGrid1;
    Navigator *navigator;
    QPushButton *btn_podbor, *btn_add_order, *BitBtn6, *btn_recalc, *BitBtn1, *BitBtn7;
    QLabel *Label11;
    ProjectGrid *hyprgrd1;
    QMenu *pm5;
    QAction *N8, *N10;
    DataGrid *dbgrdh1;
    QToolButton *btn_stop;
    QTimer *Timer1;

    // The search state of the orders and specification grids; the paints and
    // product types catalogues' title clicks set its remembered column too.
    SearchFamily mainSearch;

    // Pop-up menus over the shared product, materials and paints lists, carried by
    // the product types window's label, the material picker's grid and the paints
    // window's grid.
    CatalogueMenu *pm1;
    CatalogueMenu *pm2;
    CatalogueMenu *pm3;

public slots:
    void btn_stopClick();
    void btn6Click();
    void Timer1Timer();
    void btn_podborClick();
    // Esc in the orders grid empties the main search text as the key goes down.
    void DBGrid1KeyDown(int key);
    void hyprgrd1Click();
    void hyprgrd1ExitCell();
    void hyprgrd1Exit();
    void hyprgrd1ButtonClick(int column, int row);
    void N8Click();
    void N10Click();
    void BitBtn7Click();
    void btn_recalcClick();

signals:
    // The ellipsis button of a line's material or paint cell was pressed.
    void materialPickerRequested(int row);
    void paintPickerRequested(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOrderFields(QWidget *page);
    void buildOrders(QWidget *page);
    void buildSpecification(QWidget *page);
    void setUpProject();
    void recalculateOrReport();
    void startUp(const QString &role);
    void costFieldExit(QLineEdit *field);
    bool isCostField(QObject *field) const;

    MainData &m_data;
    Dialogs &m_dialogs;
    QString m_programFolder;
    NewCardForm *m_selectionWindow = nullptr;
    QList<QLineEdit *> m_enterChain;
    bool m_recalculating = false;
};
