// The 6-byte real of old documents and of a plot line's run field.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>
#include "plots/model/Real48.h"

namespace qel {
namespace {

using Bytes6 = std::array<uint8_t, 6>;

struct Real48Case {
    Extended value;
    Bytes6 bytes;
};

class Real48BytesTest : public ::testing::TestWithParam<Real48Case> {};

TEST_P(Real48BytesTest, KnownValuesHaveTheirBytesBothWays) {
    const Real48Case& c = GetParam();
    Bytes6 out{};
    ExtendedToReal48(c.value, out.data());
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(Real48ToExtended(c.bytes.data()), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, Real48BytesTest, ::testing::Values(
    Real48Case{1.0L, {0x81, 0, 0, 0, 0, 0}},
    Real48Case{3.0L, {0x82, 0, 0, 0, 0, 0x40}},
    Real48Case{-999.0L, {0x8A, 0, 0, 0, 0xC0, 0xF9}},
    Real48Case{0.5L, {0x80, 0, 0, 0, 0, 0}},
    Real48Case{-2.0L, {0x82, 0, 0, 0, 0, 0x80}},
    Real48Case{0.0L, {0, 0, 0, 0, 0, 0}}));

TEST(Real48Test, AZeroExponentByteReadsAsZeroWhateverTheFraction) {
    const Bytes6 b{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Real48ToExtended(b.data()), 0);
}

TEST(Real48Test, EveryPatternReadsAsAFiniteNumber) {
    // Hostile files: no byte pattern may give a NaN or an infinity.
    for (int e = 0; e < 256; e += 17)
        for (int top = 0; top < 256; top += 51) {
            const Bytes6 b{static_cast<uint8_t>(e), 0xAA, 0x55, 0xFF, 0x01, static_cast<uint8_t>(top)};
            EXPECT_TRUE(std::isfinite(Real48ToExtended(b.data()))) << e << " " << top;
        }
}

TEST(Real48Test, TheOldRunMarkerKeepsItsNearestValue) {
    Bytes6 b{};
    ExtendedToReal48(-999.9L, b.data());
    EXPECT_NEAR(static_cast<double>(Real48ToExtended(b.data())), -999.9, 1E-9);
    // Written again it gives the same bytes: documents re-save identically.
    Bytes6 again{};
    ExtendedToReal48(Real48ToExtended(b.data()), again.data());
    EXPECT_EQ(again, b);
}

TEST(Real48Test, ValuesOutsideTheRangeAreStoredSafely) {
    Bytes6 b{};
    ExtendedToReal48(std::numeric_limits<Extended>::quiet_NaN(), b.data());
    EXPECT_EQ(Real48ToExtended(b.data()), 0);
    ExtendedToReal48(1E300L, b.data());
    const Extended big = Real48ToExtended(b.data());
    EXPECT_GT(big, 1E38L);
    EXPECT_TRUE(std::isfinite(big));
    ExtendedToReal48(-std::numeric_limits<Extended>::infinity(), b.data());
    EXPECT_EQ(Real48ToExtended(b.data()), -big);
    ExtendedToReal48(1E-300L, b.data());
    EXPECT_EQ(Real48ToExtended(b.data()), 0);
}

TEST(Real48Test, RoundingUpToTheNextPowerOfTwoCarriesIntoTheExponent) {
    // Just below 2 by less than half a step of the 39-bit fraction.
    Bytes6 b{};
    ExtendedToReal48(2.0L - std::ldexp(1.0L, -45), b.data());
    EXPECT_EQ(Real48ToExtended(b.data()), 2.0L);
}

}  // namespace
}  // namespace qel
