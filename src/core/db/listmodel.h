#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

// The records of one list, fetched whole, shown read-only by every grid over the list.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Record = QList<QVariant>;

    explicit ListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    const QVariant &value(int row, int column) const { return m_rows[size_t(row)][column]; }

    void reset(QStringList fields, std::vector<Record> rows);
    void clear();

private:
    QStringList m_fields;
    std::vector<Record> m_rows;
};
