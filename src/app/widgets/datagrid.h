#pragma once

#include <QIdentityProxyModel>
#include <QTableView>

class List;
class QMenu;

// The search state of a family of grids: the characters typed so far and the
// remembered column (a field name). Grids of one family share one object.
struct SearchFamily
{
    QString text;
    QString column;
};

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
    // The field of the current cell's column.
    QString currentField() const;

    // How title clicks and typed characters behave in this grid.
    enum class SearchColumn {
        Remembered,         // the family's remembered column
        Current,            // the current column
        CurrentRemembered,  // the current column, which also becomes the remembered one
    };
    enum class AfterEsc { SearchEmpty, Stop };
    struct Behaviour
    {
        SearchFamily *search = nullptr;       // null: no type-ahead search
        SearchFamily *sortRemembers = nullptr;  // null: no title-click sorting
        SearchColumn searchColumn = SearchColumn::Current;
        AfterEsc afterEsc = AfterEsc::SearchEmpty;
        QStringList ignoredSearchFields;      // keys typed in these columns are ignored
    };
    void setBehaviour(const Behaviour &behaviour);

    void setFrozenColumns(int count);
    void setEditable(bool editable);
    void setPopupMenu(QMenu *menu);

    // Title-click sort and type-ahead search, as the grid's handlers run them.
    void sortByColumn(int visibleColumn);
    void searchCharacter(QChar c);
    // Opens the grid's find-text dialog (Ctrl+F).
    void showFindDialog();

signals:
    // A cell edited in place: the list's row and field and the new text.
    void cellEdited(int row, const QString &field, const QString &text);

private:
    class TitleModel;

    void applyColumns();
    void followCursor();

    List *m_list = nullptr;
    QList<Column> m_columns;
    TitleModel *m_titles;
};

// Fits the grid's column widths to the list's values and titles; the list ends
// on its first record. Does nothing when the list is closed.
void DbGridEhOpti(DataGrid *grid, List *list);
