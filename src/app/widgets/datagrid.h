#pragma once

#include <QIdentityProxyModel>
#include <QTableView>

#include <memory>

class List;
class QDialog;
class QMenu;
class TextWidths;

// The search state of a family of grids: the characters typed so far and the
// remembered column (a field name). Grids of one family share one object.
struct SearchFamily
{
    QString text;
    QString column;
};

// A grid over a list: chosen fields as columns with their titles and widths,
// whole-row selection, and the list's cursor as its current row, shared with
// every other grid over the same list. Without chosen columns it shows every
// field of the list under the field's name.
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
    ~DataGrid() override;

    void setList(List *list);
    List *list() const { return m_list; }
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }

    // The field of a visible column, counted from 0 left to right; empty when there is none.
    QString fieldAt(int visibleColumn) const;
    // The field of the current cell's column.
    QString currentField() const;
    // The width of a visible column; kept when the list is reopened.
    int widthAt(int visibleColumn) const;
    void setWidthAt(int visibleColumn, int width);

    // How title clicks and typed characters behave in this grid.
    enum class SearchColumn {
        Remembered,         // the search family's remembered column
        Current,            // the current column
        CurrentRemembered,  // the current column, which also becomes the search family's remembered one
    };
    enum class AfterEsc {
        SearchEmpty,
        Stop
    };
    struct Behaviour
    {
        SearchFamily *search = nullptr;         // null: no type-ahead search
        SearchFamily *sortRemembers = nullptr;  // null: no title-click sorting
        SearchColumn searchColumn = SearchColumn::Current;
        AfterEsc afterEsc = AfterEsc::SearchEmpty;
        QStringList ignoredSearchFields;  // keys typed in these columns are ignored
    };
    // A title click then sorts and a typed character searches by themselves;
    // titleClicked and keyPressed follow for anything a window adds.
    void setBehaviour(const Behaviour &behaviour);
    const Behaviour &behaviour() const { return m_behaviour; }

    // The first count columns stay in place while the grid scrolls sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozenCount; }
    // Editable grids open a cell editor on a double click or F2; the edited
    // text goes out through cellEdited, the list itself is never written.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // The menu pops up on a right click (null: no menu).
    void setPopupMenu(QMenu *menu);
    QMenu *popupMenu() const { return m_menu; }

    // Title-click sort and type-ahead search, as the grid's handlers run them.
    void sortByColumn(int visibleColumn);
    void searchCharacter(QChar c);
    // Opens the grid's find-text dialog (Ctrl+F); it stays open beside the grid.
    void showFindDialog();
    QDialog *findDialog() const { return m_findDialog; }
    // Moves the cursor to the next record, after the current one and round to
    // the top, whose value contains the text: in the current column or in all
    // columns. False, and the cursor stays, when no record does.
    bool findNext(const QString &text, bool allColumns, bool caseSensitive);

    // Measures texts in the grid's cell font; kept while the font stays.
    TextWidths &textWidths();

signals:
    // A cell edited in place: the list's row and field and the new text.
    void cellEdited(int row, const QString &field, const QString &text);
    // A key went down in the grid, before its character is typed.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // A character was typed into the grid (after the grid's own search).
    void keyPressed(QChar c);
    // A column title was clicked (after the grid's own sort).
    void titleClicked(int visibleColumn);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    class TitleModel;

    void followModelResets();
    void applyColumns();
    void layoutSections(QTableView *view, int count);
    void followCursor();
    void titleClick(int logical);
    void popup(const QPoint &globalPos);
    int visibleColumnOf(int logical) const;
    QString firstDataField() const;
    void locateText(const QString &field, const QString &text);
    void updateFrozen();
    int frozenWidth() const;
    bool isFrozen(int logical) const;

    List *m_list = nullptr;
    QList<Column> m_columns;
    bool m_autoColumns = true;
    bool m_applying = false;
    TitleModel *m_titles;
    Behaviour m_behaviour;
    int m_frozenCount = 0;
    QTableView *m_frozen = nullptr;
    bool m_editable = false;
    QMenu *m_menu = nullptr;
    QDialog *m_findDialog = nullptr;
    std::unique_ptr<TextWidths> m_textWidths;
};

// Fits the grid's column widths to the list's values and titles; the list ends
// on its first record. Does nothing when the list is closed.
void DbGridEhOpti(DataGrid *grid, List *list);
