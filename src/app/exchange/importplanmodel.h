#pragma once

#include "catalogues/cataloguetransfer.h"

#include <QAbstractTableModel>

// An import's plan as a table: the file's row number, what the import does with the
// row, the reason of an error (beside the status, so that it is seen without
// scrolling past wide columns) and the catalogue's columns (a changed cell shows
// "old → new"). New, changed and faulty rows are tinted; unchanged ones are grey. With
// onlyWork set, the unchanged rows are left out.
class ImportPlanModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        RowNumber,
        Status,
        Error,
        FirstField
    };

    explicit ImportPlanModel(const ImportPlan &plan, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setOnlyWork(bool only);
    const ImportRow &planRow(int row) const { return m_plan.rows.at(m_shown.at(row)); }

private:
    // The catalogue column shown in a model column; -1 for the others.
    int fieldOf(int column) const;
    QString cellText(const ImportRow &row, int field) const;

    const ImportPlan &m_plan;
    QList<int> m_fields;  // the catalogue columns shown, the id left out
    QList<int> m_shown;   // the plan rows shown
};
