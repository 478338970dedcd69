/*
 * Builds writes to the catalogue tables from a shared description and runs them. catalogueTable
 * gives each table's name and its column for each role, and editedRoles gives, in order, the roles
 * an edit writes. Field structs are first turned into texts keyed by column. catalogueUpdate,
 * addCatalogueRecord and the filter and cell functions then build their statements from the table
 * through cataloguestatements or statements, and run them through a StatementRunner. RecordUpdate
 * keeps only non-blank texts, with the record id as the last value.
 */
#include "catalogues/catalogues.h"

#include "db/cataloguestatements.h"
#include "db/idlist.h"
#include "db/statementrunner.h"
#include "db/statements.h"
#include "text/numbers.h"

namespace {

using Role = CatalogueColumn::Role;

// The columns a catalogue window's edit fields fill, in the order an update writes them.
const QList<Role> &editedRoles(Catalogue catalogue)
{
    // Materials and paints share this list. Products gets the other list, and any other catalogue
    // gets this one.
    static const QList<Role> pricedItem{
        Role::Name,   Role::Sign, Role::PricePerPiece, Role::PricePerSquareMetre, Role::PricePerRunningMetre,
        Role::Comment};
    static const QList<Role> product{Role::Name, Role::Sign, Role::DefaultPriceType, Role::DefaultPaintingMethod,
                                     Role::Comment};
    return catalogue == Catalogue::Products ? product : pricedItem;
}

// The edit fields' texts, given in the order of editedRoles(), by column.
CatalogueTexts textsByColumn(Catalogue catalogue, std::initializer_list<QString> texts)
{
    const CatalogueTable &table = catalogueTable(catalogue);
    const QList<Role> &roles = editedRoles(catalogue);
    CatalogueTexts byColumn;
    qsizetype i = 0;
    // Texts are paired with roles by position, so there must be no more texts than editedRoles has
    // for the catalogue; for example, the second text goes to the Sign column.
    for (const QString &text : texts)
        byColumn.insert(table.field(roles.at(i++)), text);
    return byColumn;
}

CatalogueTexts pricedItemTexts(Catalogue catalogue, const PricedItemFields &fields)
{
    // The field order follows the priced-item roles: priceN goes to PricePerPiece, priceM2 to
    // PricePerSquareMetre and priceM to PricePerRunningMetre.
    return textsByColumn(catalogue,
                         {fields.name, fields.sign, fields.priceN, fields.priceM2, fields.priceM, fields.comment});
}

CatalogueTexts productTexts(const ProductFields &fields)
{
    return textsByColumn(Catalogue::Products,
                         {fields.name, fields.sign, fields.priceType, fields.paintingMethod, fields.comment});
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
    return catalogueUpdate(Catalogue::Materials, id, pricedItemTexts(Catalogue::Materials, fields));
}

RecordUpdate paintUpdate(qint64 id, const PricedItemFields &fields)
{
    return catalogueUpdate(Catalogue::Paints, id, pricedItemTexts(Catalogue::Paints, fields));
}

RecordUpdate productUpdate(qint64 id, const ProductFields &fields)
{
    return catalogueUpdate(Catalogue::Products, id, productTexts(fields));
}

qint64 addMaterial(const StatementRunner &runner, const PricedItemFields &fields)
{
    return addCatalogueRecord(runner, Catalogue::Materials, pricedItemTexts(Catalogue::Materials, fields));
}

qint64 addPaint(const StatementRunner &runner, const PricedItemFields &fields)
{
    return addCatalogueRecord(runner, Catalogue::Paints, pricedItemTexts(Catalogue::Paints, fields));
}

qint64 addProduct(const StatementRunner &runner, const ProductFields &fields)
{
    return addCatalogueRecord(runner, Catalogue::Products, productTexts(fields));
}

RecordUpdate catalogueUpdate(Catalogue catalogue, qint64 id, const CatalogueTexts &texts)
{
    // Product types store their texts trimmed, materials and paints exactly as typed.
    const bool trim = catalogue == Catalogue::Products;
    const CatalogueTable &table = catalogueTable(catalogue);
    RecordUpdate update(table.table, id);
    for (Role role : editedRoles(catalogue)) {
        // A column missing from texts reads as an empty string, which setUnlessBlank skips, so
        // callers may pass only the columns they change.
        const QString text = texts.value(table.field(role));
        update.setUnlessBlank(table.field(role), trim ? trim32(text) : text);
    }
    return update;
}

qint64 addCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, const CatalogueTexts &texts)
{
    const CatalogueTable &table = catalogueTable(catalogue);
    QStringList fields;
    QVariantList values;
    for (Role role : editedRoles(catalogue)) {
        fields.append(table.field(role));
        // Inserts trim the texts of every catalogue, and a column absent from texts is inserted as
        // the trimmed empty text.
        values.append(trim32(texts.value(fields.last())));
    }
    // The field list and the value list are built in the same role order, so each value lines up
    // with its column in the insert.
    return runner.insert(cataloguestatements::insertRecord(table, fields), values);
}

void deleteCatalogueRecord(const StatementRunner &runner, Catalogue catalogue, qint64 id)
{
    runner.exec(cataloguestatements::deleteRecord(catalogueTable(catalogue)), {id});
}

QString appendedFilterList(const QString &list, qint64 id)
{
    const QString kept = trim32(list);
    const QString added = QString::number(id);
    // For example, " 4 " and 9 give "4,9", and an empty or blank list with 9 gives "9".
    return kept.isEmpty() ? added : kept + QLatin1Char(',') + added;
}

namespace {

QString filterStatement(FilterKind kind)
{
    const CatalogueTable &products = catalogueTable(Catalogue::Products);
    // Builds an update statement for the products table that sets the one filter column for kind;
    // its values are the list, then the product id.
    return cataloguestatements::updateRecord(
        products, {products.field(kind == FilterKind::Materials ? Role::MaterialFilter : Role::PaintFilter)});
}

}  // namespace

void appendToFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId, const QString &list,
                        qint64 id)
{
    runner.exec(filterStatement(kind), {appendedFilterList(list, id), productId});
}

void clearFilterList(const StatementRunner &runner, FilterKind kind, qint64 productId)
{
    // Clearing stores a single space rather than an empty text. appendedFilterList trims that
    // space away, so the next append starts a new list.
    runner.exec(filterStatement(kind), {QStringLiteral(" "), productId});
}

void updateCatalogueCell(const StatementRunner &runner, Catalogue catalogue, qint64 id, const QString &field,
                         const QString &text)
{
    const CatalogueTable &table = catalogueTable(catalogue);
    // dataField gives an empty name for a field that may not be edited in place, and such a field
    // is refused before any statement runs.
    const QString column = table.dataField(field);
    if (column.isEmpty())
        throw CellEditError(QStringLiteral("Это поле нельзя изменять в таблице. Изменение не сохранено."));
    if (table.filterFields().contains(column) && !isIdList(text))
        throw CellEditError(
            QStringLiteral("Фильтр должен быть списком номеров через запятую "
                           "(например 3,7,12) или пустым. Изменение не сохранено."));
    runner.exec(cataloguestatements::updateRecord(table, {column}), {text, id});
}
