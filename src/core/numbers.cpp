/*
 * Converts between numbers and the comma-decimal texts the program stores and shows. Amounts are
 * formatted by rounding the 15-significant-digit decimal form of a value rather than the binary
 * double, then grouping the whole digits. Parsing accepts only a strict comma-decimal syntax and
 * hands a rebuilt point-decimal text to strtod. The other helpers trim control characters and
 * blanks, filter typed characters and normalise field texts before they are stored or parsed. None
 * of them keep state, so they can be called in any order.
 */
#include "numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Every code up to 32 counts as blank for trimming, which covers the control characters and the
// space.
bool isBlank(QChar c) { return c.unicode() <= 32; }

// Removes only U+0020 spaces, wherever they stand; other blanks inside the text are left as they
// are.
QString removeBlanks(QString text)
{
    text.remove(QChar(' '));
    return text;
}

// Decimal digits of |value| rounded half away from zero to `decimals` places,
// taken from its 15-significant-digit form so that 2,675 reads as written.
QString roundedDigits(double value, int decimals)
{
    char buffer[64];
    // fabs drops the sign, which amountText adds back. %.14e gives one digit before the point and
    // 14 after, 15 significant digits, so 2.675 (stored a little below) prints as
    // 2.67500000000000e+00.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // buffer: d.dddddddddddddde[+-]xx
    QString mantissa;
    int exponent = 0;
    {
        const QString text = QString::fromLatin1(buffer);
        const int e = text.indexOf(QChar('e'));
        mantissa = text.left(e);
        mantissa.remove(QChar('.'));
        exponent = text.mid(e + 1).toInt();
    }
    // Integer digits and fraction digits as one digit string with a point position.
    QString digits = mantissa;
    // Leading zeros are added for values below 1: 0.004 has exponent -3, so point is -2, three
    // zeros go in front (0004…) and point becomes 1.
    int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        digits.prepend(QString(-point + 1, QChar('0')));
        point = 1;
    }
    // Pads with zeros so the digit after the last kept place always exists.
    while (digits.size() < point + decimals + 1)
        digits.append(QChar('0'));
    // This rounds half away from zero on the 15-digit form. For 2.675 the digit after 2,67 is 5,
    // so 267 becomes 268 and the result is 2,68.
    const bool roundUp = digits.at(point + decimals) >= QChar('5');
    digits.truncate(point + decimals);
    if (roundUp) {
        // The carry runs leftward through nines. 9.999 gives 999, which becomes 000 with i below
        // 0, so a 1 is prepended and the point moves right, giving 10,00.
        int i = digits.size() - 1;
        while (i >= 0) {
            if (digits.at(i) == QChar('9')) {
                digits[i] = QChar('0');
                --i;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QChar('1'));
            ++point;
        }
    }
    QString whole = digits.left(point);
    // Zeros prepended for small values are stripped from the whole part, but one digit stays, so
    // 0.004 reads 0,00.
    while (whole.size() > 1 && whole.at(0) == QChar('0'))
        whole.remove(0, 1);
    return whole + QChar(',') + digits.mid(point);
}

}  // namespace

QString trim32(const QString &text)
{
    // Trims codes up to 32 at both ends only; an all-blank text gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

double roundHundredths(double x)
{
    // nearbyint follows the current floating-point rounding mode (ties to even by default) and
    // works on the binary quotient x/0.01, not on the decimal form that roundedDigits uses.
    return std::nearbyint(x / 0.01) * 0.01;
}

QString amountText(double value)
{
    // Grouping is counted from the right: for 1234567 a separator goes before each index whose
    // remaining length is a multiple of three, giving 1 234 567.
    const QString digits = roundedDigits(value, 2);
    const qsizetype comma = digits.indexOf(QChar(','));
    const QString whole = digits.left(comma);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(kGroupSeparator);
        grouped.append(whole.at(i));
    }
    // A negative value that rounds to zero, such as -0.004, is written 0,00 without a minus.
    const bool negative = value < 0 && digits != QStringLiteral("0,00");
    return (negative ? QStringLiteral("-") : QString()) + grouped + digits.mid(comma);
}

QString plainNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // This keeps at most 15 significant digits. The exponent form appears only where 'g' chooses
    // it, and the point becomes a comma below.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QChar('e'));
    if (e >= 0) {
        // 1e-05 is written 1E-5, as a number text elsewhere in the program reads it.
        QString exponent = text.mid(e + 1);
        const bool minus = exponent.startsWith(QChar('-'));
        exponent.remove(0, (exponent.startsWith(QChar('-')) || exponent.startsWith(QChar('+'))) ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(QChar('0')))
            exponent.remove(0, 1);
        text = text.left(e) + QStringLiteral("E") + (minus ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QChar('.'), QChar(','));
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    // Only the comma is a decimal point, so a text with a point, a group separator or inner blanks
    // fails. The accepted form is an optional sign, then digits, then an optional comma with
    // digits, with at least one digit in all (so ,5 and 5, pass). An optional exponent may follow,
    // and it must have digits.
    const QString t = trim32(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    QByteArray latin;
    auto isDigit = [&](qsizetype k) { return k < n && t.at(k) >= QChar('0') && t.at(k) <= QChar('9'); };
    if (i < n && (t.at(i) == QChar('+') || t.at(i) == QChar('-')))
        latin.append(char(t.at(i++).unicode()));
    int mantissaDigits = 0;
    while (isDigit(i)) {
        latin.append(char(t.at(i++).unicode()));
        ++mantissaDigits;
    }
    if (i < n && t.at(i) == QChar(',')) {
        latin.append('.');
        ++i;
        while (isDigit(i)) {
            latin.append(char(t.at(i++).unicode()));
            ++mantissaDigits;
        }
    }
    // A bare sign, a lone comma or an empty text has no digits and is refused.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (t.at(i) == QChar('e') || t.at(i) == QChar('E'))) {
        latin.append('e');
        ++i;
        if (i < n && (t.at(i) == QChar('+') || t.at(i) == QChar('-')))
            latin.append(char(t.at(i++).unicode()));
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            latin.append(char(t.at(i++).unicode()));
    }
    // Any character left over, such as a point or a second comma, refuses the whole text.
    if (i != n)
        return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    // Overflow such as 1E400 gives infinity and is refused rather than returned.
    if (end != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QChar Klava(QChar c)
{
    // Passes digits and codes 8 and 13 unchanged, turns both comma and point into a comma and
    // every other character into a space.
    if ((c >= QChar('0') && c <= QChar('9')) || c.unicode() == 8 || c.unicode() == 13)
        return c;
    if (c == QChar(',') || c == QChar('.'))
        return QChar(',');
    return QChar(' ');
}

QChar Klava2(QChar c)
{
    // The same filter as Klava, except that a comma or point also becomes a space.
    if ((c >= QChar('0') && c <= QChar('9')) || c.unicode() == 8 || c.unicode() == 13)
        return c;
    return QChar(' ');
}

QString MyZeroAdd(const QString &text)
{
    // Pads to two decimals by appending: 12 gives 12,00, 12, gives 12,00 and 12,5 gives 12,50. A
    // text that already has two decimals is returned unchanged.
    const qsizetype comma = text.indexOf(QChar(','));
    if (comma < 0)
        return text + QStringLiteral(",00");
    const qsizetype decimals = text.size() - comma - 1;
    if (decimals == 0)
        return text + QStringLiteral("00");
    if (decimals == 2)
        return text;
    return text + QStringLiteral("0");
}

QString remove32(const QString &text)
{
    // Strips spaces and group separators. When the text has a comma, the fraction is cut, not
    // rounded, to two digits, so 1 234,567 gives 1234,56. A text starting with the comma keeps its
    // whole fraction.
    QString c = text;
    c.remove(QChar(' '));
    c.remove(kGroupSeparator);
    if (!text.contains(QChar(',')))
        return c;
    const qsizetype comma = c.indexOf(QChar(','));
    const QString w = c.left(comma);
    if (w.isEmpty())
        return c;
    return w + QChar(',') + c.mid(comma + 1).left(2);
}

QString cleanCostField(const QString &text)
{
    // A blank field comes back as 0,00, so an empty cost is stored as a zero amount.
    const QString result = removeBlanks(trim32(text));
    return result.isEmpty() ? QStringLiteral("0,00") : result;
}

QString cleanDecimalField(const QString &text)
{
    QString result = trim32(text);
    // ,5 gives 0,5, so the text has a whole part.
    if (result.startsWith(QChar(',')))
        result.prepend(QChar('0'));
    return removeBlanks(result);
}

QString cleanWholeField(const QString &text)
{
    return removeBlanks(trim32(text));
}
