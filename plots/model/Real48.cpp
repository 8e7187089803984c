/*
 * Takes the 6-byte real apart into exponent, fraction and sign and rebuilds the number from them,
 * and does the reverse with rounding to 39 fraction bits.
 */
#include "plots/model/Real48.h"

#include <cmath>

namespace qel {

namespace {
constexpr int ExponentBias = 129;
constexpr int FractionBits = 39;
constexpr uint64_t FractionMask = (uint64_t{1} << FractionBits) - 1;
constexpr uint8_t SignBit = 0x80;
}  // namespace

Extended Real48ToExtended(const uint8_t in[Real48Size]) {
    const int exponent = in[0];
    if (exponent == 0) return 0;
    uint64_t fraction = 0;
    // Byte 5 goes in first and ends highest; its sign bit lands on bit 39, which the mask then
    // removes.
    for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | in[i];
    fraction &= FractionMask;
    const Extended mantissa = 1 + std::ldexp(static_cast<Extended>(fraction), -FractionBits);
    const Extended magnitude = std::ldexp(mantissa, exponent - ExponentBias);
    return (in[5] & SignBit) ? -magnitude : magnitude;
}

void ExtendedToReal48(Extended value, uint8_t out[Real48Size]) {
    // The cleared bytes are already the answer for NaN, zero and values below the range, so those
    // cases just return.
    for (int i = 0; i < Real48Size; ++i) out[i] = 0;
    if (std::isnan(value) || value == 0) return;
    const bool negative = value < 0;
    Extended magnitude = std::fabs(value);
    int exponent = 0;
    uint64_t fraction = 0;
    if (std::isinf(magnitude)) {
        exponent = 255;
        fraction = FractionMask;
    } else {
        int binary = 0;
        // frexp gives [0.5, 1): the format's mantissa is [1, 2).
        const Extended m = std::frexp(magnitude, &binary) * 2;
        // For 6, frexp gives 0.75 and 3, so m is 1.5 and the exponent byte 3 - 1 + 129 = 131.
        exponent = binary - 1 + ExponentBias;
        Extended scaled = std::nearbyint(std::ldexp(m - 1, FractionBits));
        if (scaled >= std::ldexp(Extended{1}, FractionBits)) {  // rounded up to the next power of two
            scaled = 0;
            ++exponent;
        }
        fraction = static_cast<uint64_t>(scaled);
        // Tested after rounding, which may have raised the exponent from 0 to 1.
        if (exponent <= 0) return;  // below the range: 0
        if (exponent > 255) {
            exponent = 255;
            fraction = FractionMask;
        }
    }
    out[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        out[i] = static_cast<uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (negative) out[5] |= SignBit;
}

}  // namespace qel
