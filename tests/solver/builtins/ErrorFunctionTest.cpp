#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include "solver/builtins/ErrorFunction.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class ErrorFunctionTest : public QelTest {};

// Handbook values (Abramowitz and Stegun, table 7.1, 10 decimals).
TEST_F(ErrorFunctionTest, HandbookValues) {
    struct Case { Extended x, erf; };
    const Case cases[] = {
        {0.5L, 0.5204998778L}, {1, 0.8427007929L}, {1.5L, 0.9661051465L}, {2, 0.9953222650L},
        {0.1L, 0.1124629160L}, {0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(ErrorFunction(c.x)), static_cast<double>(c.erf), 1E-10)
            << static_cast<double>(c.x);
        EXPECT_NEAR(static_cast<double>(ErrorFunction(-c.x)), -static_cast<double>(c.erf), 1E-10);
        EXPECT_NEAR(static_cast<double>(ComplementaryErrorFunction(c.x)), 1 - static_cast<double>(c.erf), 1E-10);
    }
}

// The series is cut after round(15 |x|) terms (15 below 1), so near 4 its absolute error
// grows to a few 1E-12; the asymptotic form beyond 4 is good to about 2E-7 relative.
TEST_F(ErrorFunctionTest, AgreesWithTheFunctionAcrossBothFormsAndTheSwitch) {
    for (Extended x = -7; x <= 9; x += 0.01L) {
        const Extended erfRef = std::erf(x);
        const Extended erfcRef = std::erfc(x);
        EXPECT_NEAR(static_cast<double>(ErrorFunction(x)), static_cast<double>(erfRef), 3E-12)
            << static_cast<double>(x);
        if (x > ErfSeriesLimit) {
            EXPECT_LE(std::fabs(ComplementaryErrorFunction(x) / erfcRef - 1), 2E-7L) << static_cast<double>(x);
        } else {
            EXPECT_NEAR(static_cast<double>(ComplementaryErrorFunction(x)), static_cast<double>(erfcRef), 3E-12)
                << static_cast<double>(x);
        }
    }
    for (Extended x : {4.0L, 4.0L + 1E-15L}) {
        EXPECT_NEAR(static_cast<double>(ErrorFunction(x)), static_cast<double>(std::erf(x)), 3E-12);
        EXPECT_NEAR(static_cast<double>(ErrorFunction(-x)), -static_cast<double>(std::erf(x)), 3E-12);
    }
}

TEST_F(ErrorFunctionTest, TailsApproachTheirLimits) {
    EXPECT_NEAR(static_cast<double>(ErrorFunction(5)), 1.0, 2E-12);
    EXPECT_NEAR(static_cast<double>(ErrorFunction(-5)), -1.0, 2E-12);
    EXPECT_NEAR(static_cast<double>(ComplementaryErrorFunction(-5)), 2.0, 2E-12);
    EXPECT_NEAR(static_cast<double>(ComplementaryErrorFunction(5) / 1.5374597944280349E-12L), 1.0, 2E-7);
    EXPECT_GT(ComplementaryErrorFunction(5), 0);
}

TEST_F(ErrorFunctionTest, HugeArgumentsGiveTheLimitsWithoutAFault) {
    std::feclearexcept(FE_ALL_EXCEPT);
    struct Case { Extended x, erf, erfc; };
    const Case cases[] = {
        {150, 1, 0}, {1E6L, 1, 0}, {1E3000L, 1, 0}, {-1E3000L, -1, 2}, {-200, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorFunction(c.x), c.erf) << static_cast<double>(c.x);
        EXPECT_EQ(ComplementaryErrorFunction(c.x), c.erfc) << static_cast<double>(c.x);
    }
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

TEST_F(ErrorFunctionTest, SeriesTermCountGrowsWithTheArgument) {
    struct Case { Extended a; int32_t terms; };
    const Case cases[] = {{0, 15}, {0.5L, 15}, {0.99L, 15}, {1, 15}, {2, 30}, {3, 45}, {4, 60}, {1.2L, 18}};
    for (const Case& c : cases) EXPECT_EQ(ErfSeriesTermCount(c.a), c.terms) << static_cast<double>(c.a);
}

// ERF(3) sums 45 terms after the first: it falls short of the full series by the
// tail from the 46th term on (about 3.8E-16), which the extended result shows. One
// term more or less would miss by a multiple of that.
TEST_F(ErrorFunctionTest, TheSeriesStopsAfterItsTermCount) {
    constexpr Extended Scale = 1.1283791670954754422L;  // 2/sqrt(pi) as the series uses it
    Extended power = 3;  // (-1)^j 3^(2j+1) / j!
    Extended tail = 0;
    for (int j = 1; j <= 90; ++j) {
        power *= -9.0L / j;
        if (j >= 46) tail += Scale * power / (2 * j + 1);
    }
    const Extended full = std::erf(3.0L) * (Scale / 1.1283791670955125739L);
    EXPECT_NEAR(static_cast<double>((full - ErrorFunction(3)) / tail), 1.0, 0.1);
}

}  // namespace
}  // namespace qel
