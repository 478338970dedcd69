/*
 * Describes the three catalogue tables: products, materials and paints. Each description holds its
 * schema table, a title and its columns in order, each column with a schema field, a caption and a
 * role. The CatalogueTable methods derive field lists from those columns by role or by kind.
 * catalogueTable builds each description once and hands out references to it.
 */
#include "cataloguetable.h"

#include "names.h"

namespace {

using Role = CatalogueColumn::Role;

CatalogueTable productsTable()
{
    using namespace schema;
    // The key column comes first in each description, which dataFields relies on. Products carry
    // the two filter lists and no prices; materials and paints carry the three prices and no
    // filters.
    return {Catalogue::Products,
            ttype_products,
            QStringLiteral("Изделия"),
            {{id, QStringLiteral("ID"), Role::Key},
             {fproduct_name, QStringLiteral("Наименование"), Role::Name},
             {fproduct_sign, QStringLiteral("Обозначение"), Role::Sign},
             {fproduct_type_price_mat, QStringLiteral("Материал"), Role::DefaultPriceType},
             {fproduct_type_price_paint, QStringLiteral("Окраска"), Role::DefaultPaintingMethod},
             {fproduct_fltr_mat, QStringLiteral("Фильтр мат."), Role::MaterialFilter},
             {fproduct_fltr_paint, QStringLiteral("Фильтр крас."), Role::PaintFilter},
             {fproduct_comment, QStringLiteral("Примечания"), Role::Comment}}};
}

CatalogueTable materialsTable()
{
    using namespace schema;
    return {Catalogue::Materials,
            ttype_materials,
            QStringLiteral("Материалы"),
            {{id, QStringLiteral("ID"), Role::Key},
             {fmaterial_name, QStringLiteral("Наименование"), Role::Name},
             {fmaterial_sign, QStringLiteral("Обозн."), Role::Sign},
             {fmaterial_price_n, QStringLiteral("Расцен. шт."), Role::PricePerPiece},
             {fmaterial_price_m2, QStringLiteral("Расцен.кв.м"), Role::PricePerSquareMetre},
             {fmaterial_price_m, QStringLiteral("Расцен. п.м."), Role::PricePerRunningMetre},
             {fmaterial_comment, QStringLiteral("Примеч."), Role::Comment}}};
}

CatalogueTable paintsTable()
{
    using namespace schema;
    return {Catalogue::Paints,
            ttype_paints,
            QStringLiteral("Лакокрасочные материалы"),
            {{id, QStringLiteral("ID"), Role::Key},
             {fpaint_name, QStringLiteral("Наименование"), Role::Name},
             {fpaint_sign, QStringLiteral("Обозначение"), Role::Sign},
             {fpaint_price_n, QStringLiteral("Расценка за шт."), Role::PricePerPiece},
             {fpaint_price_m2, QStringLiteral("Расценка за кв.м"), Role::PricePerSquareMetre},
             {fpaint_price_m, QStringLiteral("Расценка за п.м."), Role::PricePerRunningMetre},
             {fpaint_comment, QStringLiteral("Примечания"), Role::Comment}}};
}

}  // namespace

CatalogueColumn::Kind CatalogueColumn::kind() const
{
    // Roles that break out of the switch are plain text, and so is any value outside the enum.
    switch (role) {
    case Role::Key:
        return Kind::Id;
    case Role::PricePerPiece:
    case Role::PricePerSquareMetre:
    case Role::PricePerRunningMetre:
        return Kind::Price;
    case Role::MaterialFilter:
    case Role::PaintFilter:
        return Kind::FilterList;
    case Role::Name:
    case Role::Sign:
    case Role::Comment:
    case Role::DefaultPriceType:
    case Role::DefaultPaintingMethod:
        break;
    }
    return Kind::Text;
}

const QString &CatalogueTable::field(Role role) const
{
    for (const CatalogueColumn &column : columns) {
        if (column.role == role)
            return column.field;
    }
    // A static empty string keeps the returned reference valid when no column has the role.
    static const QString none;
    return none;
}

QStringList CatalogueTable::fields() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const CatalogueColumn &column : columns)
        names.append(column.field);
    return names;
}

QStringList CatalogueTable::dataFields() const
{
    // Drops the first column, which is the key in each description here.
    return fields().mid(1);
}

QStringList CatalogueTable::filterFields() const
{
    QStringList names;
    for (const CatalogueColumn &column : columns) {
        if (column.kind() == CatalogueColumn::Kind::FilterList)
            names.append(column.field);
    }
    return names;
}

QStringList CatalogueTable::priceFields() const
{
    // A table without a per-piece price, products here, has no prices at all. Otherwise the three
    // come as piece, square metre, running metre.
    if (field(Role::PricePerPiece).isEmpty())
        return {};
    return {field(Role::PricePerPiece), field(Role::PricePerSquareMetre), field(Role::PricePerRunningMetre)};
}

QString CatalogueTable::dataField(const QString &name) const
{
    for (const CatalogueColumn &column : columns) {
        // Matches case-insensitively but returns the description's own spelling. The key never
        // matches, so passing its name gives an empty string.
        if (column.role != Role::Key && column.field.compare(name, Qt::CaseInsensitive) == 0)
            return column.field;
    }
    return {};
}

const CatalogueTable &catalogueTable(Catalogue catalogue)
{
    // Each description is built once, on the first call, and lasts to the end of the program.
    static const CatalogueTable products = productsTable();
    static const CatalogueTable materials = materialsTable();
    static const CatalogueTable paints = paintsTable();
    switch (catalogue) {
    case Catalogue::Products:
        return products;
    case Catalogue::Materials:
        return materials;
    case Catalogue::Paints:
        break;
    }
    // Any value that is not Products or Materials gets the paints description.
    return paints;
}
