#include "solver/builtins/ErrorFunction.h"

#include <cmath>
#include "core/base/NumericHelpers.h"

namespace qel {
namespace {

constexpr Extended TwoOverSqrtPi = 1.1283791670954754422L;
// Pi as the program writes it (12 digits) under the square root of the asymptotic form.
constexpr Extended ProgramPi = 3.14159265359L;
constexpr int32_t AsymptoticTerms = 15;
// Beyond this e^(-a^2) is far below the smallest extended value: erfc is 0 (and a^2
// is not formed, so it cannot overflow).
constexpr Extended ErfcVanishes = 1E5L;

// erf(x) for |x| <= 4 by the alternating series; x^(2j+1)/j! is carried as one
// product so that no power or factorial of its own overflows.
Extended ErfSeries(Extended x) {
    const int32_t terms = ErfSeriesTermCount(std::fabs(x));
    const Extended x2 = x * x;
    Extended power = x;  // (-1)^j x^(2j+1) / j!
    Extended sum = x;
    for (int32_t j = 1; j <= terms; ++j) {
        power *= -x2 / j;
        sum += power / (2 * j + 1);
    }
    return TwoOverSqrtPi * sum;
}

// erfc(a) for a > 4 by the asymptotic series with 15 correction terms.
Extended ErfcAsymptotic(Extended a) {
    if (a > ErfcVanishes) return 0;
    const Extended a2 = a * a;
    const Extended step = 1 / (2 * a2);
    Extended term = 1;  // (-1)^j 1*3*...*(2j-1) / (2a^2)^j
    Extended sum = 1;
    for (int32_t j = 1; j <= AsymptoticTerms; ++j) {
        term *= -(2 * j - 1) * step;
        sum += term;
    }
    return std::exp(-a2) / (a * std::sqrt(ProgramPi)) * sum;
}

}  // namespace

int32_t ErfSeriesTermCount(Extended a) {
    if (a < 1) return 15;
    return static_cast<int32_t>(RoundToWhole((a - 1) * 45 / 3 + 15));
}

Extended ErrorFunction(Extended x) {
    const Extended a = std::fabs(x);
    if (a <= ErfSeriesLimit) return ErfSeries(x);
    const Extended e = 1 - ErfcAsymptotic(a);
    return x < 0 ? -e : e;
}

Extended ComplementaryErrorFunction(Extended x) {
    if (x > ErfSeriesLimit) return ErfcAsymptotic(x);
    return 1 - ErrorFunction(x);
}

}  // namespace qel
