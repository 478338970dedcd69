/*
 * Reprices project lines in three passes. It gathers the rows that have a product name, together
 * with their trimmed material and paint names. It then reads each catalogue once for all those
 * names, and prices the rows in order. The two CatalogueLookup objects hold the records found and
 * any database error. Each row's cells are written into the table, the failing row's included, and
 * the run then stops.
 */
#include "recalculation.h"

#include "numbers.h"
#include "projectcolumns.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace {

// Names of a catalogue table, its name column and its three price columns, spliced into the
// lookup's SQL text.
struct Catalogue
{
    QString table;
    QString name;
    QString perPiece;
    QString perSquareMetre;
    QString perRunningMetre;
};

const Catalogue &materialsCatalogue()
{
    static const Catalogue catalogue{QStringLiteral("ttype_materials"), QStringLiteral("fmaterial_name"),
                                     QStringLiteral("fmaterial_price_n"), QStringLiteral("fmaterial_price_m2"),
                                     QStringLiteral("fmaterial_price_m")};
    return catalogue;
}

const Catalogue &paintsCatalogue()
{
    static const Catalogue catalogue{QStringLiteral("ttype_paints"), QStringLiteral("fpaint_name"),
                                     QStringLiteral("fpaint_price_n"), QStringLiteral("fpaint_price_m2"),
                                     QStringLiteral("fpaint_price_m")};
    return catalogue;
}

struct FoundRecord
{
    qint64 id = 0;
    CataloguePrices prices;
};

// The records of one catalogue for a run, read once for all its lines.
class CatalogueLookup
{
public:
    // Reads the records whose name is one of `names`; of several records with the
    // same name the one with the lowest id is taken. The names travel as one bound
    // JSON array, so that any number of them costs one scan of the catalogue.
    CatalogueLookup(const QSqlDatabase &db, const Catalogue &catalogue, const QSet<QString> &names)
    {
        // %1 is used twice, as a selected column and in the where clause; SQLite's json_each(?)
        // unpacks the bound array so that each element is one candidate name.
        const QString sql =
            QStringLiteral("select id, %1, %2, %3, %4 from %5 where %1 in (select value from json_each(?))")
                .arg(catalogue.name, catalogue.perPiece, catalogue.perSquareMetre,
                     catalogue.perRunningMetre, catalogue.table);
        QJsonArray array;
        for (const QString &name : names)
            array.append(name);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            m_error = query.lastError().text();
            return;
        }
        // A set such as {"Oak", "Pine"} is bound as the single text ["Oak","Pine"]; the set's
        // order does not matter to in.
        query.bindValue(0, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
        if (!query.exec()) {
            m_error = query.lastError().text();
            return;
        }
        while (query.next())
            keep(query);
    }

    const QString &error() const { return m_error; }

    CataloguePrices prices(const QString &name) const
    {
        // Once the read has failed, every name reports a Failed lookup rather than a missing
        // record.
        if (!m_error.isEmpty()) {
            CataloguePrices failed;
            failed.lookup = CataloguePrices::Lookup::Failed;
            return failed;
        }
        const auto found = m_records.constFind(name);
        return found == m_records.cend() ? CataloguePrices() : found->prices;
    }

private:
    void keep(const QSqlQuery &query)
    {
        const qint64 id = query.value(0).toLongLong();
        const QString name = query.value(1).toString();
        const auto known = m_records.constFind(name);
        // For one name, ids 7 then 3 keep 3, and a later 9 is ignored, so the lowest id wins
        // whatever the row order.
        if (known != m_records.cend() && known->id <= id)
            return;
        FoundRecord record;
        record.id = id;
        record.prices.lookup = CataloguePrices::Lookup::Found;
        record.prices.perPiece = query.value(2).toString();
        record.prices.perSquareMetre = query.value(3).toString();
        record.prices.perRunningMetre = query.value(4).toString();
        m_records.insert(name, record);
    }

    QHash<QString, FoundRecord> m_records;
    QString m_error;
};

struct Line
{
    int row = 0;
    QString material;
    QString paint;
};

}  // namespace

RecalculationResult recalculateProject(ProjectTable &table, const QSqlDatabase &db)
{
    namespace C = ProjectColumn;

    std::vector<Line> lines;
    QSet<QString> materialNames;
    QSet<QString> paintNames;
    // Row 0 holds the column titles. Rows with a blank product name are skipped and keep their
    // cells.
    for (int row = 1; row < table.rowCount(); ++row) {
        if (trim32(table.cell(C::ProductName, row)).isEmpty())
            continue;
        Line line{row, trim32(table.cell(C::MaterialName, row)), trim32(table.cell(C::PaintName, row))};
        // Names are trimmed before they are collected and looked up, so the trimmed text is what
        // must equal the catalogue's name.
        materialNames.insert(line.material);
        paintNames.insert(line.paint);
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        return {};

    const CatalogueLookup materials(db, materialsCatalogue(), materialNames);
    const CatalogueLookup paints(db, paintsCatalogue(), paintNames);

    RecalculationResult result;
    for (const Line &line : lines) {
        LineInput input;
        input.quantity = table.cell(C::Quantity, line.row);
        input.length = table.cell(C::Length, line.row);
        input.width = table.cell(C::Width, line.row);
        input.thickness = table.cell(C::Thickness, line.row);
        input.priceType = table.cell(C::PriceType, line.row);
        input.paintingMethod = table.cell(C::PaintingMethod, line.row);
        input.material = materials.prices(line.material);
        input.paint = paints.prices(line.paint);

        const LinePricing priced = priceLine(input, PricingRules::Recalculation);
        // The cells are written before ok is checked, which is how the failing row gets its
        // partial cells.
        priced.cells.applyTo(table, line.row);
        if (!priced.ok()) {
            result.complete = false;
            result.failedRow = line.row;
            result.failedStep = priced.failedStep;
            // Only the two lookup steps carry database text. It is empty for other steps, and also
            // when the read succeeded but the name was not found.
            if (priced.failedStep == PricingStep::MaterialLookup)
                result.databaseError = materials.error();
            else if (priced.failedStep == PricingStep::PaintLookup)
                result.databaseError = paints.error();
            return result;
        }
    }
    return result;
}
