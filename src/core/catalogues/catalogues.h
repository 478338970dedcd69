#pragma once

#include "db/cataloguetable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

class StatementRunner;

// The database work of the three catalogues (product types, materials, paints):
// adding, changing and deleting their records, the product types' filter lists
// and the cells edited in place in the catalogue grids. Every value is bound.

// Which filter list of a product type: the materials that suit it or the paints.
enum class FilterKind {
    Materials,
    Paints
};

// The edit fields of a material or a paint, in the order the window shows them.
struct PricedItemFields
{
    QString name;
    QString sign;
    QString priceN;   // per piece
    QString priceM2;  // per square metre
    QString priceM;   // per running metre
    QString comment;
};

// The edit fields of a product type: the two combo boxes give the default
// material price type and the default painting method.
struct ProductFields
{
    QString name;
    QString sign;
    QString priceType;
    QString paintingMethod;
    QString comment;
};

// An update of one record made of the fields that are not blank: a blank field
// leaves its column as it is. Empty when every field is blank.
class RecordUpdate
{
public:
    RecordUpdate(QString table, qint64 id) : m_table(std::move(table)), m_id(id) {}

    // Sets the column to the text, unless the text is blank.
    void setUnlessBlank(const QString &column, const QString &text);

    bool isEmpty() const { return m_columns.isEmpty(); }
    QString statement() const;
    QVariantList values() const;
    // Runs the update; DbError when the database rejects it.
    void run(const StatementRunner &runner) const;

private:
    QString m_table;
    qint64 m_id;
    QStringList m_columns;
    QVariantList m_values;
};

// Materials and paints store the texts exactly as typed, blanks at the ends included;
// product types store them trimmed.
RecordUpdate materialUpdate(qint64 id, const PricedItemFields &fields);
RecordUpdate paintUpdate(qint64 id, const PricedItemFields &fields);
RecordUpdate productUpdate(qint64 id, const ProductFields &fields);

// Add a record from the trimmed field texts, without any check; the new id is returned.
// A product type is added without filter lists.
qint64 addMaterial(const StatementRunner &runner, const PricedItemFields &fields);
qint64 addPaint(const StatementRunner &runner, const PricedItemFields &fields);
qint64 addProduct(const StatementRunner &runner, const ProductFields &fields);

// The texts of a catalogue window's edit fields by the column each fills; a column
// missing counts as a blank field.
using CatalogueTexts = QHash<QString, QString>;
// The change and the add above for any catalogue, from the texts by column.
RecordUpdate catalogueUpdate(Catalogue catalogue, qint64 id, const CatalogueTexts &texts);
qint64 addCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, const CatalogueTexts &texts);

void deleteCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, qint64 id);

// The filter list with one more id at its end: "12,5" and 31 give "12,5,31"; an empty
// or blank list gives the id alone. An id already in the list is added again.
QString appendedFilterList(const QString &list, qint64 id);
// Appends the id to the product type's filter list (the list as last read, trimmed).
void appendToFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId, const QString &list,
                        qint64 id);
// Clears the product type's filter list: it becomes a single blank.
void clearFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId);

// A cell edited in place that cannot be stored; the text says why, in Russian.
class CellEditError : public std::invalid_argument
{
public:
    explicit CellEditError(const QString &message) : std::invalid_argument(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Stores the text of a cell edited in place into the record's column. Only the
// catalogue's own data columns take such an edit (never the id), and a filter list
// must stay a comma-separated list of whole numbers or blank; anything else raises
// CellEditError and nothing is stored.
void updateCatalogueCell(const StatementRunner &runner, Catalogue catalogue, qint64 id, const QString &field,
                         const QString &text);
