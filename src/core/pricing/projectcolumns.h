#pragma once

#include <QStringList>

// The 19 columns of the project table, by what they hold.
namespace ProjectColumn {
enum : int {
    ProductName = 0,
    ProductSign = 1,
    Quantity = 2,
    Length = 3,
    Width = 4,
    Thickness = 5,
    Area = 6,
    MaterialCost = 7,
    Total = 8,
    MaterialName = 9,
    MaterialSign = 10,
    PriceType = 11,
    MaterialPrice = 12,
    PaintName = 13,
    PaintSign = 14,
    PaintPrice = 15,
    PaintedArea = 16,
    PaintingMethod = 17,
    PaintingCost = 18,
};
}  // namespace ProjectColumn

// The titles of the project table's columns, shown in its title row 0.
inline const QStringList kProjectColumnTitles = {
    QStringLiteral("Изделия"),           QStringLiteral("Обозн."),
    QStringLiteral("Кол.(шт.)"),         QStringLiteral("Дл.(м)"),
    QStringLiteral("Шир.(м)"),           QStringLiteral("Тол.(м)"),
    QStringLiteral("Пл.(м2)"),           QStringLiteral("Ц.(мат.)р."),
    QStringLiteral("Ц.(окр.)р."),        QStringLiteral("Материал"),
    QStringLiteral("мат.обозн."),        QStringLiteral("мат.тип расц."),
    QStringLiteral("мат.расцен. р."),    QStringLiteral("краска"),
    QStringLiteral("краска обозн."),     QStringLiteral("кр.расценка р."),
    QStringLiteral("краска площадь м2"), QStringLiteral("Метод окр."),
    QStringLiteral("кр.стоимость р."),
};
