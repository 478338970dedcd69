/*
 * Implements the words command. It parses one amount argument, accepting a point as well as a
 * comma, and prints the amount in words with amountInWords. A missing, extra or unparsable
 * argument, or an AmountError, gives exit code 2.
 */
#include "clicommand.h"

#include "text/numbers.h"
#include "text/words.h"

#include <QCommandLineParser>

int runWords(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints AMOUNT in Russian words, roubles and kopecks."));
    parser.addPositionalArgument(QStringLiteral("AMOUNT"),
                                 QStringLiteral("Amount with a decimal comma (a point is accepted), e.g. 1234567,89."));
    if (const int exit = parseCommandLine(parser, QStringLiteral("words"), arguments); exit >= 0)
        return exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        printError(QStringLiteral("words: укажите одну сумму, например 1234567,89"));
        return 2;
    }
    QString text = positional.first();
    // Every point becomes a comma before parsing, e.g. 1234.50 becomes 1234,50. The error message
    // still shows the argument as typed.
    text.replace(QChar('.'), QChar(','));
    const std::optional<double> amount = parseNumber(text);
    if (!amount) {
        printError(QStringLiteral("words: «%1» не является суммой").arg(positional.first()));
        return 2;
    }
    try {
        printOut(amountInWords(*amount));
    } catch (const AmountError &error) {
        printError(QStringLiteral("words: ") + QString::fromUtf8(error.what()));
        return 2;
    }
    return 0;
}
