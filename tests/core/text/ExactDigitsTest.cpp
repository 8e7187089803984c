#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <gtest/gtest.h>
#include "core/text/ExactDigits.h"

namespace qel {
namespace {

// What the C library writes, the reference every shown and saved number was rounded
// from before the digits were worked out here.
TDecimalDigits Library(Extended magnitude) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.40Le", magnitude);
    TDecimalDigits form;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') form.Digits += *p;
    if (*p == 'e') form.Exponent = std::atoi(p + 1);
    return form;
}

void ExpectLibraryDigits(Extended value) {
    const TDecimalDigits mine = ExactDecimalDigits(value), theirs = Library(value);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.21Lg", value);
    ASSERT_EQ(mine.Digits, theirs.Digits) << shown;
    ASSERT_EQ(mine.Exponent, theirs.Exponent) << shown;
}

TEST(ExactDigitsTest, RandomValuesOfEveryMagnitudeGiveTheLibrarysDigits) {
    std::mt19937_64 draw(20261217);
    for (int i = 0; i < 60000; ++i) {
        const uint64_t m = draw() | (uint64_t{1} << 63);
        const int power = static_cast<int>(draw() % 301) - 150;  // beyond the exact range at both ends
        ExpectLibraryDigits(std::ldexp(static_cast<Extended>(m), power - 64));
    }
}

// A value m / 2^k with m odd ends in a 5 at its k-th decimal: where that is the 42nd
// significant digit the rest is exactly half a unit, and the 41st digit is made even.
TEST(ExactDigitsTest, TiesAndCarriesRoundAsTheLibraryDoes) {
    std::mt19937_64 draw(42);
    int ties = 0;
    for (int k = 1; k <= 124; ++k) {
        for (int i = 0; i < 200; ++i) {
            const uint64_t m = draw() | (uint64_t{1} << 63) | 1;
            const Extended value = std::ldexp(static_cast<Extended>(m), -k);
            const TDecimalDigits exact = Library(value);
            char longer[128];
            std::snprintf(longer, sizeof longer, "%.60Le", value);
            if (std::string(longer).find("50000000000000000000e") != std::string::npos) ++ties;
            ExpectLibraryDigits(value);
        }
    }
    EXPECT_GT(ties, 0);
    // Runs of nines that a rounding carries through, up to a new first digit.
    for (const Extended value : {1 - std::ldexp(1.0L, -64), 10 - std::ldexp(1.0L, -60), 0.5L, 1.0L,
                                 std::ldexp(1.0L, 63), std::ldexp(1.0L, 127) - std::ldexp(1.0L, 63),
                                 std::ldexp(1.0L, -61), 9.999999999999999999L, 99999999999999999999.0L})
        ExpectLibraryDigits(value);
}

TEST(ExactDigitsTest, ZeroAndTheExtremesAreWrittenToo) {
    for (const Extended value : {0.0L, std::numeric_limits<Extended>::denorm_min(),
                                 std::numeric_limits<Extended>::min(), std::numeric_limits<Extended>::max()})
        ExpectLibraryDigits(value);
}

}  // namespace
}  // namespace qel
