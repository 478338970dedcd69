/*
 * Converts between doubles and number texts with a decimal comma. Amounts go through
 * roundedDigits, plain numbers through QString::number, and currency through whole
 * ten-thousandths. Input is checked by hand and rewritten with a point before strtod. The rest
 * repair what a field holds as typed.
 */
#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

QString removeBlanks(QString text)
{
    text.remove(QChar(' '));
    return text;
}

// Decimal digits of |value| rounded half away from zero to `decimals` places,
// taken from its 15-significant-digit form so that 2,675 reads as written:
// the whole digits, a comma and the decimals, e.g. "1234,57".
std::string roundedDigits(double value, int decimals)
{
    char buffer[64];
    // The same text as printf's "%.14e", written several times faster.
    *std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 14).ptr = '\0';
    // buffer: d.dddddddddddddde[+-]xx
    const char *e = std::strchr(buffer, 'e');
    const int exponent = std::atoi(e + 1);
    int point = exponent + 1;  // digits before the decimal point
    std::string digits;
    // A value below 1 gets leading zeros so that a whole digit exists. For example, 0,004 has
    // exponent −3 and point −2, so three zeros go in front and point becomes 1.
    if (point <= 0) {
        digits.assign(size_t(-point + 1), '0');
        point = 1;
    }
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, size_t(e - (buffer + 2)));
    if (digits.size() < size_t(point + decimals + 1))
        digits.append(size_t(point + decimals + 1) - digits.size(), '0');
    // The digit just past the kept decimals decides. For example, 1234,565 keeps 123456, which
    // rounds up to 123457 and is written 1234,57.
    const bool roundUp = digits[size_t(point + decimals)] >= '5';
    digits.resize(size_t(point + decimals));
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    size_t start = 0;
    while (start + 1 < size_t(point) && digits[start] == '0')
        ++start;
    return digits.substr(start, size_t(point) - start) + ',' + digits.substr(size_t(point));
}

}  // namespace

QString trim32(const QString &text)
{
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
    // nearbyint follows the current floating-point rounding mode, which by default rounds to
    // nearest with halves to even.
    return std::nearbyint(x / 0.01) * 0.01;
}

QString amountText(double value)
{
    if (!std::isfinite(value))
        return {};
    const std::string digits = roundedDigits(value, 2);
    const size_t whole = digits.find(',');
    QString text;
    text.reserve(qsizetype(digits.size() + whole / 3 + 1));
    // A negative value that rounds to zero is written without a sign, so −0,004 gives 0,00.
    if (value < 0 && digits != "0,00")
        text.append(QChar('-'));
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each whole digit whose distance to the comma is a multiple of
        // three. For 1234567,00 that is before indexes 1 and 4, giving 1 234 567,00.
        if (i > 0 && i < whole && (whole - i) % 3 == 0)
            text.append(kGroupSeparator);
        text.append(QChar(digits[i]));
    }
    return text;
}

QString plainNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QChar('e'));
    if (e >= 0) {
        // 1e-05 is written 1E-5, as a number text elsewhere in the program reads it.
        QString exponent = text.mid(e + 1);
        const bool minus = exponent.startsWith(QChar('-'));
        // The exponent's sign and leading zeros are dropped, so 1.5e+20 becomes 1,5E20.
        exponent.remove(0, (exponent.startsWith(QChar('-')) || exponent.startsWith(QChar('+'))) ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(QChar('0')))
            exponent.remove(0, 1);
        text = text.left(e) + QStringLiteral("E") + (minus ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QChar('.'), QChar(','));
    return text;
}

QString currencyText(double value)
{
    // Whole ten-thousandths, as a fixed-point currency value holds them.
    const double scaled = std::nearbyint(value * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2233720368547758e18 - 1024)
        return {};
    const long long units = std::llrint(scaled);
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    QString text = units < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 10000ULL);
    unsigned long long fraction = magnitude % 10000ULL;
    if (fraction != 0) {
        int digits = 4;
        // Trailing zeros of the fraction are cut. For example, 798,5000 leaves 5 with one digit,
        // and 0,0500 leaves 5 with two digits, which is padded to 05.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += QChar(',') + QStringLiteral("%1").arg(fraction, digits, 10, QChar('0'));
    }
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    const QString t = trim32(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    QByteArray latin;
    auto isDigit = [&](qsizetype k) { return k < n && t.at(k) >= QChar('0') && t.at(k) <= QChar('9'); };
    // Only digits, signs, the comma and an e or E reach latin, with the comma turned into a point,
    // so strtod gets a plain C number text.
    if (i < n && (t.at(i) == QChar('+') || t.at(i) == QChar('-')))
        latin.append(char(t.at(i++).unicode()));
    // Digits, then optionally the decimal mark with digits on both sides of it.
    if (!isDigit(i))
        return std::nullopt;
    while (isDigit(i))
        latin.append(char(t.at(i++).unicode()));
    if (i < n && t.at(i) == QChar(',')) {
        latin.append('.');
        ++i;
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            latin.append(char(t.at(i++).unicode()));
    }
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
    // Anything left after the number fails the whole text, such as a point, an inner space or a
    // letter.
    if (i != n)
        return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    // An exponent too large, such as 1e999, gives infinity and fails here.
    if (end != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QChar filterDecimalKey(QChar c)
{
    // Digits, backspace (8) and carriage return (13) pass unchanged; a point becomes the decimal
    // comma and any other key a space.
    if ((c >= QChar('0') && c <= QChar('9')) || c.unicode() == 8 || c.unicode() == 13)
        return c;
    if (c == QChar(',') || c == QChar('.'))
        return QChar(',');
    return QChar(' ');
}

QChar filterWholeKey(QChar c)
{
    if ((c >= QChar('0') && c <= QChar('9')) || c.unicode() == 8 || c.unicode() == 13)
        return c;
    return QChar(' ');
}

QString completeCost(const QString &text)
{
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

QString cleanNumberText(const QString &text)
{
    QString c = text;
    c.remove(QChar(' '));
    c.remove(kGroupSeparator);
    // The comma test uses the original text; without a comma, the text stripped of blanks is
    // returned whole. A text that starts with a comma is also returned uncut.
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
    const QString result = removeBlanks(trim32(text));
    return result.isEmpty() ? QStringLiteral("0,00") : result;
}

QString cleanDecimalField(const QString &text)
{
    QString result = trim32(text);
    if (result.startsWith(QChar(',')))
        result.prepend(QChar('0'));
    return removeBlanks(result);
}

QString cleanWholeField(const QString &text)
{
    return removeBlanks(trim32(text));
}
