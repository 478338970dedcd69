#pragma once

#include "pricing/projecttable.h"

#include <QList>
#include <QStringList>

// A project table held in memory: row 0 holds the column titles, rows 1 and
// following the lines, every cell a text.
class TextTable : public ProjectTable
{
public:
    // The title row and `lineRows` empty rows; a new project has one.
    explicit TextTable(int lineRows = 1);

    int rowCount() const override;
    // Empty text outside the table.
    QString cell(int column, int row) const override;
    // Ignored outside the table.
    void setCell(int column, int row, const QString &text) override;

    // Keeps the first rows and adds empty ones; the title row always stays.
    void setRowCount(int rows);
    // Adds a row of the given cells (at most 19 used, missing ones empty); returns its number.
    int appendRow(const QStringList &cells = {});
    // The 19 cells of a row; empty texts outside the table.
    QStringList row(int row) const;

private:
    QList<QStringList> m_rows;
};
