#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The records of one list, fetched whole, shown read-only by every grid over the list.
// Cells are kept as the database's UTF-8 text in one buffer and turned into Qt
// values only when a grid or a command reads them.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind : unsigned char {
        Null,
        Integer,
        Real,
        Text
    };

    // A fetched result: the field names and every cell, row by row.
    struct Records
    {
        QStringList fields;
        std::string text;            // the cells' UTF-8 texts one after another
        std::vector<uint32_t> ends;  // where each cell's text ends in `text`
        std::vector<Kind> kinds;     // each cell's kind
        int rows = 0;
    };
    // The most text one list holds, so that a cell's end fits its 32 bits.
    static constexpr size_t kMaxText = UINT32_MAX;

    explicit ListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QStringList &fields() const { return m_records.fields; }
    // The bytes of text the records hold.
    size_t textSize() const { return m_records.text.size(); }
    int fieldIndex(const QString &field) const;
    // A cell as the database gave it: a whole number, a real number, a text or null.
    QVariant value(int row, int column) const;
    // A cell as text; empty for null.
    QString text(int row, int column) const;
    // A cell as the database's UTF-8 bytes, valid until the records change.
    std::string_view bytes(int row, int column) const
    {
        const size_t i = cell(row, column);
        const size_t begin = i == 0 ? 0 : m_records.ends[i - 1];
        return std::string_view(m_records.text).substr(begin, m_records.ends[i] - begin);
    }

    void reset(Records records);
    void clear();

private:
    size_t cell(int row, int column) const { return size_t(row) * size_t(m_records.fields.size()) + size_t(column); }

    Records m_records;
};
