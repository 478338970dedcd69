/*
 * Reprices each project line that names a product, reading each catalogue only once per run. A
 * first pass gathers those rows with their trimmed material and paint names. Two CatalogueLookup
 * objects then fetch the named records in one statement each, or keep the database error. A second
 * pass prices every row by the recalculation rules and writes its cells back, stopping at the
 * first row that fails.
 */
#include "pricing/recalculation.h"

#include "db/cataloguetable.h"
#include "db/dberror.h"
#include "db/namelookup.h"
#include "pricing/projectcolumns.h"
#include "text/numbers.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace {

struct FoundRecord
{
    qint64 id = 0;
    CataloguePrices prices;
};

// The records of one catalogue for a run, read once for all its lines.
class CatalogueLookup
{
public:
    // Reads the records whose name is one of `names`, in one statement for all of
    // them; of several records with the same name the one with the lowest id is taken.
    CatalogueLookup(const QSqlDatabase &db, Catalogue catalogue, const QSet<QString> &names)
    {
        const CatalogueTable &table = catalogueTable(catalogue);
        // A failed read does not throw out of the constructor: the message is kept, and every
        // later prices() call reports Failed.
        try {
            const QList<QStringList> records =
                recordsByNames(db, table.table, table.field(CatalogueColumn::Role::Name), table.priceFields(),
                               QStringList(names.cbegin(), names.cend()));
            for (const QStringList &record : records)
                keep(record);
        } catch (const DbError &error) {
            m_error = error.message();
        }
    }

    const QString &error() const { return m_error; }

    CataloguePrices prices(const QString &name) const
    {
        if (!m_error.isEmpty()) {
            CataloguePrices failed;
            failed.lookup = CataloguePrices::Lookup::Failed;
            return failed;
        }
        // A name without a record gets default prices, Lookup NotFound with empty fields, which
        // the pricer reads as 0.
        const auto found = m_records.constFind(name);
        return found == m_records.cend() ? CataloguePrices() : found->prices;
    }

private:
    // A record as recordsByNames gives it: id, name, the three prices.
    void keep(const QStringList &record)
    {
        const qint64 id = record.at(0).toLongLong();
        const QString &name = record.at(1);
        const auto known = m_records.constFind(name);
        // The lowest id wins: after (7, "Oak"), a record (3, "Oak") replaces it, while (9, "Oak")
        // or a second 7 is skipped.
        if (known != m_records.cend() && known->id <= id)
            return;
        FoundRecord found;
        found.id = id;
        found.prices.lookup = CataloguePrices::Lookup::Found;
        found.prices.perPiece = record.at(2);
        found.prices.perSquareMetre = record.at(3);
        found.prices.perRunningMetre = record.at(4);
        m_records.insert(name, found);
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
    for (int row = 1; row < table.rowCount(); ++row) {
        if (trim32(table.cell(C::ProductName, row)).isEmpty())
            continue;
        // Names are trimmed before the look-up, so " Oak " and "Oak" share one record, and each
        // set holds a name only once for the query.
        Line line{row, trim32(table.cell(C::MaterialName, row)), trim32(table.cell(C::PaintName, row))};
        materialNames.insert(line.material);
        paintNames.insert(line.paint);
        lines.push_back(std::move(line));
    }
    // Without such lines no statement is run and a default result is returned.
    if (lines.empty())
        return {};

    const CatalogueLookup materials(db, Catalogue::Materials, materialNames);
    const CatalogueLookup paints(db, Catalogue::Paints, paintNames);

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
        // The cells are applied before the check, so on failure the cells written up to the
        // failing step stay in the table.
        priced.cells.applyTo(table, line.row);
        if (!priced.ok()) {
            result.complete = false;
            result.failedRow = line.row;
            result.failedStep = priced.failedStep;
            // Only a look-up failure carries the catalogue's error text; the other steps fail on
            // the line's own values.
            if (priced.failedStep == PricingStep::MaterialLookup)
                result.databaseError = materials.error();
            else if (priced.failedStep == PricingStep::PaintLookup)
                result.databaseError = paints.error();
            // Rows after the failing one keep their old cells.
            return result;
        }
    }
    return result;
}
