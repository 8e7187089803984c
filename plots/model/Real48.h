// The 6-byte real of old documents and of a plot line's IntegralRun field: an
// exponent byte biased by 129 (0 means the value 0), a 39-bit fraction below an
// implied leading 1, and the sign in the top bit of the last byte. Bytes 1 to 5 hold
// the fraction from its lowest bits up.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

inline constexpr int Real48Size = 6;

// Every 6-byte pattern is a number: an exponent byte of 0 reads as 0.
Extended Real48ToExtended(const uint8_t in[Real48Size]);

// The nearest 6-byte real. A NaN is stored as 0; magnitudes beyond the format's
// range are stored as its largest value with their sign, below its range as 0.
void ExtendedToReal48(Extended value, uint8_t out[Real48Size]);

}  // namespace qel
