#pragma once

#include "orders/stamp.h"

#include <QString>

class Dialogs;

// The texts of one command's record-time confirmation.
struct RecordTimeTexts
{
    QString questionCaption;
    QString question;
    QString cancelled;     // shown after No
    QString inputCaption;  // the input box's caption
};

// The guard of every command that changes a stored order or its specification:
// a Yes/No question (No shows the cancellation message), then an input box with
// "Введите дату и время записи заказа." and "0", whose answer must be the order's
// record stamp (separators may be typed as / . blank : - \ =, and the comma where
// the command allows it). True when the command may go on; a wrong or cancelled
// answer ends it without a message.
bool confirmRecordTime(Dialogs &dialogs, const RecordTimeTexts &texts, const QString &storedStamp,
                       StampSeparators separators = StampSeparators::Standard);
