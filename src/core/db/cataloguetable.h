#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The three catalogues of the database.
enum class Catalogue {
    Products,
    Materials,
    Paints
};

// One column of a catalogue table, in the order the catalogue's window shows it and
// under the title its grid gives it; the catalogue's files carry the same titles.
struct CatalogueColumn
{
    // What the column holds.
    enum class Role {
        Key,
        Name,
        Sign,
        Comment,
        PricePerPiece,
        PricePerSquareMetre,
        PricePerRunningMetre,
        DefaultPriceType,       // a product type's material price type
        DefaultPaintingMethod,  // a product type's painting method
        MaterialFilter,         // a product type's list of material ids
        PaintFilter,            // a product type's list of paint ids
    };
    // How its texts are read and compared.
    enum class Kind {
        Id,
        Text,
        Price,
        FilterList
    };

    QString field;
    QString title;
    Role role;

    Kind kind() const;
};

// A catalogue table as the whole program reads and writes it: the table, the caption
// of its window and its columns. Statements, look-ups, files and grids all take the
// catalogue's names from here.
struct CatalogueTable
{
    using Role = CatalogueColumn::Role;

    Catalogue catalogue;
    QString table;
    QString caption;
    QList<CatalogueColumn> columns;  // the key first, the name second

    // The field that holds the role; empty when the table has no such column.
    const QString &field(Role role) const;
    // Every field in column order, and every one but the key.
    QStringList fields() const;
    QStringList dataFields() const;
    // The fields of the filter lists (product types only).
    QStringList filterFields() const;
    // The price per piece, per square metre and per running metre, in this order
    // (materials and paints only).
    QStringList priceFields() const;
    // The data field of that name, whatever its case; empty when there is none.
    QString dataField(const QString &name) const;
};

const CatalogueTable &catalogueTable(Catalogue catalogue);
