#include "pricing/plywood.h"

#include "text/numbers.h"

namespace {

// The number standing before the first `unit`: the name up to the unit, trimmed,
// from its first blank on, trimmed again.
QString numberBefore(const QString &name, const QString &unit)
{
    const QString head = trim32(name.left(name.indexOf(unit)));
    const qsizetype blank = head.indexOf(QChar(' '));
    return trim32(blank < 0 ? head : head.mid(blank + 1));
}

}  // namespace

std::optional<QString> plywoodThickness(const QString &materialName)
{
    static const QString plywood = QStringLiteral("Фанера");
    static const QString millimetres = QStringLiteral("мм");
    static const QString latinMillimetres = QStringLiteral("mm");
    if (!materialName.contains(plywood))
        return std::nullopt;
    std::optional<QString> thickness;
    if (materialName.contains(millimetres))
        thickness = QStringLiteral("0,0") + numberBefore(materialName, millimetres);
    if (materialName.contains(latinMillimetres))
        thickness = QStringLiteral("0,0") + numberBefore(materialName, latinMillimetres);
    return thickness;
}
