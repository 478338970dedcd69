#pragma once

#include "typeaheadsearch.h"
#include "widthfitting.h"

#include <QIdentityProxyModel>
#include <QTableView>

class FindDialog;
class FrozenColumns;
class List;
class QDialog;
class QMenu;
class TextWidths;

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
    using SearchColumn = TypeAheadSearch::SearchColumn;
    using AfterEsc = TypeAheadSearch::AfterEsc;
    using Behaviour = TypeAheadSearch::Behaviour;
    // A title click then sorts and a typed character searches by themselves;
    // titleClicked and keyPressed follow for anything a window adds.
    void setBehaviour(const Behaviour &behaviour);
    const Behaviour &behaviour() const { return m_search.behaviour(); }

    // The first count columns stay in place while the grid scrolls sideways.
    void setFrozenColumns(int count);
    int frozenColumns() const;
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
    QDialog *findDialog() const;
    // Moves the cursor to the next record, after the current one and round to
    // the top, whose value contains the text: in the current column or in all
    // columns. False, and the cursor stays, when no record does.
    bool findNext(const QString &text, bool allColumns, bool caseSensitive);

    // Measures texts in the grid's cell font; kept while the font stays.
    TextWidths &textWidths();
    WidthFitting &widthFitting() { return m_fitting; }

    // The chosen column that shows a field section (logical column); -1 for none.
    int visibleColumnOf(int logical) const;
    // The first chosen field that the list carries; empty when there is none.
    QString firstDataField() const;
    // Lays out a view over the grid's model (the grid or its frozen part): the
    // first count chosen columns in their order and width, every other field hidden.
    void layoutSections(QTableView *view, int count) const;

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
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    class TitleModel;

    void followModelResets();
    void applyColumns();
    void followCursor();
    void titleClick(int logical);
    void updateFrozen();
    bool hasFrozenColumns() const;

    List *m_list = nullptr;
    QList<Column> m_columns;
    bool m_autoColumns = true;
    bool m_applying = false;
    TitleModel *m_titles;
    TypeAheadSearch m_search;
    FrozenColumns *m_frozen = nullptr;
    bool m_editable = false;
    QMenu *m_menu = nullptr;
    FindDialog *m_findDialog = nullptr;
    WidthFitting m_fitting{this};
};
