#include "widthfitting.h"

#include "datagrid.h"
#include "db/list.h"
#include "textwidths.h"

WidthFitting::WidthFitting(DataGrid *grid) : m_grid(grid)
{}

WidthFitting::~WidthFitting() = default;

TextWidths &WidthFitting::textWidths()
{
    if (!m_widths || m_widths->font() != m_grid->font())
        m_widths = std::make_unique<TextWidths>(m_grid->font());
    return *m_widths;
}

// Every value is measured as the grid shows it, the list's own text, in the
// grid's cell font; the widest decides. A value narrower than the title gives
// the title's width, so only the widest value of a column matters.
void WidthFitting::fit(List &list)
{
    if (!list.isOpen())
        return;
    TextWidths &widths = textWidths();
    const ListModel *records = list.model();
    const int count = list.recordCount();
    const QList<DataGrid::Column> columns = m_grid->columns();
    for (int visible = 0; visible < columns.size(); ++visible) {
        m_grid->setUpdatesEnabled(false);
        int width = 30;
        if (visible > 0) {
            const int title = widths.width(columns.at(visible).title);
            const int field = list.fieldIndex(columns.at(visible).field);
            int widest = 0;
            for (int row = 0; row < count && field >= 0; ++row)
                widest = std::max(widest, widths.width(records->bytes(row, field)));
            width = (count == 0 ? 0 : widest >= title ? widest + 16 : title) + 10;
        }
        m_grid->setWidthAt(visible, width);
        list.first();
        m_grid->setUpdatesEnabled(true);
    }
    list.first();
}

void DbGridEhOpti(DataGrid *grid, List *list)
{
    if (grid && list)
        grid->widthFitting().fit(*list);
}
