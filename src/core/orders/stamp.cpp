/*
 * Writes an order's creation time as a stamp and as a date, and checks a typed record time against
 * a stored stamp.
 */
#include "orders/stamp.h"

#include "text/numbers.h"

QString recordStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
}

QString recordDate(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy"));
}

QString stampAnswer(const QString &typed, StampSeparators separators)
{
    static const QString standard = QStringLiteral("/. :-\\=");
    QString answer = typed;
    for (QChar &c : answer) {
        // A blank counts as a separator too: "2021.04.25 14:07" becomes "2021_04_25_14_07".
        if (standard.contains(c) || (separators == StampSeparators::CommaToo && c == QLatin1Char(',')))
            c = QLatin1Char('_');
    }
    return answer;
}

bool stampMatches(const QString &typed, const QString &storedStamp, StampSeparators separators)
{
    return stampAnswer(typed, separators) == trim32(storedStamp);
}
