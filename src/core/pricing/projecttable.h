#pragma once

#include <QString>

// The specification project as the pricing and storing code sees it: a table of
// text cells addressed by column (0 to 18) and row, row 0 being the title row and
// rows 1 and following the lines.
class ProjectTable
{
public:
    static constexpr int kColumns = 19;

    virtual ~ProjectTable() = default;
    virtual int rowCount() const = 0;  // the title row included
    virtual QString cell(int column, int row) const = 0;
    virtual void setCell(int column, int row, const QString &text) = 0;
};
