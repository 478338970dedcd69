/*
 * Builds the writes to the three catalogue tables and runs them through a StatementRunner:
 * inserts, deletes, whole-record updates, single-cell edits and the products' filter lists.
 * RecordUpdate collects column and value pairs, drops blank texts, and turns them into one update
 * statement whose values end with the record id. For each catalogue, columnsOf names the table and
 * the columns a cell edit may write, and updateCatalogueCell checks these before it builds its
 * statement.
 */
#include "catalogues.h"

#include "db/idlist.h"
#include "db/statementrunner.h"
#include "numbers.h"

#include <algorithm>

namespace {

// Describes one catalogue table for in-place cell edits: only columns listed in data may be
// written, and those also listed in filters must hold an id list.
struct TableColumns
{
    QString table;
    QStringList data;     // the columns a cell edited in place may write
    QStringList filters;  // those of them that hold a filter list
};

const TableColumns &columnsOf(Catalogue catalogue)
{
    // Built once on the first call and returned by reference, so callers may keep the reference.
    static const TableColumns products{
        QStringLiteral("ttype_products"),
        {QStringLiteral("fproduct_name"), QStringLiteral("fproduct_sign"), QStringLiteral("fproduct_comment"),
         QStringLiteral("fproduct_type_price_mat"), QStringLiteral("fproduct_type_price_paint"),
         QStringLiteral("fproduct_fltr_mat"), QStringLiteral("fproduct_fltr_paint")},
        {QStringLiteral("fproduct_fltr_mat"), QStringLiteral("fproduct_fltr_paint")},
    };
    static const TableColumns materials{
        QStringLiteral("ttype_materials"),
        {QStringLiteral("fmaterial_name"), QStringLiteral("fmaterial_sign"), QStringLiteral("fmaterial_price_m2"),
         QStringLiteral("fmaterial_price_m"), QStringLiteral("fmaterial_comment"),
         QStringLiteral("fmaterial_price_n")},
        {},
    };
    static const TableColumns paints{
        QStringLiteral("ttype_paints"),
        {QStringLiteral("fpaint_name"), QStringLiteral("fpaint_sign"), QStringLiteral("fpaint_price_m2"),
         QStringLiteral("fpaint_price_m"), QStringLiteral("fpaint_price_n"), QStringLiteral("fpaint_comment")},
        {},
    };
    switch (catalogue) {
    case Catalogue::Products:
        return products;
    case Catalogue::Materials:
        return materials;
    case Catalogue::Paints:
        // Paints, and any value outside the three cases, fall through to the paints columns.
        break;
    }
    return paints;
}

QVariantList trimmed(std::initializer_list<QString> texts)
{
    QVariantList values;
    for (const QString &text : texts)
        values.append(trim32(text));
    return values;
}

// Maps PricedItemFields onto columns named by stem plus a suffix; for example, stem fmaterial
// gives fmaterial_name. Blank fields are left out, and the texts kept are stored untrimmed.
RecordUpdate pricedItemUpdate(const QString &table, const QString &stem, qint64 id, const PricedItemFields &fields)
{
    RecordUpdate update(table, id);
    update.setUnlessBlank(stem + QStringLiteral("_name"), fields.name);
    update.setUnlessBlank(stem + QStringLiteral("_sign"), fields.sign);
    update.setUnlessBlank(stem + QStringLiteral("_price_n"), fields.priceN);
    update.setUnlessBlank(stem + QStringLiteral("_price_m2"), fields.priceM2);
    update.setUnlessBlank(stem + QStringLiteral("_price_m"), fields.priceM);
    update.setUnlessBlank(stem + QStringLiteral("_comment"), fields.comment);
    return update;
}

}  // namespace

void RecordUpdate::setUnlessBlank(const QString &column, const QString &text)
{
    // A text that is blank after trim32 leaves its column out of the update, so the stored value
    // stays unchanged. A non-blank text is stored as given, surrounding spaces included.
    if (trim32(text).isEmpty())
        return;
    m_columns.append(column);
    m_values.append(text);
}

QString RecordUpdate::statement() const
{
    QStringList assignments;
    for (const QString &column : m_columns)
        assignments.append(column + QStringLiteral("=?"));
    // For example, two columns give "update ttype_paints set fpaint_name=?, fpaint_sign=? where
    // id=?". The placeholders follow m_columns order, which matches values().
    return QStringLiteral("update ") + m_table + QStringLiteral(" set ") + assignments.join(QStringLiteral(", "))
           + QStringLiteral(" where id=?");
}

QVariantList RecordUpdate::values() const
{
    // The record id comes last, filling the where clause's placeholder after the assigned values.
    return m_values + QVariantList{m_id};
}

void RecordUpdate::run(const StatementRunner &runner) const
{
    runner.exec(statement(), values());
}

RecordUpdate materialUpdate(qint64 id, const PricedItemFields &fields)
{
    return pricedItemUpdate(QStringLiteral("ttype_materials"), QStringLiteral("fmaterial"), id, fields);
}

RecordUpdate paintUpdate(qint64 id, const PricedItemFields &fields)
{
    return pricedItemUpdate(QStringLiteral("ttype_paints"), QStringLiteral("fpaint"), id, fields);
}

RecordUpdate productUpdate(qint64 id, const ProductFields &fields)
{
    RecordUpdate update(QStringLiteral("ttype_products"), id);
    // Product texts are trimmed before the blank check, so they are stored trimmed, unlike those
    // of materials and paints.
    update.setUnlessBlank(QStringLiteral("fproduct_name"), trim32(fields.name));
    update.setUnlessBlank(QStringLiteral("fproduct_sign"), trim32(fields.sign));
    update.setUnlessBlank(QStringLiteral("fproduct_type_price_mat"), trim32(fields.priceType));
    update.setUnlessBlank(QStringLiteral("fproduct_type_price_paint"), trim32(fields.paintingMethod));
    update.setUnlessBlank(QStringLiteral("fproduct_comment"), trim32(fields.comment));
    return update;
}

qint64 addMaterial(const StatementRunner &runner, const PricedItemFields &fields)
{
    // The values go in the order name, sign, priceN, priceM2, priceM, comment, and
    // kInsertMaterial's placeholders must take them in that order. The runner's insert result is
    // returned.
    return runner.insert(catalogue_statements::kInsertMaterial,
                         trimmed({fields.name, fields.sign, fields.priceN, fields.priceM2, fields.priceM,
                                  fields.comment}));
}

qint64 addPaint(const StatementRunner &runner, const PricedItemFields &fields)
{
    return runner.insert(catalogue_statements::kInsertPaint,
                         trimmed({fields.name, fields.sign, fields.priceN, fields.priceM2, fields.priceM,
                                  fields.comment}));
}

qint64 addProduct(const StatementRunner &runner, const ProductFields &fields)
{
    // Products pass comment before priceType and paintingMethod, and kInsertProduct must follow
    // this order.
    return runner.insert(catalogue_statements::kInsertProduct,
                         trimmed({fields.name, fields.sign, fields.comment, fields.priceType, fields.paintingMethod}));
}

void deleteCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, qint64 id)
{
    // A Catalogue value outside the three cases runs no statement.
    switch (catalogue) {
    case Catalogue::Products:
        runner.exec(catalogue_statements::kDeleteProduct, {id});
        return;
    case Catalogue::Materials:
        runner.exec(catalogue_statements::kDeleteMaterial, {id});
        return;
    case Catalogue::Paints:
        runner.exec(catalogue_statements::kDeletePaint, {id});
        return;
    }
}

QString appendedFilterList(const QString &list, qint64 id)
{
    // Trims the stored list and appends the id after a comma, e.g. "3,7" and 12 give "3,7,12". A
    // blank list, such as the single space that clearFilterList writes, gives just "12".
    const QString kept = trim32(list);
    const QString added = QString::number(id);
    return kept.isEmpty() ? added : kept + QLatin1Char(',') + added;
}

namespace {

const QString &filterStatement(FilterKind kind)
{
    // Any kind other than Materials selects the paint filter statement.
    return kind == FilterKind::Materials ? catalogue_statements::kSetMaterialFilter
                                         : catalogue_statements::kSetPaintFilter;
}

}  // namespace

void appendToFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId, const QString &list,
                        qint64 id)
{
    // The statement's values are the new list, then the product id.
    runner.exec(filterStatement(kind), {appendedFilterList(list, id), productId});
}

void clearFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId)
{
    runner.exec(filterStatement(kind), {QStringLiteral(" "), productId});
}

void updateCatalogueCell(const StatementRunner &runner, Catalogue catalogue, qint64 id, const QString &field,
                         const QString &text)
{
    const TableColumns &columns = columnsOf(catalogue);
    // The field name is matched case-insensitively, but the column written uses the listed
    // spelling, e.g. FMATERIAL_NAME writes fmaterial_name. Only listed names ever reach the
    // statement text; the value is passed as a parameter.
    const auto known = std::find_if(columns.data.cbegin(), columns.data.cend(), [&](const QString &column) {
        return column.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (known == columns.data.cend())
        throw CellEditError(QStringLiteral("Это поле нельзя изменять в таблице. Изменение не сохранено."));
    const QString &column = *known;
    // Filter columns accept only texts that pass isIdList; other data columns take any text.
    if (columns.filters.contains(column) && !isIdList(text))
        throw CellEditError(QStringLiteral("Фильтр должен быть списком номеров через запятую "
                                           "(например 3,7,12) или пустым. Изменение не сохранено."));
    runner.exec(QStringLiteral("update ") + columns.table + QStringLiteral(" set ") + column
                    + QStringLiteral("=? where id=?"),
                {text, id});
}
