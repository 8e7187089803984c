// The display of numbers: the automatic format and the choice of axis-label formats.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"

namespace qel {

// Significant digits of the automatic format.
extern int32_t FormatDigits;

// The value as displayed: automatic kind 3 chooses its own form (trailing zeros and a
// trailing point removed); every other kind is FormatNumberStrict.
void FormatNumber(std::string& text, Extended value, TNumberFormat format);
std::string FormatNumber(Extended value, TNumberFormat format);

// The fixed or exponential form that shows value with about digits significant digits.
void ChooseAutoFormat(TNumberFormat& format, int32_t digits, Extended value);
// The same for axis labels: always fixed except for values very near 0.
void ChooseAxisFormat(TNumberFormat& format, int32_t digits, Extended value);

}  // namespace qel
