#pragma once

#include <QIdentityProxyModel>
#include <QTableView>

class List;

// A read-only grid over a list: chosen fields as columns with their titles and
// widths, whole-row selection, and the list's cursor as its current row, shared
// with every other grid over the same list.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
        int width = 64;  // pixels
    };

    explicit DataGrid(QWidget *parent = nullptr);

    void setList(List *list);
    List *list() const { return m_list; }
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }

    // The field of a visible column, counted from 0 left to right; empty when there is none.
    QString fieldAt(int visibleColumn) const;

private:
    class TitleModel;

    void applyColumns();
    void followCursor();

    List *m_list = nullptr;
    QList<Column> m_columns;
    TitleModel *m_titles;
};
