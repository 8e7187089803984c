/*
 * Picks a number of decimals from the size of a value and writes the value with it. FormatNumber
 * sends only the automatic kind through ChooseAutoFormat, using FormatDigits, and then tidies the
 * text; other kinds go straight to FormatNumberStrict. ChooseAxisFormat is a separate rule with a
 * tighter limit on decimals.
 */
#include "core/text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include "core/base/LocaleSettings.h"
#include "core/text/TextNumbers.h"

namespace qel {

int32_t FormatDigits = 4;

namespace {

// The digit count divides by 2.3025 rather than ln 10 (2.302585...), which moves the
// switch between digit counts slightly for values near a power of ten. The divisor is
// part of the display rule: a value shows the same digits in every window, table and
// saved document.
constexpr Extended DigitsDivisor = 2.3025L;

// Clamped before the cast, because converting an out-of-range value to int16 gives no dependable
// result.
int16_t ClampDigits(Extended d) {
    return static_cast<int16_t>(std::clamp<Extended>(d, -30000, 30000));
}

// Trunc(a - ln|v| / 2.3025), kept within int16 so that extreme values cannot overflow.
int32_t DigitsForMagnitude(int32_t a, Extended magnitude) {
    // For 123.4 and a = 4 this is 4 - 2.09, cut to 1 decimal, which shows four significant digits.
    return ClampDigits(std::trunc(static_cast<Extended>(a) - std::log(magnitude) / DigitsDivisor));
}

}  // namespace

void ChooseAutoFormat(TNumberFormat& format, int32_t digits, Extended value) {
    format.Kind = FormatFixed;
    format.Digits = 1;
    const Extended magnitude = std::fabs(value);
    // Zero must leave before the logarithm is taken.
    if (value == 0) {
        format.Digits = 2;
        return;
    }
    if (!std::isfinite(value) || magnitude > 1E6L) {
        format.Kind = FormatExponential;
        // One digit stands before the point, so the decimals are one fewer than the significant
        // digits.
        format.Digits = ClampDigits(static_cast<Extended>(digits) - 1);
        return;
    }
    if (magnitude < 1E-6L) {
        format.Kind = FormatExponential;
        format.Digits = ClampDigits(static_cast<Extended>(digits) - 1);
        return;
    }
    int32_t d = DigitsForMagnitude(digits, magnitude);
    // With 4 digits, 123456 gives -1 and is set to 0 decimals, while 0.05 gives 5 and keeps it.
    if (d > digits || d < 0) {
        if (std::pow(10.0L, digits) < magnitude) {
            d = 0;
        } else if (std::pow(10.0L, digits - 1) < magnitude) {
            d = digits;
        }
    }
    format.Digits = ClampDigits(d);
}

void ChooseAxisFormat(TNumberFormat& format, int32_t digits, Extended value) {
    format.Kind = FormatFixed;
    format.Digits = 1;
    const Extended magnitude = std::fabs(value);
    if (value == 0) {
        format.Digits = 2;
        return;
    }
    if (magnitude < 1E-8L) {
        format.Kind = FormatExponential;
        format.Digits = 3;
        return;
    }
    if (!std::isfinite(value)) {
        format.Digits = 0;
        return;
    }
    int32_t d = DigitsForMagnitude(digits, magnitude);
    if (d > digits || d < 0) {
        if (std::pow(10.0L, digits) < magnitude) {
            d = 0;
        } else if (std::pow(10.0L, digits - 1) >= magnitude) {
            // Small values stop at one decimal more than digits: 0.001 with 4 digits gets 5
            // decimals here, but 7 from ChooseAutoFormat.
            d = digits + 1;
        } else {
            d = digits;
        }
    }
    format.Digits = ClampDigits(d);
}

void FormatNumber(std::string& text, Extended value, TNumberFormat format) {
    if (format.Kind != FormatAutomatic) {
        FormatNumberStrict(text, value, format);
        return;
    }
    if (std::isnan(value)) {
        text = "NAN";
        return;
    }
    // InfiniteValue of either sign is shown as infinity too.
    if (std::isinf(value) || std::fabs(value) == InfiniteValue) {
        text = value < 0 ? "-infinity" : "infinity";
        return;
    }
    TNumberFormat f;
    ChooseAutoFormat(f, FormatDigits, value);
    if (f.Kind == FormatFixed) {
        text = WriteFixed(value, f.Digits);
        // Zeros go only when there are decimals, or 250000 would lose its own. 2.5 is written
        // "2.500" and ends as "2.5"; 0 goes from "0.00" to "0".
        if (f.Digits > 0) {
            while (!text.empty() && text.back() == '0') text.pop_back();
        }
        if (!text.empty() && text.back() == '.') text.pop_back();
    } else {
        text = WriteExponential(value, f.Digits);
    }
    // The locale's separator comes last, because the trimming above looks for a point.
    if (DecimalSeparator != '.') {
        auto p = text.find('.');
        if (p != std::string::npos) text[p] = DecimalSeparator;
    }
    CutText(text);
}

std::string FormatNumber(Extended value, TNumberFormat format) {
    std::string text;
    FormatNumber(text, value, format);
    return text;
}

}  // namespace qel
