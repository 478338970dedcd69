#pragma once

#include <QDateTime>
#include <QString>

// The record stamp of an order and the answer typed to confirm it.

// The creation stamp: year, month, day, hour (00 to 23) and minute, zero-padded
// and joined by "_": 2021_04_25_14_07.
QString recordStamp(const QDateTime &time);
// The creation date: day, month and year joined by ".": 25.04.2021.
QString recordDate(const QDateTime &time);

// Which characters a typed record time may use as separators.
enum class StampSeparators {
    Standard,  // / . blank : - \ =
    CommaToo,  // the same and the comma
};

// The typed text with every separator replaced by "_", the rest kept.
QString stampAnswer(const QString &typed, StampSeparators separators = StampSeparators::Standard);

// True when the typed text, made a stamp answer, is the stored stamp with its
// leading and trailing blanks removed (exact, case-sensitive).
bool stampMatches(const QString &typed, const QString &storedStamp,
                  StampSeparators separators = StampSeparators::Standard);
