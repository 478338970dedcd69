#pragma once

#include <QChar>
#include <QString>
#include <optional>

// Number text: every price, cost, quantity and dimension is kept as text with a
// decimal comma. These functions write, read and repair such texts; none of
// them depends on the machine's locale.

inline constexpr QChar kGroupSeparator = QChar(0x00A0);

// Removes leading and trailing characters of codes 0 to 32 (a no-break space stays).
QString trim32(const QString &text);

// Rounds to hundredths: x / 0,01 to the nearest whole number, halves to even, times 0,01.
double roundHundredths(double x);

// "1 500,00" with U+00A0 between groups, two decimals rounded half away from zero.
QString amountText(double value);

// Shortest text giving back the value with up to 15 significant digits: "0,5", "12".
QString plainNumberText(double value);

// Plain currency text: the value rounded to four decimals (halves to even), in the
// shortest form with a decimal comma and no grouping: "1164", "798,5", "0". Empty
// for a value that has no such form (not finite, or beyond ±922 337 203 685 477).
QString currencyText(double value);

// Reads a number text: blanks around it ignored, optional sign, digits, an optional
// decimal comma with digits, an optional exponent. A point, a group separator, a
// comma without digits on both sides (",5", "5,") or an empty text fail.
std::optional<double> parseNumber(const QString &text);

// Key filters of the number fields: what a typed character becomes in a decimal field and in a
// whole-number field.
QChar filterDecimalKey(QChar c);
QChar filterWholeKey(QChar c);

// Gives a money text two decimals: "7" -> "7,00", "7,5" -> "7,50", "5," -> "5,00".
QString completeCost(const QString &text);

// Drops blanks and group separators and cuts decimals beyond two: "1 500,009" -> "1500,00".
QString cleanNumberText(const QString &text);

// Leave-field cleanings.
QString cleanCostField(const QString &text);     // order cost fields: empty becomes "0,00"
QString cleanDecimalField(const QString &text);  // ",5" becomes "0,5"
QString cleanWholeField(const QString &text);
