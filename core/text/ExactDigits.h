// The significant digits of a long double exactly as the C library's "%.40Le" writes
// them (41 digits, correctly rounded, ties to even) and the power of ten of the first,
// which every number shown or saved is rounded from again.
#pragma once
#include <string>
#include "core/base/Types.h"

namespace qel {

struct TDecimalDigits {
    std::string Digits;  // the first one non-zero unless the value is 0
    int Exponent = 0;
};

inline constexpr int ExactDigitCount = 41;

// For a finite magnitude of at least 0.
TDecimalDigits ExactDecimalDigits(Extended magnitude);

}  // namespace qel
