#pragma once

#include <QTableView>

class DataGrid;

// The frozen first columns of a data grid: a view over the grid's model and
// cursor laid over the grid's left edge, which stays in place while the grid
// scrolls sideways. It follows the grid's rows, widths, fonts and edit
// triggers; clicks on it reach the grid as the grid's own.
class FrozenColumns : public QTableView
{
    Q_OBJECT
public:
    explicit FrozenColumns(DataGrid *grid);

    // Lays out the first count shown columns; 0 hides the frozen part.
    void setCount(int count);
    int count() const { return m_count; }
    // Shows the grid's first count columns in their order and width.
    void layOut();
    // Puts the frozen part over the grid's left edge again, after the grid's
    // geometry, font or scroll position changed.
    void followGrid();

    // Whether the grid's field section (logical column) is one of the frozen ones.
    bool isFrozen(int logical) const;
    // Scrolls the grid sideways so that the column is not hidden under the frozen part.
    void bringOut(int logical);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int frozenWidth() const;

    DataGrid *m_grid;
    int m_count = 0;
    bool m_applying = false;
};
