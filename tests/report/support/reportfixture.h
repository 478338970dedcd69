/*
 * Supplies report tests with the delivered template and with a line table of any length, whose
 * columns are the fields lineFields() names.
 */
#pragma once

#include "tabledataset.h"
#include "templatefile.h"

#include <QStringList>

// The delivered template and specifications of any length to fill it with.
namespace reportfixture {

inline ReportTemplate deliveredTemplate()
{
    // Loads the file again on every call, so each caller gets a freshly loaded template.
    return TemplateFile::load(QStringLiteral(C_TAMRIK_TEMPLATE));
}

inline const QStringList &lineFields()
{
    // Built once on first use; the order of the 14 names must match the order of the values in
    // specification()'s rows.
    static const QStringList fields = {QStringLiteral("id"),
                                       QStringLiteral("fnomenkl_product_name"),
                                       QStringLiteral("fnomenkl_product_sign"),
                                       QStringLiteral("fnomenkl_material_name"),
                                       QStringLiteral("fnomenkl_quantity"),
                                       QStringLiteral("fnomenkl_l"),
                                       QStringLiteral("fnomenkl_w"),
                                       QStringLiteral("fnomenkl_t"),
                                       QStringLiteral("fnomenkl_sum_mat"),
                                       QStringLiteral("fnomenkl_paint_name"),
                                       QStringLiteral("fnomenkl_paint_price_type"),
                                       QStringLiteral("fnomenkl_paint_sign"),
                                       QStringLiteral("fnomenkl_sum_paint"),
                                       QStringLiteral("fnomenkl_sum_all")};
    return fields;
}

// n lines; the line numbered longLine (from 1) gets a product name of many words.
inline TableDataSet specification(int n, int longLine = 0)
{
    TableDataSet set(lineFields());
    // Lines are numbered from 1. specification(30, 12) gives 30 rows: the 12th holds the long
    // sentence three times, the others "Ступень N". A longLine of 0 or above n leaves every name
    // short.
    for (int i = 1; i <= n; ++i) {
        const QString name = i == longLine
                                 ? QStringLiteral("Ступень забежная с подступенком и фигурным вырезом ").repeated(3)
                                 : QStringLiteral("Ступень %1").arg(i);
        // Every row carries the same figures, written with a decimal comma and a space between
        // thousands, so only id, name and sign differ from row to row.
        set.addRow({QString::number(i), name, QStringLiteral("С-%1").arg(i), QStringLiteral("Фанера ФК 18 мм"),
                    QStringLiteral("2"), QStringLiteral("1,2"), QStringLiteral("0,3"), QStringLiteral("0,018"),
                    QStringLiteral("1 500,00"), QStringLiteral("Лак"), QStringLiteral(" Полностью."),
                    QStringLiteral("Л-1"), QStringLiteral("500,00"), QStringLiteral("2 000,00")});
    }
    return set;
}

}  // namespace reportfixture
