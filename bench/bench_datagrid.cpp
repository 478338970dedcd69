// A catalogue grid over 10 000 materials: a click on a column title (the list
// re-read in that order and the grid repainted), a type-ahead search of several
// characters typed into the grid with the grid repainted after every key, and
// the column widths fitted to 10 000 and 100 000 materials.
#include "benchmain.h"
#include "db/database.h"
#include "db/list.h"
#include "db/names.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QStringList kKinds = {QStringLiteral("Фанера"),  QStringLiteral("Щит сосна"), QStringLiteral("Щит бук"),
                            QStringLiteral("Щит дуб"), QStringLiteral("Поручень"),  QStringLiteral("Балясина"),
                            QStringLiteral("Столб")};

class Catalogue
{
public:
    explicit Catalogue(int materials)
    {
        const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(path);
        m_db.open(path);
        StatementRunner exe(m_db.connection());
        TransactionGuard guard(m_db.connection());
        const QString insert = QStringLiteral(
            "insert into ttype_materials (fmaterial_name, fmaterial_sign, fmaterial_price_m2, fmaterial_price_m, "
            "fmaterial_comment, fmaterial_price_n, fmaterial_thick) values (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < materials; ++i) {
            exe.exec(insert,
                     {QStringLiteral("%1 %2 мм арт. %3").arg(kKinds.at(i % kKinds.size())).arg(10 + i % 40).arg(i),
                      QStringLiteral("ФК-%1").arg(i % 500), QStringLiteral("%1,50").arg(100 + i % 9000),
                      QStringLiteral("%1").arg(i % 2000), QStringLiteral("Сорт %1/%2").arg(i % 4).arg(i % 3), QString(),
                      QString()});
        }
        guard.commit();
        list = std::make_unique<List>(m_db, QStringLiteral("ZQ_type_materials"),
                                      QStringLiteral("select * from ttype_materials order by fmaterial_name"));
        list->open();
        grid.setColumns({{schema::fmaterial_name, QStringLiteral("Наименование"), 472},
                         {schema::fmaterial_sign, QStringLiteral("Обозн."), 84},
                         {schema::fmaterial_price_m2, QStringLiteral("Расцен.кв.м"), 113},
                         {schema::fmaterial_price_m, QStringLiteral("Расцен.пог.м"), 64},
                         {schema::fmaterial_price_n, QStringLiteral("Расцен.шт."), 64},
                         {schema::fmaterial_comment, QStringLiteral("Примечания"), 64}});
        grid.setList(list.get());
        grid.setBehaviour({&search, &search, DataGrid::SearchColumn::Remembered, DataGrid::AfterEsc::SearchEmpty, {}});
        grid.setFrozenColumns(2);
        grid.resize(900, 500);
        grid.show();
        QApplication::processEvents();
    }

    // A left click on the title of a field's column.
    void clickTitle(const QString &field)
    {
        QHeaderView *header = grid.horizontalHeader();
        const int logical = list->fieldIndex(field);
        const QPointF point(header->sectionViewportPosition(logical) + 4, header->height() / 2);
        const QPointF global = header->viewport()->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &release);
    }

    // Types the text key by key; the grid is repainted after every key, as the
    // user sees it.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&grid, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&grid, &release);
            grid.repaint();
        }
    }

    SearchFamily search;
    std::unique_ptr<List> list;
    DataGrid grid;

private:
    QTemporaryDir m_dir;
    Database m_db;
};

// The grids live in main, so that they end before the application does.
std::map<int, std::unique_ptr<Catalogue>> *g_catalogues = nullptr;

Catalogue &catalogue(int materials = 10000)
{
    auto &instance = (*g_catalogues)[materials];
    if (!instance)
        instance = std::make_unique<Catalogue>(materials);
    return *instance;
}

void BM_TitleClickSort(benchmark::State &state)
{
    Catalogue &c = catalogue();
    const QStringList fields = {schema::fmaterial_price_m2, schema::fmaterial_name};
    int next = 0;
    for (auto _ : state) {
        c.clickTitle(fields.at(next));
        next = 1 - next;
        QApplication::processEvents();
    }
    state.counters["records"] = c.list->recordCount();
}
BENCHMARK(BM_TitleClickSort)->Unit(benchmark::kMillisecond);

// Esc, then a name from near the end of the order typed letter by letter: every
// letter walks the list from its top, and the grid is repainted after it.
void BM_TypeAheadSearch(benchmark::State &state)
{
    Catalogue &c = catalogue();
    c.clickTitle(schema::fmaterial_name);
    QApplication::processEvents();
    const QString typed = QStringLiteral("Щит сосна 49 мм арт. 9");
    for (auto _ : state)
        c.type(QString(QChar(27)) + typed);
    if (!c.list->text(schema::fmaterial_name).startsWith(typed))
        state.SkipWithError("the search did not find the material");
    const double keys = double(typed.size() + 1);
    state.counters["keys"] = keys;
    state.counters["per_key"] =
        benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["records"] = c.list->recordCount();
}
BENCHMARK(BM_TypeAheadSearch)->Unit(benchmark::kMillisecond);

// The column widths fitted to the values of every material, as "Открыть подбор"
// and the catalogue windows do; the grid is repainted with its new widths.
void BM_FitColumns(benchmark::State &state)
{
    Catalogue &c = catalogue(int(state.range(0)));
    for (auto _ : state) {
        DbGridEhOpti(&c.grid, c.list.get());
        c.grid.repaint();
    }
    state.counters["records"] = c.list->recordCount();
    state.counters["sign_width"] = c.grid.widthAt(1);
}
BENCHMARK(BM_FitColumns)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    std::map<int, std::unique_ptr<Catalogue>> catalogues;
    g_catalogues = &catalogues;
    return runBenchmarks(argc, argv, {}, [&] { catalogues.clear(); });
}
