#pragma once

#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "pricing/pricing.h"
#include "pricing/projectcolumns.h"
#include "pricing/projecttable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>

// What the recalculation benchmarks share: a catalogue database in a temporary
// file and a project filled with lines that use it.
namespace benchfixture {

inline QString materialName(int i)
{
    return QStringLiteral("Фанера ФК %1 мм сорт %2/%3").arg(4 + i % 40).arg(i % 4 + 1).arg(i);
}

inline QString paintName(int i)
{
    return QStringLiteral("Эмаль алкидная RAL %1 оттенок %2").arg(1000 + i % 9000).arg(i);
}

// A price text as the catalogues hold them: whole, with decimals, with a group separator, or empty.
inline QString priceText(int i)
{
    switch (i % 5) {
    case 0:
        return QString::number(100 + i % 900);
    case 1:
        return QStringLiteral("%1,%2").arg(50 + i % 500).arg(i % 100, 2, 10, QChar('0'));
    case 2:
        return QStringLiteral("1\u00a0%1,50").arg(i % 1000, 3, 10, QChar('0'));
    case 3:
        return QString();
    default:
        return QStringLiteral(" %1 ").arg(20 + i % 80);
    }
}

// Whether a catalogue file keeps the indexes the program adds to a file it opens
// for writing, or goes without them as a file of an older program does.
enum class Indexes {
    Kept,
    Dropped
};

// A database file with the schema and `materials` materials and `paints` paints.
class CatalogueFile
{
public:
    CatalogueFile(int materials, int paints, Indexes indexes = Indexes::Kept)
        : m_materials(materials), m_paints(paints), m_path(m_dir.filePath(QStringLiteral("c_tamrik.db")))
    {
        Database::createFile(m_path);
        m_db.open(m_path);
        QSqlDatabase db = m_db.connection();
        db.transaction();
        QSqlQuery query(db);
        prepare(query, QStringLiteral("insert into ttype_materials (fmaterial_name, fmaterial_sign, fmaterial_price_n, "
                                      "fmaterial_price_m2, fmaterial_price_m) values (?, ?, ?, ?, ?)"));
        for (int i = 0; i < materials; ++i)
            insert(query,
                   {materialName(i), QStringLiteral("М-%1").arg(i), priceText(i), priceText(i + 1), priceText(i + 2)});
        prepare(query, QStringLiteral("insert into ttype_paints (fpaint_name, fpaint_sign, fpaint_price_n, "
                                      "fpaint_price_m2, fpaint_price_m) values (?, ?, ?, ?, ?)"));
        for (int i = 0; i < paints; ++i)
            insert(query,
                   {paintName(i), QStringLiteral("К-%1").arg(i), priceText(i + 3), priceText(i + 4), priceText(i + 5)});
        if (indexes == Indexes::Dropped) {
            for (const schema::Index &index : schema::indexes()) {
                prepare(query, QStringLiteral("drop index ") + index.name);
                insert(query, {});
            }
        }
        db.commit();
    }

    QSqlDatabase connection() const { return m_db.connection(); }
    QString path() const { return m_path; }
    int materials() const { return m_materials; }
    int paints() const { return m_paints; }

private:
    static void prepare(QSqlQuery &query, const QString &sql)
    {
        if (!query.prepare(sql))
            throw DbError(query.lastError().text());
    }

    static void insert(QSqlQuery &query, const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (!query.exec())
            throw DbError(query.lastError().text());
    }

    int m_materials;
    int m_paints;
    QTemporaryDir m_dir;
    QString m_path;
    Database m_db;
};

// A database file with the schema and `orders` orders, each with texts of the
// lengths a workshop's orders have.
class OrdersFile
{
public:
    explicit OrdersFile(int orders) : m_orders(orders), m_path(m_dir.filePath(QStringLiteral("c_tamrik.db")))
    {
        Database::createFile(m_path);
        Database database;
        database.open(m_path);
        QSqlDatabase db = database.connection();
        db.transaction();
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral(
                "insert into torder (forder_FIO, forder_price0, forder_price, forder_sign, forder_comment, "
                "forder_create, forder_phone, forder_addresse, forder_podbor_paint, forder_design, forder_fitting, "
                "forder_delivery, forder_date, forder_manager, forder_price1) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            throw DbError(query.lastError().text());
        for (int i = 0; i < orders; ++i) {
            const QString day = QStringLiteral("%1").arg(1 + i % 28, 2, 10, QChar('0'));
            const QVariantList values = {QStringLiteral("Заказчик %1 Сергей Петрович").arg(i),
                                         QStringLiteral("%1\u00a0928,80").arg(1 + i % 90),
                                         QStringLiteral("%1\u00a0342,20").arg(1 + i % 90),
                                         QStringLiteral("№ %1 от %2.12.2026").arg(i).arg(day),
                                         QStringLiteral("Монтаж в январе"),
                                         QStringLiteral("2026_12_%1_10_15").arg(day),
                                         QStringLiteral("+7 912 345-67-89"),
                                         QStringLiteral("г. Екатеринбург, ул. Лесная, д. %1").arg(i % 200),
                                         QStringLiteral("0,00"),
                                         QStringLiteral("1500,00"),
                                         QStringLiteral("350,00"),
                                         QStringLiteral("1200,00"),
                                         QStringLiteral("%1.12.2026").arg(day),
                                         QStringLiteral("Ольга, +7 922 111-22-33"),
                                         QStringLiteral("413,40")};
            for (qsizetype v = 0; v < values.size(); ++v)
                query.bindValue(int(v), values.at(v));
            if (!query.exec())
                throw DbError(query.lastError().text());
        }
        db.commit();
    }

    QString path() const { return m_path; }
    // The folder that holds the file, ending with a separator, as the program's folder.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    int orders() const { return m_orders; }

private:
    int m_orders;
    QTemporaryDir m_dir;
    QString m_path;
};

// The process's resident memory, in megabytes.
inline double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap the process holds in live allocations, in megabytes: unlike the
// resident size it falls again when memory is freed.
inline double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The catalogue of the benchmarks: 10 000 materials and 10 000 paints, made once.
inline const CatalogueFile &catalogue()
{
    static const CatalogueFile file(10000, 10000);
    return file;
}

// Fills every row of the table after the title row with a project line: each
// price type and painting method in turn, materials and paints spread over the
// catalogue; result cells empty.
inline void fillProject(ProjectTable &table, const CatalogueFile &catalogue)
{
    namespace C = ProjectColumn;
    for (int row = 1; row < table.rowCount(); ++row) {
        const int i = row - 1;
        table.setCell(C::ProductName, row, QStringLiteral("Ступень %1").arg(row));
        table.setCell(C::ProductSign, row, QStringLiteral("СТ-%1").arg(row));
        table.setCell(C::Quantity, row, QString::number(1 + i % 12));
        table.setCell(C::Length, row, QStringLiteral("1,%1").arg(i % 10));
        table.setCell(C::Width, row, QStringLiteral("0,%1").arg(25 + i % 50));
        table.setCell(C::Thickness, row, QStringLiteral("0,0%1").arg(18 + i % 30));
        table.setCell(C::MaterialName, row, materialName(int((qint64(i) * 7919) % catalogue.materials())));
        table.setCell(C::MaterialSign, row, QString());
        table.setCell(C::PriceType, row, kPriceTypes.at(i % kPriceTypes.size()));
        table.setCell(C::PaintName, row, paintName(int((qint64(i) * 104729) % catalogue.paints())));
        table.setCell(C::PaintSign, row, QString());
        table.setCell(C::PaintingMethod, row, kPaintingMethods.at(i % kPaintingMethods.size()));
        for (int column :
             {C::Area, C::MaterialCost, C::Total, C::MaterialPrice, C::PaintPrice, C::PaintedArea, C::PaintingCost})
            table.setCell(column, row, QString());
    }
}

}  // namespace benchfixture
