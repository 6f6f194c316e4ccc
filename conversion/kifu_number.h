#ifndef KIFU_NUMBER_H
#define KIFU_NUMBER_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "byte_reader.h"

// The numbers of a kifu file as the reader reads them: the board size and
// every number of an entry.

enum class NumberStatus { Ok, Missing, OutOfRange };

struct Number {
    NumberStatus status = NumberStatus::Missing;
    int32_t value = 0;
    KifuLocation at; // of its first byte, sign included
    char sign = '\0';
    DigitRun digits; // as written, for messages
};

inline bool isdigitbyte(int c) { return c >= '0' && c <= '9'; }

// White space as "%d" skips it in the C locale.
inline bool isscanspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number as written, cut after 24 bytes.
struct NumberText {
    explicit NumberText(const Number& number)
    {
        std::string written;
        if (number.sign != '\0')
            written += number.sign;
        const DigitRun& run = number.digits;
        written.append(static_cast<size_t>(std::min(run.zeros, 25)), '0');
        if (run.significant > 0)
            written += std::to_string(run.magnitude);
        for (int32_t i = 18; i < run.significant && i < 24; ++i)
            written += run.spill[i - 18];
        size_t length = std::min<size_t>(written.size(), 24);
        memcpy(text, written.data(), length);
        bool cut = (number.sign != '\0') + static_cast<int64_t>(run.zeros) + run.significant > 24;
        if (cut) {
            memcpy(text + length, "...", 3);
            length += 3;
        }
        text[length] = '\0';
    }
    char text[32];
};

// Reads the digits of a number whose first byte c has been read: c may be a
// sign, and then the digits follow. Returns the first byte after them,
// which the caller has consumed. Unlike fscanf("%d"), a value beyond 32 bits
// is reported, not undefined.
__attribute__((always_inline)) inline int readdigits(ByteReader& in, int c, Number& number)
{
    number.at = in.locationof(c);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        number.sign = static_cast<char>(c);
        c = in.get();
    }
    if (!isdigitbyte(c)) {
        number.status = NumberStatus::Missing;
        return c;
    }
    number.digits.add(static_cast<unsigned>(c - '0'));
    c = in.digits(number.digits);
    // Up to 18 significant digits the magnitude is exact; past 10 it is
    // beyond 32 bits.
    const DigitRun& run = number.digits;
    int64_t value = negative ? -static_cast<int64_t>(run.magnitude) : static_cast<int64_t>(run.magnitude);
    if (run.significant > 18 || value > INT32_MAX || value < INT32_MIN) {
        number.status = NumberStatus::OutOfRange;
        return c;
    }
    number.status = NumberStatus::Ok;
    number.value = static_cast<int32_t>(value);
    return c;
}

// Reads a decimal integer as fscanf("%d") accepts one: white space skipped,
// an optional sign, then digits. Returns the first byte after the digits,
// which the caller has consumed.
inline int readnumber(ByteReader& in, Number& number)
{
    int c = in.get();
    while (isscanspace(c))
        c = in.get();
    return readdigits(in, c, number);
}

#endif
