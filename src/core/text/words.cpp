/*
 * Spells a rouble amount in Russian words. amountInWords splits the whole roubles into four
 * three-digit groups, from billions down to roubles. groupInWords spells each group and adds the
 * unit word that declined picks. The kopecks follow as two digits with their own declined word.
 */
#include "text/words.h"

#include <array>
#include <cmath>

namespace {

const std::array<const char *, 10> kHundreds = {"",         "сто ",      "двести ",  "триста ",    "четыреста ",
                                                "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
const std::array<const char *, 10> kTeens = {"десять ",       "одиннадцать ", "двенадцать ",  "тринадцать ",
                                             "четырнадцать ", "пятнадцать ",  "шестнадцать ", "семнадцать ",
                                             "восемнадцать ", "девятнадцать "};
const std::array<const char *, 10> kTens = {
    "",          "", "двадцать ", "тридцать ", "сорок ", "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ",
    "девяносто "};
const std::array<const char *, 10> kUnits = {"",      "один ",  "два ",  "три ",    "четыре ",
                                             "пять ", "шесть ", "семь ", "восемь ", "девять "};

// A group of three digits and the three forms of its word (one, few, many).
struct Group
{
    long long value;
    // Thousands take the feminine одна and две.
    bool feminine;
    std::array<const char *, 3> forms;
    // This is set only for the rouble group, so 2000 still ends in рублей although its last group
    // is zero.
    bool wordWhenZero;
};

const char *declined(long long value, const std::array<const char *, 3> &forms)
{
    const long long tens = value % 100;
    const long long last = value % 10;
    // Numbers ending in 11 to 19 take the many form whatever their last digit: 11 gives тысяч, 21
    // gives тысяча, 22 gives тысячи.
    if (tens >= 10 && tens <= 19)
        return forms[2];
    if (last == 1)
        return forms[0];
    if (last >= 2 && last <= 4)
        return forms[1];
    return forms[2];
}

QString groupInWords(const Group &g)
{
    QString out;
    const long long b = g.value;
    out += QString::fromUtf8(kHundreds[b / 100]);
    const long long t = (b / 10) % 10;
    const long long u = b % 10;
    if (t == 1) {
        out += QString::fromUtf8(kTeens[b % 100 - 10]);
    } else {
        out += QString::fromUtf8(kTens[t]);
        if (g.feminine && u == 1)
            out += QStringLiteral("одна ");
        else if (g.feminine && u == 2)
            out += QStringLiteral("две ");
        else
            out += QString::fromUtf8(kUnits[u]);
    }
    if (b != 0 || g.wordWhenZero)
        out += QString::fromUtf8(declined(b, g.forms));
    return out;
}

}  // namespace

QString amountInWords(double x)
{
    if (!std::isfinite(x) || x <= 0)
        throw AmountError("Сумма прописью: сумма должна быть больше нуля");
    // Amounts up to 0,004 above the maximum still pass, and their kopecks round to 99.
    if (x > kMaxAmountInWords + 0.004)
        throw AmountError("Сумма прописью: сумма больше 999 999 999 999,99");

    const double whole = std::trunc(x);
    long long kopecks = static_cast<long long>(std::nearbyint((x - whole) * 100));
    long long a = static_cast<long long>(whole);
    if (kopecks == 100) {  // 0,995 and the like round up into the next rouble
        kopecks = 0;
        ++a;
    }
    // An amount below half a kopeck, such as 0,004, leaves nothing to write.
    if (a == 0 && kopecks == 0)
        throw AmountError("Сумма прописью: сумма меньше одной копейки");

    const std::array<Group, 4> groups = {{
        {a / 1000000000, false, {"миллиард ", "миллиарда ", "миллиардов "}, false},
        {a / 1000000 % 1000, false, {"миллион ", "миллиона ", "миллионов "}, false},
        {a / 1000 % 1000, true, {"тысяча ", "тысячи ", "тысяч "}, false},
        {a % 1000, false, {"рубль ", "рубля ", "рублей "}, true},
    }};

    QString out;
    bool started = false;
    for (const Group &g : groups) {
        // Leading zero groups are skipped, and later zero groups add nothing because their word is
        // suppressed. With no whole roubles even the rouble word is left out, so 0,50 gives 50
        // копеек.
        started = started || g.value != 0;
        if (started)
            out += groupInWords(g);
    }

    if (kopecks == 0)
        return out + QStringLiteral("00 копеек");
    out += QStringLiteral("%1 ").arg(kopecks, 2, 10, QChar('0'));
    const long long last = kopecks % 10;
    // Kopecks from 11 to 14 take копеек: 21 gives копейка, 12 gives копеек.
    if (last == 1 && kopecks != 11)
        out += QStringLiteral("копейка");
    else if (last >= 2 && last <= 4 && (kopecks < 12 || kopecks > 14))
        out += QStringLiteral("копейки");
    else
        out += QStringLiteral("копеек");
    return out;
}
