#pragma once

#include "catalogues/catalogues.h"
#include "db/list.h"
#include "widgets/datagrid.h"

#include <QWidget>

class AppContext;
class QLabel;
class QPushButton;

// A picker of the project table: a small tool window over its own list of one
// catalogue, limited to what the line's product type allows. A choice writes the
// chosen name into the line it was opened for and reprices the project.
class PickerForm : public QWidget
{
    Q_OBJECT
public:
    // Opens the picker for a project row: the row's product type is found in the
    // main window's product list, its filter list narrows the picker's own list,
    // the row becomes the target and the picker is shown. A filter list that is not
    // ids is reported and a list that cannot be read goes to the error report;
    // either way the picker keeps its target and is not shown.
    void openForRow(int row);

    // The project row a choice writes into.
    int targetRow() const { return m_targetRow; }
    // The picker's own list.
    List &list() { return m_list; }

    QLabel *Label1;
    QPushButton *Button1;
    DataGrid *DBGrid1;

public slots:
    // "Снять фильтр": the whole catalogue.
    void Button1Click();
    // Enter chooses the current record and closes the picker.
    void DBGrid1KeyDown(int key);
    // A double click chooses the current record.
    void DBGrid1DblClick();

protected:
    struct Kind
    {
        FilterKind catalogue;
        const char *listName;
        QString initialStatement;
        QString nameField;
        bool staysOpenAfterDoubleClick;
    };

    PickerForm(AppContext &context, const Kind &kind, const QList<DataGrid::Column> &columns, QWidget *parent);

    AppContext &m_context;

private:
    void choose(bool close);

    Kind m_kind;
    List m_list;
    int m_targetRow = 0;
};
