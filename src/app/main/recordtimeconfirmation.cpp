/*
 * Runs the two-step record-time check: the Yes/No question, then the input box. The typed text
 * goes with the stored stamp and the separators to stampMatches, which gives the verdict.
 */
#include "main/recordtimeconfirmation.h"

#include "main/dialogs.h"

bool confirmRecordTime(Dialogs &dialogs, const RecordTimeTexts &texts, const QString &storedStamp,
                       StampSeparators separators)
{
    if (!dialogs.question(texts.questionCaption, texts.question)) {
        dialogs.message(texts.cancelled);
        return false;
    }
    const QString typed =
        dialogs.input(texts.inputCaption, QStringLiteral("Введите дату и время записи заказа."), QStringLiteral("0"));
    return stampMatches(typed, storedStamp, separators);
}
