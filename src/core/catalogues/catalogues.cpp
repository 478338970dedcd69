#include "catalogues/catalogues.h"

#include "db/idlist.h"
#include "db/names.h"
#include "db/statementrunner.h"
#include "db/statements.h"
#include "text/numbers.h"

#include <algorithm>

namespace {

struct TableColumns
{
    QString table;
    QStringList data;     // the columns a cell edited in place may write
    QStringList filters;  // those of them that hold a filter list
};

const TableColumns &columnsOf(Catalogue catalogue)
{
    using namespace schema;
    static const TableColumns products{
        ttype_products,
        {fproduct_name, fproduct_sign, fproduct_comment, fproduct_type_price_mat, fproduct_type_price_paint,
         fproduct_fltr_mat, fproduct_fltr_paint},
        {fproduct_fltr_mat, fproduct_fltr_paint},
    };
    static const TableColumns materials{
        ttype_materials,
        {fmaterial_name, fmaterial_sign, fmaterial_price_m2, fmaterial_price_m, fmaterial_comment, fmaterial_price_n},
        {},
    };
    static const TableColumns paints{
        ttype_paints,
        {fpaint_name, fpaint_sign, fpaint_price_m2, fpaint_price_m, fpaint_price_n, fpaint_comment},
        {},
    };
    switch (catalogue) {
    case Catalogue::Products:
        return products;
    case Catalogue::Materials:
        return materials;
    case Catalogue::Paints:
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

// The fields of a material or a paint that its edit fields fill.
struct PricedItemColumns
{
    const QString &table;
    const QString &name;
    const QString &sign;
    const QString &priceN;
    const QString &priceM2;
    const QString &priceM;
    const QString &comment;
};

const PricedItemColumns kMaterialColumns{
    schema::ttype_materials,    schema::fmaterial_name,    schema::fmaterial_sign,   schema::fmaterial_price_n,
    schema::fmaterial_price_m2, schema::fmaterial_price_m, schema::fmaterial_comment};
const PricedItemColumns kPaintColumns{schema::ttype_paints,   schema::fpaint_name,     schema::fpaint_sign,
                                      schema::fpaint_price_n, schema::fpaint_price_m2, schema::fpaint_price_m,
                                      schema::fpaint_comment};

PricedItemFields pricedItemFields(const PricedItemColumns &columns, const CatalogueTexts &texts)
{
    return {texts.value(columns.name),    texts.value(columns.sign),   texts.value(columns.priceN),
            texts.value(columns.priceM2), texts.value(columns.priceM), texts.value(columns.comment)};
}

ProductFields productFields(const CatalogueTexts &texts)
{
    using namespace schema;
    return {texts.value(fproduct_name), texts.value(fproduct_sign), texts.value(fproduct_type_price_mat),
            texts.value(fproduct_type_price_paint), texts.value(fproduct_comment)};
}

RecordUpdate pricedItemUpdate(const PricedItemColumns &columns, qint64 id, const PricedItemFields &fields)
{
    RecordUpdate update(columns.table, id);
    update.setUnlessBlank(columns.name, fields.name);
    update.setUnlessBlank(columns.sign, fields.sign);
    update.setUnlessBlank(columns.priceN, fields.priceN);
    update.setUnlessBlank(columns.priceM2, fields.priceM2);
    update.setUnlessBlank(columns.priceM, fields.priceM);
    update.setUnlessBlank(columns.comment, fields.comment);
    return update;
}

}  // namespace

void RecordUpdate::setUnlessBlank(const QString &column, const QString &text)
{
    if (trim32(text).isEmpty())
        return;
    m_columns.append(column);
    m_values.append(text);
}

QString RecordUpdate::statement() const
{
    return statements::updateById(m_table, m_columns);
}

QVariantList RecordUpdate::values() const
{
    return m_values + QVariantList{m_id};
}

void RecordUpdate::run(const StatementRunner &runner) const
{
    runner.exec(statement(), values());
}

RecordUpdate materialUpdate(qint64 id, const PricedItemFields &fields)
{
    return pricedItemUpdate(kMaterialColumns, id, fields);
}

RecordUpdate paintUpdate(qint64 id, const PricedItemFields &fields)
{
    return pricedItemUpdate(kPaintColumns, id, fields);
}

RecordUpdate productUpdate(qint64 id, const ProductFields &fields)
{
    RecordUpdate update(schema::ttype_products, id);
    update.setUnlessBlank(schema::fproduct_name, trim32(fields.name));
    update.setUnlessBlank(schema::fproduct_sign, trim32(fields.sign));
    update.setUnlessBlank(schema::fproduct_type_price_mat, trim32(fields.priceType));
    update.setUnlessBlank(schema::fproduct_type_price_paint, trim32(fields.paintingMethod));
    update.setUnlessBlank(schema::fproduct_comment, trim32(fields.comment));
    return update;
}

qint64 addMaterial(const StatementRunner &runner, const PricedItemFields &fields)
{
    return runner.insert(statements::kInsertMaterial, trimmed({fields.name, fields.sign, fields.priceN, fields.priceM2,
                                                               fields.priceM, fields.comment}));
}

qint64 addPaint(const StatementRunner &runner, const PricedItemFields &fields)
{
    return runner.insert(statements::kInsertPaint, trimmed({fields.name, fields.sign, fields.priceN, fields.priceM2,
                                                            fields.priceM, fields.comment}));
}

qint64 addProduct(const StatementRunner &runner, const ProductFields &fields)
{
    return runner.insert(statements::kInsertProduct,
                         trimmed({fields.name, fields.sign, fields.comment, fields.priceType, fields.paintingMethod}));
}

RecordUpdate catalogueUpdate(Catalogue catalogue, qint64 id, const CatalogueTexts &texts)
{
    switch (catalogue) {
    case Catalogue::Products:
        return productUpdate(id, productFields(texts));
    case Catalogue::Materials:
        return materialUpdate(id, pricedItemFields(kMaterialColumns, texts));
    case Catalogue::Paints:
        break;
    }
    return paintUpdate(id, pricedItemFields(kPaintColumns, texts));
}

qint64 addCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, const CatalogueTexts &texts)
{
    switch (catalogue) {
    case Catalogue::Products:
        return addProduct(runner, productFields(texts));
    case Catalogue::Materials:
        return addMaterial(runner, pricedItemFields(kMaterialColumns, texts));
    case Catalogue::Paints:
        break;
    }
    return addPaint(runner, pricedItemFields(kPaintColumns, texts));
}

void deleteCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, qint64 id)
{
    switch (catalogue) {
    case Catalogue::Products:
        runner.exec(statements::kDeleteProduct, {id});
        return;
    case Catalogue::Materials:
        runner.exec(statements::kDeleteMaterial, {id});
        return;
    case Catalogue::Paints:
        runner.exec(statements::kDeletePaint, {id});
        return;
    }
}

QString appendedFilterList(const QString &list, qint64 id)
{
    const QString kept = trim32(list);
    const QString added = QString::number(id);
    return kept.isEmpty() ? added : kept + QLatin1Char(',') + added;
}

namespace {

const QString &filterStatement(FilterKind kind)
{
    return kind == FilterKind::Materials ? statements::kSetMaterialFilter : statements::kSetPaintFilter;
}

}  // namespace

void appendToFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId, const QString &list,
                        qint64 id)
{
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
    const auto known = std::find_if(columns.data.cbegin(), columns.data.cend(), [&](const QString &column) {
        return column.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (known == columns.data.cend())
        throw CellEditError(QStringLiteral("Это поле нельзя изменять в таблице. Изменение не сохранено."));
    const QString &column = *known;
    if (columns.filters.contains(column) && !isIdList(text))
        throw CellEditError(
            QStringLiteral("Фильтр должен быть списком номеров через запятую "
                           "(например 3,7,12) или пустым. Изменение не сохранено."));
    runner.exec(statements::updateById(columns.table, {column}), {text, id});
}
