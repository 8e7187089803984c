#include <gtest/gtest.h>

#include <cmath>
#include "properties/basic/gases/IdealGasRecord.h"

namespace qel {
namespace {

// Each term of cp = a (T/Ts)^n integrates on its own; n = -1 gives a logarithm in h,
// n = 0 one in s.
TEST(CpSeriesTest, TermsIntegrateOneByOne) {
    struct Case {
        TCpTerm term;
        Extended h;  // at T = 400 K with Ts = 100: theta = 4
        Extended s;
    };
    const Case cases[] = {
        {{3, -1}, 3 * 100 * std::log(4.0L), -3 / 4.0L},
        {{3, 0}, 3 * 100 * 4.0L, 3 * std::log(4.0L)},
        {{3, 1}, 100 * 3 * 16 / 2.0L, 3 * 4.0L},
        {{3, -1.5L}, 100 * 3 * std::pow(4.0L, -0.5L) / -0.5L, 3 * std::pow(4.0L, -1.5L) / -1.5L},
        {{0, 7}, 0, 0},
    };
    for (const Case& c : cases) {
        const TCpTerm terms[] = {c.term};
        EXPECT_NEAR(CpSeriesEnthalpy(terms, 100, 400), c.h, 1e-12) << static_cast<double>(c.term.Exponent);
        EXPECT_NEAR(CpSeriesEntropy(terms, 100, 400), c.s, 1e-14) << static_cast<double>(c.term.Exponent);
    }
}

}  // namespace
}  // namespace qel
