#pragma once

#include "pricing/projecttable.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <array>
#include <climits>
#include <vector>

// The project grid's cells: one row of 19 texts per line, and the column
// titles. Cell writes between beginUpdate() and endUpdate() are announced as
// one change when the outermost endUpdate() is reached.
class ProjectGridModel : public QAbstractTableModel
{
public:
    explicit ProjectGridModel(QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : lines(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ProjectTable::kColumns;
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    int lines() const { return int(m_rows.size()); }
    const QString &text(int line, int column) const { return m_rows[line][column]; }
    const QString &title(int column) const { return m_titles[column]; }
    void setText(int line, int column, const QString &text);
    void setTitle(int column, const QString &text);
    void clearLine(int line);
    // Lines added at the end are empty; lines past count are dropped.
    void setLines(int count);
    void removeLine(int line);

    void beginUpdate() { ++m_updateDepth; }
    void endUpdate();

private:
    static constexpr int kColumns = ProjectTable::kColumns;

    std::vector<std::array<QString, kColumns>> m_rows;
    std::array<QString, kColumns> m_titles;
    std::array<QVariant, kColumns> m_fonts;
    std::array<QVariant, kColumns> m_backgrounds;
    int m_updateDepth = 0;
    int m_dirtyTop = INT_MAX;
    int m_dirtyBottom = -1;
    int m_dirtyLeft = INT_MAX;
    int m_dirtyRight = -1;
};
