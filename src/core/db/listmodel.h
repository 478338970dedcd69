#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The records of one list, shown read-only by every grid over the list. Cells are
// kept as the database's UTF-8 text in one buffer and turned into Qt values only
// when a grid or a command reads them.
//
// A list is held whole, or by its keys: then only every record's key is held, in
// the list's order, and the records themselves are fetched by key in windows of
// consecutive rows as they are read (a grid paints what comes into view), a few
// windows kept. A search reads one column of every record, fetched when first
// searched and kept until the records change.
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

    // Where the records of a list held by its keys come from. Both calls raise
    // DbError when the database fails; a key whose record is gone gives null cells.
    class RecordSource
    {
    public:
        virtual ~RecordSource() = default;
        // The records of `count` keys from `keys` on, in that order, every field.
        virtual Records records(const qint64 *keys, int count) const = 0;
        // One field of every key's record, in the keys' order: one cell per row.
        virtual Records column(int column, const std::vector<qint64> &keys) const = 0;
    };
    // Rows fetched together, and how many such windows are kept.
    static constexpr int kWindowRows = 256;
    static constexpr int kKeptWindows = 32;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QStringList &fields() const { return m_records.fields; }
    // The bytes of text the records hold whole; 0 for records held by their keys.
    size_t textSize() const { return m_records.text.size(); }
    int fieldIndex(const QString &field) const;
    // A cell as the database gave it: a whole number, a real number, a text or null.
    QVariant value(int row, int column) const;
    // A cell as text; empty for null.
    QString text(int row, int column) const;
    // A cell as the database's UTF-8 bytes, valid until the next cell is read
    // or the records change.
    std::string_view bytes(int row, int column) const;
    // The first row whose cell in the column (as its UTF-8 bytes) the test
    // accepts, from the top; -1 when none does. Reads a column of records held by
    // their keys once, and keeps it for the next search in that column.
    template <class Accept>
    int findRow(int column, Accept accept) const
    {
        const Records *records = nullptr;
        size_t stride = 0;
        size_t at = 0;
        if (!searchedCells(column, records, stride, at)) {
            for (int row = 0; row < m_records.rows; ++row) {
                if (accept(bytes(row, column)))
                    return row;
            }
            return -1;
        }
        for (int row = 0; row < m_records.rows; ++row, at += stride) {
            if (accept(cellBytes(*records, at)))
                return row;
        }
        return -1;
    }

    // Records held whole.
    void reset(Records records);
    // Records held by their keys: `fields` and the keys in the list's order, the
    // key being the field keyColumn; the source fetches the records.
    void resetByKeys(QStringList fields, int keyColumn, std::vector<qint64> keys, std::unique_ptr<RecordSource> source);
    void clear();
    bool heldByKeys() const { return m_source != nullptr; }

private:
    struct Window
    {
        int first = 0;  // the window's first row
        Records records;
        uint64_t used = 0;
    };
    struct Cell
    {
        const Records *records;
        size_t index;
    };

    static std::string_view cellBytes(const Records &records, size_t i)
    {
        const size_t begin = i == 0 ? 0 : records.ends[i - 1];
        return std::string_view(records.text).substr(begin, records.ends[i] - begin);
    }
    // Where a search finds the column's cells: the first row's cell in `records`
    // and the step to the next row's. False when the cells are read one by one.
    bool searchedCells(int column, const Records *&records, size_t &stride, size_t &first) const;
    Cell cellAt(int row, int column) const;
    const Records &window(int row) const;
    std::string_view keyText(int row) const;
    void dropKeys();

    Records m_records;
    // Records held by their keys.
    std::unique_ptr<RecordSource> m_source;
    std::vector<qint64> m_keys;
    int m_keyColumn = -1;
    mutable std::vector<Window> m_windows;
    mutable uint64_t m_reads = 0;
    mutable int m_searchedColumn = -1;
    mutable Records m_searched;
    mutable char m_keyText[24] = {};
};
