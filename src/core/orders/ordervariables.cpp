/*
 * Answers the named variables of an order document from the order's stored columns and its
 * specification lines' total texts. Plain variables are looked up in a fixed table that maps each
 * name to a column and to what an empty column shows. The totals are computed from parsed column
 * texts and line totals. Column values come only through the orderField callback and are read
 * afresh each time a variable is asked for.
 */
#include "orders/ordervariables.h"

#include "db/names.h"
#include "text/numbers.h"
#include "text/words.h"

#include <QHash>

namespace {

// What a plain variable shows when its column is empty: a single space, or the amount 0,00
// followed by a space.
enum class Empty {
    Blank,
    ZeroAmount
};

struct Plain
{
    // Points at a schema column name rather than holding a copy.
    const QString *column;
    Empty empty;
};

const QHash<QString, Plain> &plainVariables()
{
    // Built once on first use. Its eleven keys must also appear in names(), which lists them
    // together with the four totals.
    static const QHash<QString, Plain> table = {
        {QStringLiteral("num_order"), {&schema::forder_sign, Empty::Blank}},
        {QStringLiteral("podbor"), {&schema::forder_podbor_paint, Empty::ZeroAmount}},
        {QStringLiteral("project"), {&schema::forder_design, Empty::ZeroAmount}},
        {QStringLiteral("fitting"), {&schema::forder_fitting, Empty::ZeroAmount}},
        {QStringLiteral("deliv"), {&schema::forder_delivery, Empty::ZeroAmount}},
        {QStringLiteral("manager"), {&schema::forder_manager, Empty::Blank}},
        {QStringLiteral("addresse"), {&schema::forder_addresse, Empty::Blank}},
        {QStringLiteral("phone"), {&schema::forder_phone, Empty::Blank}},
        {QStringLiteral("fio"), {&schema::forder_FIO, Empty::Blank}},
        {QStringLiteral("date_order"), {&schema::forder_date, Empty::Blank}},
        {QStringLiteral("comment"), {&schema::forder_comment, Empty::Blank}},
    };
    return table;
}

// The four costs, in the order the totals add them after the lines.
const QString *const kCosts[] = {&schema::forder_podbor_paint, &schema::forder_design, &schema::forder_fitting,
                                 &schema::forder_delivery};

}  // namespace

OrderVariables::OrderVariables(std::function<QString(const QString &)> orderField, QStringList lineTotals)
    : m_field(std::move(orderField)), m_lineTotals(std::move(lineTotals))
{}

const QStringList &OrderVariables::names()
{
    // Eleven plain names are followed by the four totals. value() answers the totals by separate
    // code, so a name added to one list must be added to the other.
    static const QStringList list = {
        QStringLiteral("num_order"),      QStringLiteral("podbor"),    QStringLiteral("project"),
        QStringLiteral("fitting"),        QStringLiteral("deliv"),     QStringLiteral("manager"),
        QStringLiteral("addresse"),       QStringLiteral("phone"),     QStringLiteral("fio"),
        QStringLiteral("date_order"),     QStringLiteral("comment"),   QStringLiteral("itogo_all"),
        QStringLiteral("itogo_all_prop"), QStringLiteral("itogo_mat"), QStringLiteral("itogo_paint"),
    };
    return list;
}

std::optional<QString> OrderVariables::value(const QString &name) const
{
    const auto plain = plainVariables().constFind(name);
    if (plain != plainVariables().constEnd()) {
        // A nonempty column is returned exactly as stored, untrimmed; an empty one gives the
        // placeholder of its kind.
        const QString text = m_field(*plain->column);
        if (!text.isEmpty())
            return text;
        return plain->empty == Empty::Blank ? QStringLiteral(" ") : QStringLiteral("0,00 ");
    }
    if (name == QStringLiteral("itogo_all"))
        return itogoAll();
    if (name == QStringLiteral("itogo_all_prop"))
        return itogoAllProp();
    // itogo_mat and itogo_paint return their columns as stored, empty or not, without parsing.
    if (name == QStringLiteral("itogo_mat"))
        return m_field(schema::forder_price0);
    if (name == QStringLiteral("itogo_paint"))
        return m_field(schema::forder_price);
    return std::nullopt;
}

double OrderVariables::number(const QString &variable, const QString &column, bool trimmed) const
{
    const QString stored = m_field(column);
    // The text is trimmed only when asked. A text that parseNumber refuses raises VariableError
    // naming the variable, the column and the stored text.
    const std::optional<double> v = parseNumber(cleanNumberText(trimmed ? trim32(stored) : stored));
    if (!v)
        throw VariableError(QStringLiteral("%1: в поле %2 заказа не число: \"%3\"").arg(variable, column, stored));
    return *v;
}

QString OrderVariables::itogoAll() const
{
    // Sums the stored forder_price with the four costs, all untrimmed. amountText does the
    // rounding, so the sum is not rounded here.
    double sum = number(QStringLiteral("itogo_all"), schema::forder_price, false);
    for (const QString *column :
         {&schema::forder_design, &schema::forder_fitting, &schema::forder_delivery, &schema::forder_podbor_paint})
        sum += number(QStringLiteral("itogo_all"), *column, false);
    return amountText(sum);
}

QString OrderVariables::itogoAllProp() const
{
    const QString variable = QStringLiteral("itogo_all_prop");
    double sum = 0;
    for (qsizetype i = 0; i < m_lineTotals.size(); ++i) {
        // Blank line totals are skipped rather than treated as errors. Any other total must parse,
        // and the error gives its one-based line number.
        const QString line = trim32(m_lineTotals.at(i));
        if (line.isEmpty())
            continue;
        const std::optional<double> v = parseNumber(cleanNumberText(line));
        if (!v)
            throw VariableError(QStringLiteral("%1: в строке %2 спецификации стоимость не число: \"%3\"")
                                    .arg(variable)
                                    .arg(i + 1)
                                    .arg(m_lineTotals.at(i)));
        sum += *v;
    }
    for (const QString *column : kCosts)
        sum += number(variable, *column, true);
    const double total = roundHundredths(sum);
    // Zero, a negative sum or NaN gives an empty text instead of words.
    if (!(total > 0))
        return QString();
    try {
        return amountInWords(total);
    } catch (const AmountError &error) {
        // An AmountError from amountInWords is passed on as a VariableError prefixed with the
        // variable name.
        throw VariableError(QStringLiteral("%1: %2").arg(variable, QString::fromUtf8(error.what())));
    }
}
