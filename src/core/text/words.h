#pragma once

#include <QString>
#include <stdexcept>

// Raised for an amount that cannot be written in words.
class AmountError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The largest amount written in words: 999 999 999 999,99 roubles.
inline constexpr double kMaxAmountInWords = 999999999999.99;

// Writes an amount of money in Russian words: "один миллион пятьсот рублей 00 копеек".
// Amounts of zero or less, above kMaxAmountInWords or not finite raise AmountError.
QString amountInWords(double x);
