/*
 * Keeps a project table as a list of text rows, with the column titles in the first row. Every row
 * holds exactly kColumns cells, so cell, setCell and row only need to check bounds.
 */
#include "pricing/texttable.h"

#include "pricing/projectcolumns.h"

#include <algorithm>

namespace {

QStringList emptyRow()
{
    // Each new row gets exactly kColumns empty cells, the shape setCell relies on when it writes
    // by index.
    return QStringList(ProjectTable::kColumns, QString());
}

}  // namespace

TextTable::TextTable(int lineRows)
{
    m_rows.append(kProjectColumnTitles);
    // The title row counts as one row, so a negative lineRows still leaves the title row alone.
    setRowCount(1 + std::max(lineRows, 0));
}

int TextTable::rowCount() const
{
    return int(m_rows.size());
}

QString TextTable::cell(int column, int row) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return QString();
    return m_rows.at(row).at(column);
}

void TextTable::setCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return;
    m_rows[row][column] = text;
}

void TextTable::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    if (rows < m_rows.size())
        m_rows.resize(rows);
    while (m_rows.size() < rows)
        m_rows.append(emptyRow());
}

int TextTable::appendRow(const QStringList &cells)
{
    QStringList row = cells.mid(0, kColumns);
    while (row.size() < kColumns)
        row.append(QString());
    m_rows.append(row);
    return int(m_rows.size()) - 1;
}

QStringList TextTable::row(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return emptyRow();
    return m_rows.at(row);
}
