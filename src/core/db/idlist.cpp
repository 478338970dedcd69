/*
 * Reads the comma-separated id lists of filter columns and builds the bound values and
 * placeholders of an IN list.
 */
#include "idlist.h"

#include "text/numbers.h"

QList<qint64> parseIdList(const QString &text)
{
    QList<qint64> ids;
    // Blank text is an empty list, not an error.
    if (trim32(text).isEmpty())
        return ids;
    const QStringList parts = text.split(QChar(','));
    for (const QString &part : parts) {
        const QString digits = trim32(part);
        // Only ASCII digits pass: "3, 7,12" gives 3, 7 and 12, while "3,,7" and "-1" throw.
        bool ok = !digits.isEmpty();
        for (QChar c : digits)
            ok = ok && c >= QChar('0') && c <= QChar('9');
        // Digits beyond qint64's range fail in toLongLong and throw as well.
        const qint64 id = ok ? digits.toLongLong(&ok) : 0;
        if (!ok)
            throw IdListError(QStringLiteral("Список фильтра должен состоять из номеров через запятую "
                                             "(например 3,7,12), а не «%1»")
                                  .arg(text)
                                  .toStdString());
        ids.append(id);
    }
    return ids;
}

bool isIdList(const QString &text)
{
    try {
        parseIdList(text);
        return true;
    } catch (const IdListError &) {
        return false;
    }
}

// A count of 3 gives "(?,?,?)"; 0 gives "()".
QString inPlaceholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("(") + marks.join(QChar(',')) + QStringLiteral(")");
}

QVariantList idValues(const QList<qint64> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (qint64 id : ids)
        values.append(id);
    return values;
}
