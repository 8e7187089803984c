// Basic value types shared by every subsystem.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The model's values are 80-bit x87 extended reals; files hold their 10 bytes.
using Extended = long double;
static_assert(sizeof(long double) >= 10, "long double must be the x87 extended type");

// A value that is not set (blank table cells, unset guesses and bounds).
inline constexpr Extended BlankValue = 9.99E3998L;
// Stands for infinity; outside the range of 8-byte doubles.
inline constexpr Extended InfiniteValue = 1E3999L;
// A routine parameter or local that has not been set yet.
inline constexpr Extended UnsetValue = -9.99999E-97L;
// Left in results and table cells after errors.
inline constexpr Extended FailureValue = -999.0L;

// Length-prefixed strings of the stored formats hold at most this many characters.
inline constexpr std::size_t ShortStringMax = 255;

// Display format of a number: 3 bytes wherever it is stored.
struct TNumberFormat {
    uint8_t Kind = 3;    // 0 exponential, 1 fixed, 3 automatic, 4 string value
    int16_t Digits = 4;
    bool operator==(const TNumberFormat&) const = default;
};
inline constexpr uint8_t FormatExponential = 0;
inline constexpr uint8_t FormatFixed = 1;
inline constexpr uint8_t FormatAutomatic = 3;
inline constexpr uint8_t FormatString = 4;

// Cuts a text to a short string's limit (or a smaller field's).
inline void CutText(std::string& text, std::size_t maxLen = ShortStringMax) {
    if (text.size() > maxLen) text.resize(maxLen);
}
inline std::string CutCopy(const std::string& text, std::size_t maxLen = ShortStringMax) {
    return text.size() > maxLen ? text.substr(0, maxLen) : text;
}

}  // namespace qel
