// Catalogue files: exporting 10 000 materials to XLSX and CSV, and importing a file
// of 10 000 materials as the user waits for it: the file read, every row judged
// against the catalogue, the preview window built, shown and painted, the rows
// written in one transaction and the lists reopened. Left out: choosing the file
// and the time the user spends looking at the preview.
#include "benchfixture.h"
#include "benchmain.h"
#include "exchange/catalogueimportpreview.h"
#include "catalogues/cataloguetransfer.h"
#include "db/maindata.h"
#include "db/statementrunner.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

// The export of the benchmark catalogue, made once, in both forms.
const QString &exportedFile(const QString &suffix)
{
    static QTemporaryDir dir;
    static QHash<QString, QString> files;
    auto found = files.find(suffix);
    if (found == files.end()) {
        const QString path = dir.filePath(QStringLiteral("materials.") + suffix);
        exportCatalogue(benchfixture::catalogue().connection(), Catalogue::Materials, path);
        found = files.insert(suffix, path);
    }
    return *found;
}

// A database like the benchmark catalogue, or one with no materials, opened with
// the main window's lists as the program has them.
class Target
{
public:
    explicit Target(bool withMaterials) : m_path(m_dir.filePath(QStringLiteral("c_tamrik.db")))
    {
        if (withMaterials) {
            QFile::copy(benchfixture::catalogue().path(), m_path);
        } else {
            Database::createFile(m_path);
        }
        m_data.openAtStartUp(m_path);
    }

    MainData &data() { return m_data; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    MainData m_data;
};

// Every second price of the export raised: half the rows changed.
const QString &changedFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QList<QStringList> records = catalogueRecords(benchfixture::catalogue().connection(), Catalogue::Materials);
        for (int i = 0; i < records.size(); i += 2)
            records[i][4] = QString::number(1000 + i) + QStringLiteral(",50");
        const QString file = dir.filePath(QStringLiteral("changed.csv"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(catalogueToCsv(Catalogue::Materials, records));
        return file;
    }();
    return path;
}

void importFile(benchmark::State &state, const QString &file, bool withMaterials)
{
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Target>(withMaterials);
        state.ResumeTiming();

        MainData &data = target->data();
        const ImportPlan plan = planImport(data.db.connection(), Catalogue::Materials, readCatalogueFile(file));
        {
            CatalogueImportPreview preview(plan, file);
            preview.show();
            QApplication::processEvents();
            preview.grab();
        }
        written = applyImport(data.runner, plan);
        data.reopenOpenLists();

        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    if (written != kRows && written != kRows / 2)
        state.SkipWithError("the import did not write the rows");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ImportNewMaterials(benchmark::State &state)
{
    importFile(state, exportedFile(state.range(0) ? QStringLiteral("xlsx") : QStringLiteral("csv")), false);
}

void BM_ImportChangedPrices(benchmark::State &state)
{
    importFile(state, changedFile(), true);
}

void BM_ExportMaterials(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(state.range(0) ? QStringLiteral("m.xlsx") : QStringLiteral("m.csv"));
    for (auto _ : state)
        exportCatalogue(benchfixture::catalogue().connection(), Catalogue::Materials, path);
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// Argument 0: CSV, 1: XLSX.
BENCHMARK(BM_ExportMaterials)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNewMaterials)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportChangedPrices)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
