#include "core/text/ExactDigits.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

using Wide = unsigned __int128;

// Only the digits and the exponent are read, so the locale's decimal point does not
// matter.
TDecimalDigits LibraryDigits(Extended magnitude) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.40Le", magnitude);
    TDecimalDigits form;
    form.Digits.reserve(ExactDigitCount);
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') form.Digits += *p;
    }
    if (*p == 'e') form.Exponent = std::atoi(p + 1);
    return form;
}

// Appends the decimal digits of a whole number above 0.
void AppendWhole(std::string& digits, Wide n) {
    char reversed[40];
    int count = 0;
    while (n > 0) {
        reversed[count++] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    }
    while (count > 0) digits += reversed[--count];
}

// Rounds the digits up by one in the last place; a carry out of the first digit
// gives 1 followed by zeros and a power of ten more.
void RoundUp(TDecimalDigits& form) {
    int i = static_cast<int>(form.Digits.size()) - 1;
    while (i >= 0 && form.Digits[static_cast<std::size_t>(i)] == '9') form.Digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++form.Digits[static_cast<std::size_t>(i)];
    } else {
        form.Digits[0] = '1';
        ++form.Exponent;
    }
}

// The value is m / 2^k (k up to 124, so that ten times the fraction's numerator fits
// in 128 bits) or m * 2^s (s up to 63): every digit comes out exactly, and so does the
// rest after the 41st, which decides the rounding.
bool WideDigits(Extended magnitude, TDecimalDigits& form) {
    if (!(magnitude > 0) || !std::isfinite(magnitude) || std::fegetround() != FE_TONEAREST) return false;
    int power = 0;
    const Extended fraction = std::frexp(magnitude, &power);
    const auto m = static_cast<uint64_t>(std::ldexp(fraction, 64));  // exact: 64 significand bits
    const int shift = power - 64;
    form.Digits.clear();
    form.Digits.reserve(ExactDigitCount + 1);
    if (shift >= 0) {
        if (shift > 63) return false;
        AppendWhole(form.Digits, static_cast<Wide>(m) << shift);  // at most 39 digits: no rounding
        form.Exponent = static_cast<int>(form.Digits.size()) - 1;
        form.Digits.resize(ExactDigitCount, '0');
        return true;
    }
    const int k = -shift;
    if (k > 124) return false;
    const Wide mask = (static_cast<Wide>(1) << k) - 1;
    const Wide whole = k >= 64 ? 0 : static_cast<Wide>(m) >> k;
    Wide rest = static_cast<Wide>(m) & mask;
    int leadingZeros = 0;
    if (whole > 0) {
        AppendWhole(form.Digits, whole);
        form.Exponent = static_cast<int>(form.Digits.size()) - 1;
    }
    auto nextDigit = [&] {
        rest *= 10;
        const auto digit = static_cast<int>(rest >> k);
        rest &= mask;
        return digit;
    };
    while (form.Digits.size() < static_cast<std::size_t>(ExactDigitCount)) {
        const int digit = nextDigit();
        if (form.Digits.empty() && digit == 0) {
            ++leadingZeros;
            continue;
        }
        form.Digits += static_cast<char>('0' + digit);
    }
    if (whole == 0) form.Exponent = -(leadingZeros + 1);
    // The rest against half a unit of the 41st digit; a tie goes to the even digit.
    const int next = nextDigit();
    const bool odd = ((form.Digits.back() - '0') & 1) != 0;
    if (next > 5 || (next == 5 && (rest > 0 || odd))) RoundUp(form);
    return true;
}

}  // namespace

TDecimalDigits ExactDecimalDigits(Extended magnitude) {
    TDecimalDigits form;
    if (WideDigits(magnitude, form)) return form;
    return LibraryDigits(magnitude);
}

}  // namespace qel
