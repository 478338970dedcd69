#include "pricing/recalculation.h"

#include "db/names.h"
#include "db/statements.h"
#include "text/numbers.h"
#include "db/dberror.h"
#include "pricing/projectcolumns.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace {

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
    static const Catalogue catalogue{schema::ttype_materials, schema::fmaterial_name, schema::fmaterial_price_n,
                                     schema::fmaterial_price_m2, schema::fmaterial_price_m};
    return catalogue;
}

const Catalogue &paintsCatalogue()
{
    static const Catalogue catalogue{schema::ttype_paints, schema::fpaint_name, schema::fpaint_price_n,
                                     schema::fpaint_price_m2, schema::fpaint_price_m};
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
        const QString sql = statements::selectByNames(
            catalogue.table, catalogue.name, {catalogue.perPiece, catalogue.perSquareMetre, catalogue.perRunningMetre});
        QJsonArray array;
        for (const QString &name : names)
            array.append(name);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            m_error = query.lastError().text();
            return;
        }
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
    for (int row = 1; row < table.rowCount(); ++row) {
        if (trim32(table.cell(C::ProductName, row)).isEmpty())
            continue;
        Line line{row, trim32(table.cell(C::MaterialName, row)), trim32(table.cell(C::PaintName, row))};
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
        priced.cells.applyTo(table, line.row);
        if (!priced.ok()) {
            result.complete = false;
            result.failedRow = line.row;
            result.failedStep = priced.failedStep;
            if (priced.failedStep == PricingStep::MaterialLookup)
                result.databaseError = materials.error();
            else if (priced.failedStep == PricingStep::PaintLookup)
                result.databaseError = paints.error();
            return result;
        }
    }
    return result;
}

namespace {

// A row of cells seen as a project table with one line, so that the pricer's
// cells are written into it as into any other table.
class RowTable : public ProjectTable
{
public:
    explicit RowTable(QStringList &cells) : m_cells(cells) {}
    int rowCount() const override { return 2; }
    QString cell(int column, int row) const override { return row == 1 ? m_cells.value(column) : QString(); }
    void setCell(int column, int row, const QString &text) override
    {
        if (row == 1 && column >= 0 && column < m_cells.size())
            m_cells[column] = text;
    }

private:
    QStringList &m_cells;
};

// Kept prices of at most this many names; past it the store starts again, so
// that input naming ever new materials cannot grow it without end.
constexpr qsizetype kKeptNames = 4096;

QStringList priceFields(const Catalogue &catalogue)
{
    return {catalogue.perPiece, catalogue.perSquareMetre, catalogue.perRunningMetre};
}

}  // namespace

RowPricer::Lookup::Lookup(const QSqlDatabase &db, const QString &table, const QString &nameField,
                          const QStringList &fields)
    : m_query(db)
{
    // Of several records with one name the one with the lowest id is taken, as a
    // whole-table run takes it.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(statements::selectFirstByName(table, nameField, fields)))
        throw DbError(m_query.lastError().text());
}

CataloguePrices RowPricer::Lookup::prices(const QString &name)
{
    const auto known = m_known.constFind(name);
    if (known != m_known.cend())
        return *known;
    m_query.bindValue(0, name);
    if (!m_query.exec())
        throw DbError(m_query.lastError().text());
    CataloguePrices prices;
    if (m_query.next()) {
        prices.lookup = CataloguePrices::Lookup::Found;
        prices.perPiece = m_query.value(0).toString();
        prices.perSquareMetre = m_query.value(1).toString();
        prices.perRunningMetre = m_query.value(2).toString();
    } else if (m_query.lastError().isValid()) {
        throw DbError(m_query.lastError().text());
    }
    m_query.finish();
    if (m_known.size() >= kKeptNames)
        m_known.clear();
    m_known.insert(name, prices);
    return prices;
}

RowPricer::RowPricer(const QSqlDatabase &db)
    : m_materials(db, materialsCatalogue().table, materialsCatalogue().name, priceFields(materialsCatalogue())),
      m_paints(db, paintsCatalogue().table, paintsCatalogue().name, priceFields(paintsCatalogue()))
{}

LinePricing RowPricer::price(QStringList &cells)
{
    namespace C = ProjectColumn;
    RowTable table(cells);
    if (trim32(table.cell(C::ProductName, 1)).isEmpty())
        return {};
    LineInput input;
    input.quantity = table.cell(C::Quantity, 1);
    input.length = table.cell(C::Length, 1);
    input.width = table.cell(C::Width, 1);
    input.thickness = table.cell(C::Thickness, 1);
    input.priceType = table.cell(C::PriceType, 1);
    input.paintingMethod = table.cell(C::PaintingMethod, 1);
    input.material = m_materials.prices(trim32(table.cell(C::MaterialName, 1)));
    input.paint = m_paints.prices(trim32(table.cell(C::PaintName, 1)));
    const LinePricing priced = priceLine(input, PricingRules::Recalculation);
    priced.cells.applyTo(table, 1);
    return priced;
}
