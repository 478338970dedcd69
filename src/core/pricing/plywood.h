#pragma once

#include <QString>
#include <optional>

// The thickness text a plywood material's name gives: a name with "Фанера" and a
// millimetre unit ("мм", or the Latin "mm", which wins when both are present)
// gives "0,0" followed by the number before the unit, so Фанера 18 мм gives 0,018.
// The rule assumes two digits. Any other name gives nothing: the thickness stays.
std::optional<QString> plywoodThickness(const QString &materialName);
