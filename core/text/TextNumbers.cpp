#include "core/text/TextNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string_view>
#include "core/base/LocaleSettings.h"
#include "core/base/NumericHelpers.h"
#include "core/text/ExactDigits.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

// The C library's conversions follow LC_NUMERIC, which a toolkit may set from the
// user's environment; numbers are always read and written here with ".".
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// More decimals than any display can use; keeps every text within a short string.
constexpr int32_t MaxDecimals = 200;

// Keeps the first keep digits, rounding half away from zero; a carry out of the first
// digit raises the exponent. keep < 0 leaves zero (no digits).
void RoundDigits(TDecimalDigits& form, int keep) {
    if (keep < 0) {
        form.Digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= form.Digits.size()) return;
    bool up = form.Digits[keep] >= '5';
    form.Digits.resize(keep);
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && form.Digits[i] == '9') form.Digits[i--] = '0';
    if (i >= 0) {
        ++form.Digits[i];
    } else {
        form.Digits.insert(form.Digits.begin(), '1');
        ++form.Exponent;
    }
}

bool AllZero(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

void ReplaceFirstPoint(std::string& text) {
    if (DecimalSeparator == '.') return;
    auto p = text.find('.');
    if (p != std::string::npos) text[p] = DecimalSeparator;
}

}  // namespace

namespace {

// 10^0 .. 10^27: every one exact in an extended value (5^27 is below 2^64).
constexpr int kExactPowers = 28;
constexpr std::array<Extended, kExactPowers> kPowersOfTen = [] {
    std::array<Extended, kExactPowers> powers{};
    Extended p = 1;
    for (Extended& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// A checked number of at most 19 digits whose exponent, less its decimals, is within
// 27: its digits and the power of ten are exact, and one multiplication or division
// rounds once, to the same nearest value the general conversion finds. Most
// constants with decimals (1.0001, 3.25E-2) are such numbers. The decimal point is
// point, the exponent letter E or e. False for the others.
bool ParseShortDecimal(std::string_view s, char point, Extended& value) {
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    uint64_t whole = 0;
    int digits = 0;
    int decimals = 0;
    bool pointSeen = false;
    for (; i < s.size() && s[i] != 'E' && s[i] != 'e'; ++i) {
        if (s[i] == point) {
            pointSeen = true;
            continue;
        }
        if (++digits > 19) return false;
        whole = whole * 10 + static_cast<uint64_t>(s[i] - '0');
        decimals += pointSeen ? 1 : 0;
    }
    int exponent = 0;
    if (i < s.size()) {
        ++i;
        const bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-') ++i;
        for (; i < s.size(); ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 1000) return false;
        }
        if (negative) exponent = -exponent;
    }
    const int scale = exponent - decimals;
    if (scale >= kExactPowers || scale <= -kExactPowers) return false;
    const Extended magnitude = scale >= 0 ? static_cast<Extended>(whole) * kPowersOfTen[static_cast<std::size_t>(scale)]
                                          : static_cast<Extended>(whole) / kPowersOfTen[static_cast<std::size_t>(-scale)];
    value = s[0] == '-' ? -magnitude : magnitude;
    return true;
}

}  // namespace

void ParseExtended(const std::string& text, Extended& value, int32_t& errorPos) {
    std::string s = text;
    if (DecimalSeparator != '.') {
        auto p = s.find(DecimalSeparator);
        if (p != std::string::npos) s[p] = '.';
    }
    // Checked character by character first, so that the conversion below never
    // accepts anything the program's own syntax does not (blanks, hex, "nan", ...).
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto fail = [&](std::size_t at) { errorPos = static_cast<int32_t>(std::min<std::size_t>(at + 1, INT32_MAX)); };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return fail(i);
    std::size_t exponentAt = n;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        exponentAt = i++;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return fail(i);
    }
    if (i < n) return fail(i);
    // A whole number of up to 18 digits is exact in an extended value: no need for
    // the general conversion (most constants in equations are such numbers).
    const std::size_t digitsFrom = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (exponentAt == n && mantissaDigits <= 18 && mantissaDigits == n - digitsFrom) {
        uint64_t whole = 0;
        for (std::size_t k = digitsFrom; k < n; ++k) whole = whole * 10 + static_cast<uint64_t>(s[k] - '0');
        value = s[0] == '-' ? -static_cast<Extended>(whole) : static_cast<Extended>(whole);
        errorPos = 0;
        return;
    }
    if (ParseShortDecimal(s, '.', value)) {
        errorPos = 0;
        return;
    }
    Extended v = strtold_l(s.c_str(), nullptr, CLocale());
    // Beyond the extended range the number cannot be read; an underflow reads as the
    // nearest value (0 or a denormal), as small numbers always have.
    if (std::isinf(v)) return fail(exponentAt);
    value = v;
    errorPos = 0;
}

bool TryParseExtended(const std::string& text, Extended& value) {
    Extended v = 0;
    int32_t errorPos = 0;
    ParseExtended(text, v, errorPos);
    if (errorPos != 0) return false;
    value = v;
    return true;
}

Extended ParseValueText(const std::string& text, bool& ok) {
    std::string s = text;
    RemoveSpaces(s);
    if (!s.empty() && s.back() == DecimalSeparator) s += '0';
    s = UpperCaseText(s);
    // Only the words themselves mean infinity; a text that merely begins with INF
    // (a misspelt name such as "inflow") is not a number.
    if (s == "INF" || s == "INFINITY") {
        ok = true;
        return InfiniteValue;
    }
    if (s == "-INF" || s == "-INFINITY") {
        ok = true;
        return -InfiniteValue;
    }
    Extended v = 0;
    ok = TryParseExtended(s, v);
    return ok ? v : BlankValue;
}

bool ParsePlainNumber(std::string_view text, Extended& value) {
    const char point = DecimalSeparator;
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == point) {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    // A trailing point is read as ".0" by the general reader: left to it.
    if (digits == 0 || text[i - 1] == point) return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i < n) return false;
    return ParseShortDecimal(text, point, value);
}

bool ReadBelowExtendedRange(std::string_view text, Extended value) {
    if (std::fabs(value) >= std::numeric_limits<Extended>::min()) return false;
    for (char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

void ParseIntegerText(const std::string& text, int32_t& value, bool& ok) {
    value = 0;
    Extended v = 0;
    int32_t errorPos = 0;
    ParseExtended(text, v, errorPos);
    if (errorPos != 0) {
        ok = false;
        return;
    }
    Extended t = std::trunc(v);
    // An integer field cannot hold a larger number; refusing it beats a wrapped value.
    if (t < static_cast<Extended>(INT32_MIN) || t > static_cast<Extended>(INT32_MAX)) {
        ok = false;
        return;
    }
    value = static_cast<int32_t>(t);
    ok = true;
}

void IntToText(int32_t n, std::string& text, int32_t maxLen) {
    text = std::to_string(n);
    CutText(text, static_cast<std::size_t>(std::max<int32_t>(maxLen, 0)));
}

std::string WriteFixed(Extended value, int32_t decimals) {
    const int d = std::clamp<int32_t>(decimals, 0, MaxDecimals);
    TDecimalDigits form = ExactDecimalDigits(std::fabs(value));
    RoundDigits(form, form.Exponent + 1 + d);
    auto digitAt = [&](int power) {
        int index = form.Exponent - power;
        return (index >= 0 && index < static_cast<int>(form.Digits.size())) ? form.Digits[index] : '0';
    };
    std::string text;
    if (form.Digits.empty() || form.Exponent < 0) {
        text = "0";
    } else {
        for (int p = form.Exponent; p >= 0; --p) text += digitAt(p);
    }
    if (d > 0) {
        text += '.';
        for (int p = -1; p >= -d; --p) text += digitAt(p);
    }
    // A value that rounds to zero is shown without a sign.
    if (value < 0 && !AllZero(form.Digits)) text.insert(text.begin(), '-');
    return text;
}

std::string WriteExponential(Extended value, int32_t decimals) {
    const int d = std::clamp<int32_t>(decimals, 0, MaxDecimals);
    TDecimalDigits form = ExactDecimalDigits(std::fabs(value));
    RoundDigits(form, d + 1);
    form.Digits.resize(d + 1, '0');
    std::string text;
    if (value < 0 && !AllZero(form.Digits)) text += '-';
    text += form.Digits[0];
    if (d > 0) {
        text += '.';
        text.append(form.Digits, 1, d);
    }
    // Written with four exponent digits, then up to two leading zeros dropped:
    // E+0003 -> E+03, E+0123 -> E+123, E+1023 and E+3998 keep all four.
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%04d", std::abs(form.Exponent));
    std::string e = exponent;
    for (int k = 0; k < 2 && e.size() > 2 && e[0] == '0'; ++k) e.erase(0, 1);
    text += 'E';
    text += form.Exponent < 0 ? '-' : '+';
    text += e;
    return text;
}

void FormatNumberStrict(std::string& text, Extended value, TNumberFormat format) {
    if (format.Kind == FormatString) {
        int32_t index = 0;
        Extended r = RoundToWhole(value);
        if (r >= 0 && r <= static_cast<Extended>(StringPool.size())) index = static_cast<int32_t>(r);
        GetPooledString(index, text);
        return;
    }
    if (std::isnan(value)) {
        text = "NAN";
        return;
    }
    if (std::isinf(value) || std::fabs(value) == InfiniteValue) {
        text = value < 0 ? "-infinity" : "infinity";
        return;
    }
    if (format.Kind == FormatFixed) {
        text = WriteFixed(value, format.Digits);
        // A fixed form longer than a short string would be cut into a wrong number.
        if (text.size() > ShortStringMax) text = WriteExponential(value, format.Digits);
    } else {
        text = WriteExponential(value, format.Digits);
    }
    ReplaceFirstPoint(text);
    CutText(text);
}

std::string FormatNumberStrict(Extended value, TNumberFormat format) {
    std::string text;
    FormatNumberStrict(text, value, format);
    return text;
}

void TrimText(std::string& text, int32_t maxLen) {
    const std::size_t limit = static_cast<std::size_t>(std::max<int32_t>(maxLen, 0));
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    text.erase(0, first);
    CutText(text, limit);
    while (!text.empty() && blank(text.back())) text.pop_back();
}

void RemoveSpaces(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

bool CheckFiniteNumber(Extended& value) {
    if (std::isfinite(value)) return true;
    value = 0.999L;
    return false;
}

uint8_t CompareExtended(Extended a, Extended b) {
    if (a == b) return 2;
    if (a < b) return 0;
    return 1;
}

}  // namespace qel
