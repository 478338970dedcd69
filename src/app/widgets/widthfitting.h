#pragma once

#include <memory>

class DataGrid;
class List;
class TextWidths;

// Fits a grid's column widths to a list's values and titles, measured in the
// grid's cell font. The measurements are kept while the font stays.
class WidthFitting
{
public:
    explicit WidthFitting(DataGrid *grid);
    ~WidthFitting();

    // Measures texts in the grid's current cell font.
    TextWidths &textWidths();
    // The list ends on its first record. Does nothing when the list is closed.
    void fit(List &list);

private:
    DataGrid *m_grid;
    std::unique_ptr<TextWidths> m_widths;
};

// Fits the grid's column widths to the list's values and titles; the list ends
// on its first record. Does nothing when the list is closed.
void DbGridEhOpti(DataGrid *grid, List *list);
