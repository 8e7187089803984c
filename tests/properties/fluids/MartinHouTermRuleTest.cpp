// The two rules of the Martin-Hou terms at the edges of the equation's range: the
// program clamps v - b and cuts the sixth term off early (at |Alpha v| = 30, 25 in
// dP/dv, 18 in the entropy) and leaves it out of the energy integrals without
// CPrime; the refrigerant library fails for v <= b, keeps the sixth term while
// 0 < Alpha v < 40 and integrates it whatever CPrime.
#include <gtest/gtest.h>

#include <cmath>
#include "properties/fluids/kernel/martinhou/MartinHouTerms.h"

namespace qel::martinhou {
namespace {

// Only R, b and the sixth term: every other A, B, C is 0 and k = 0 (Theta = 1), so
// each value below is R T/(v - b) plus the sixth term alone.
constexpr double A[5] = {0, 0, 0, 0, 2e16}, B[5] = {0, 0, 0, 0, 3e16}, C[5] = {0, 0, 0, 0, 5e16};
constexpr Real T = 300, Tc = 400;

TMartinHouTermCoefficients Fixture(Real alpha, Real cprime) { return {A, B, C, 1, 2, 0.5L, 0, alpha, cprime}; }

enum TQuantity { Pressure, EnthalpySumA, EntropySumB, EntropySumC };

Real Evaluate(TQuantity q, const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real v,
              int32_t& status) {
    if (q == Pressure) return MartinHouTermPressure(f, rule, T, v, Tc, status);
    const TMartinHouVolumeSums s =
        MartinHouTermSums(f, rule, v, q == EnthalpySumA ? TMartinHouIntegral::Enthalpy : TMartinHouIntegral::Entropy, status);
    return q == EnthalpySumA ? s.A : q == EntropySumB ? s.B : s.C;
}

struct TRuleCase {
    const char* what;
    TQuantity quantity;
    Real alpha, cprime, v;
    Real program;          // the value under the program's rule (status Ok)
    Real library;          // the value under the library's rule when libraryStatus is Ok
    int32_t libraryStatus;
};

// Values from the closed forms in 30-digit arithmetic. c' E stays below 1 in the
// integrals, where 1/E - L does not cancel.
const TRuleCase RuleCases[] = {
    // v - b: clamped to 1e-5 by the program, a failure for the library at and below b.
    {"v at b", Pressure, 0, 0, 0.5L, 6e7L, 0, mhLogOfNonPositive},
    {"v below b", Pressure, 0, 0, 0.4L, 6e7L, 0, mhLogOfNonPositive},
    {"v just above b", Pressure, 0, 0, 0.5L + 1e-7L, 6e7L, 6e9L, mhOk},
    {"energy sums at b", EnthalpySumA, 0, 0, 0.5L, 0, 0, mhLogOfNonPositive},
    // The sixth term in the pressure: both keep it at Alpha v = 30; between 30 and 40
    // only the library; at 40 neither.
    {"Alpha v = 30", Pressure, 1, 0, 30, 848756.74225685468412L, 848756.74225685468412L, mhOk},
    {"Alpha v = 35", Pressure, 1, 0, 35, 17.391304347826086957L, 5736.1322058011454597L, mhOk},
    {"Alpha v = 39.9", Pressure, 1, 0, 39.9L, 15.228426395939086294L, 57.81350557970397666L, mhOk},
    {"Alpha v = 40", Pressure, 1, 0, 40, 15.189873417721518987L, 15.189873417721518987L, mhOk},
    // In the energy integrals: at Alpha v = 20 the program keeps it in h, not in s.
    {"h at Alpha v = 20", EnthalpySumA, 1, 1e-10L, 20, 35076617.935611017158L, 35076617.935611017158L, mhOk},
    {"s at Alpha v = 20", EntropySumB, 1, 1e-10L, 20, 0, 52614926.903416525737L, mhOk},
    // CPrime = 0: the program integrates nothing, the library e^(-Alpha v)/Alpha.
    {"h with CPrime 0", EnthalpySumA, 1, 0, 10, 0, 907998595249.69703071L, mhOk},
    {"s with CPrime 0", EntropySumB, 1, 0, 10, 0, 1361997892874.5455461L, mhOk},
    // The program's entropy keeps C6 only while L > 1e-7 (here L = 3.75e-9).
    {"s of B6, small L", EntropySumB, 1, 1e-9L, 17, 1129567305.4406220304L, 1129567305.4406220304L, mhOk},
    {"s of C6, small L", EntropySumC, 1, 1e-9L, 17, 0, 1882612175.7343700506L, mhOk},
};

TEST(MartinHouTermRuleTest, EachRuleKeepsItsOwnEdges) {
    for (const TRuleCase& c : RuleCases) {
        const TMartinHouTermCoefficients f = Fixture(c.alpha, c.cprime);
        int32_t status = mhOk;
        EXPECT_NEAR(Evaluate(c.quantity, f, ProgramTermRule, c.v, status), c.program, 1e-12L * std::fabs(c.program))
            << c.what;
        EXPECT_EQ(status, mhOk) << c.what;
        status = mhOk;
        const Real library = Evaluate(c.quantity, f, LibraryTermRule, c.v, status);
        EXPECT_EQ(status, c.libraryStatus) << c.what;
        if (c.libraryStatus == mhOk) {
            EXPECT_NEAR(library, c.library, 1e-12L * std::fabs(c.library)) << c.what;
        }
    }
}

TEST(MartinHouTermRuleTest, TheVolumeDerivativeDropsTheSixthTermBeyondItsOwnLimit) {
    // The fixture with Alpha = 0 has no sixth term; the R T/w^2 part is the same in
    // both, so dP/dv differs only where a rule keeps the sixth term.
    struct Case {
        Real v;
        bool programKeeps, libraryKeeps;
    };
    const Case cases[] = {{24, true, true}, {26, false, true}, {39, false, true}, {41, false, false}};
    for (const Case& c : cases) {
        const TMartinHouTermCoefficients with = Fixture(1, 0);
        const TMartinHouTermCoefficients without{A, B, C, 1, 2, 0.5L, 0, 0, 0};
        int32_t status = mhOk;
        const Real programWith = MartinHouTermDPDV(with, ProgramTermRule, T, c.v, Tc, status);
        const Real programWithout = MartinHouTermDPDV(without, ProgramTermRule, T, c.v, Tc, status);
        const Real libraryWith = MartinHouTermDPDV(with, LibraryTermRule, T, c.v, Tc, status);
        const Real libraryWithout = MartinHouTermDPDV(without, LibraryTermRule, T, c.v, Tc, status);
        EXPECT_EQ(status, mhOk);
        EXPECT_EQ(programWith != programWithout, c.programKeeps) << c.v;
        EXPECT_EQ(libraryWith != libraryWithout, c.libraryKeeps) << c.v;
    }
}

TEST(MartinHouTermRuleTest, ALogarithmOfANonPositiveNumberIsAStatusNotANaN) {
    // c' = -1 at Alpha v = 1: 1 + 1/(c' E) = 1 - 1/e > 0 is fine; c' = -0.1 gives
    // 1 - 10/e < 0, which both rules report instead of returning NaN.
    for (const TMartinHouTermRule* rule : {&ProgramTermRule, &LibraryTermRule}) {
        int32_t status = mhOk;
        const TMartinHouVolumeSums fine = MartinHouTermSums(Fixture(1, -1), *rule, 1, TMartinHouIntegral::Enthalpy, status);
        EXPECT_EQ(status, mhOk);
        EXPECT_TRUE(std::isfinite(fine.A));
        const TMartinHouVolumeSums bad = MartinHouTermSums(Fixture(1, -0.1L), *rule, 1, TMartinHouIntegral::Enthalpy, status);
        EXPECT_EQ(status, mhLogOfNonPositive);
        EXPECT_TRUE(std::isfinite(bad.A));
    }
}

}  // namespace
}  // namespace qel::martinhou
