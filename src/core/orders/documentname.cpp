#include "orders/documentname.h"

#include <QStringList>

namespace {

constexpr qsizetype kMaxLength = 120;

bool forbidden(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c);
}

}  // namespace

QString orderDocumentName(const QString &sign, const QString &customer)
{
    QString name = QStringLiteral("Заказ");
    for (const QString &part : {sign, customer}) {
        if (!part.trimmed().isEmpty())
            name += QLatin1Char(' ') + part;
    }
    name = name.simplified();
    for (QChar &c : name) {
        if (forbidden(c))
            c = QLatin1Char('_');
    }
    if (name.size() > kMaxLength) {
        name.truncate(kMaxLength);
        // Never half of a character written as two.
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    // Names ending in a dot or a blank are not kept as written by every system.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}
