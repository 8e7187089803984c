// Martin-Hou inputs next to the critical point, written in equations: inputs other
// than T and P are refused where (T, P) refuses the state they give, and each refusal
// says what is true of the model there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"
#include "support/NumberText.h"

namespace qel::test {
namespace {

using MartinHouRefusalTextTest = PropertyTextTest;

constexpr const char* Units = "$UNITS SI K kPa MASS";

// R410A's equation has loops above Pc up to 1.5 Tc. At 1.04 Tc and 1.4 Pc its volume
// gave 5133 kPa (the fluid's is 6862) where Volume at (T, 5133 kPa) is refused; v =
// 0.002 gave a root of the loop at 2266 kPa, refused as a band from 358.27 to 358.28 K
// that (T, 2266 kPa) does not have.
TEST_F(MartinHouRefusalTextTest, AVolumeIsRefusedWhereItsStateIsRefused) {
    const struct {
        const char* call;
        int32_t message;
    } cases[] = {
        {"Pressure(R410A, T=358.2738, v=0.0016636823)", ErrNearCriticalStateToTop},
        {"Pressure(R410A, T=372.0535, v=0.0029400463)", ErrNearCriticalStateToTop},
        {"Pressure(R410A, T=430.6175, v=0.0029762968)", ErrNearCriticalStateToTop},
        {"Pressure(R410A, T=358.2738, v=0.002)", ErrOtherEquationRoot},
        {"Enthalpy(R410A, T=358.2738, v=0.002)", ErrOtherEquationRoot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf({Units, std::string("y = ") + c.call}), c.message) << c.call << ": " << MessageShown();
        if (c.message != ErrOtherEquationRoot) continue;
        // The (T, P) it names answers another volume.
        const std::string T = MessageParams[2], P = MessageParams[3];
        ASSERT_EQ(ErrorOf({Units, "y = Volume(R410A, T=" + T + ", P=" + P + ")"}), 0) << MessageShown();
        EXPECT_GT(Value("y"), 0.004);
    }
}

// Above Tc (R410A's is 345.28 K), every volume on an isotherm through the loop is
// either one of them or refused: the pressure from (T, v) is the one (T, P) answers v at.
TEST_F(MartinHouRefusalTextTest, PressureFromVolumeGivesBackTheVolumeOrIsRefused) {
    for (const double T : {346.0, 352.0, 358.2738, 372.0, 400.0, 430.0}) {
        for (double v = 0.0012; v < 0.012; v *= 1.15) {
            const std::string at = "T=" + NumberText(T) + ", v=" + NumberText(v);
            const int32_t error = ErrorOf({Units, "p = Pressure(R410A, " + at + ")"});
            if (error != 0) {
                EXPECT_TRUE(error == ErrNearCriticalStateToTop || error == ErrNearCriticalState ||
                            error == ErrNearCriticalEquation || error == ErrNearCriticalEquationToTop ||
                            error == ErrOtherEquationRoot || error == ErrPressureRange)
                    << at << ": " << MessageShown();
                continue;
            }
            const double P = Value("p");
            ASSERT_EQ(ErrorOf({Units, "y = Volume(R410A, T=" + NumberText(T) + ", P=" + NumberText(P) + ")"}), 0)
                << at << ": " << P << " kPa answered from v, refused from (T, P): " << MessageShown();
            EXPECT_NEAR(Value("y"), v, 1e-5 * v) << at;
        }
    }
}

// A band is named within the range: R410A's equation holds above Pc only from 518.78 K,
// past its 500 K; ammonia's cp at 2.85 Pc (dense at 500 K) was said to be refused up to
// 658.61 K.
TEST_F(MartinHouRefusalTextTest, ABandEndsAtTheRangesTop) {
    for (const char* P : {"4960", "6861.68", "13723"}) {
        EXPECT_EQ(ErrorOf({Units, std::string("y = Volume(R410A, T=400, P=") + P + ")"}), ErrNearCriticalStateToTop);
        EXPECT_EQ(MessageParams[4], "500.00") << P;
        EXPECT_EQ(MessageShown().find("518"), std::string::npos) << MessageShown();
    }
    // Ammonia's cp at 2.85 Pc is refused from 369.96 K past its 600 K.
    EXPECT_EQ(ErrorOf({Units, "y = SpecHeat(Ammonia, T=500, P=32334)"}), ErrNearCriticalSpecHeat) << MessageShown();
    EXPECT_NE(MessageParams[4].find("to its range's top, 600.00 K"), std::string::npos) << MessageParams[4];
}

// R407C's saturated and liquid states end at 340 K: an h above its liquid's there, at a
// pressure whose bubble temperature lies beyond, was "did not converge".
TEST_F(MartinHouRefusalTextTest, ABlendsLiquidBeyondItsEndIsRefusedForThat) {
    for (const char* h : {"165", "170", "175"}) {
        EXPECT_EQ(ErrorOf({Units, std::string("y = Temperature(R407C, P=3843.25, h=") + h + ")"}),
                  ErrBlendLiquidBeyondEnd)
            << h << ": " << MessageShown();
        EXPECT_EQ(MessageParams[1], "340") << MessageShown();
    }
    // Its own liquid at 338.862 K is still found.
    ASSERT_EQ(ErrorOf({Units, "h = Enthalpy(R407C, T=338.862, P=3843.25)", "y = Temperature(R407C, P=3843.25, h=h)"}), 0)
        << MessageShown();
    EXPECT_NEAR(Value("y"), 338.862, 1e-4);
}

// A liquid at the liquid's end itself (0.945 Tc), answered from (T, P), is found again
// from its h and s: the searches land a hair past the end, where the liquid holds only
// next to its saturation pressure.
TEST_F(MartinHouRefusalTextTest, ALiquidAtItsEndIsFoundFromItsOwnValues) {
    for (const char* fluid : {"R141b", "R22", "R134a", "Ammonia"}) {
        for (const char* P : {"1.1", "1.6", "2.5"}) {
            const std::string f = fluid, p = P, at = f + " at 0.945 Tc, " + p + " Pc";
            ASSERT_EQ(ErrorOf({Units, "T = 0.945*T_CRIT(" + f + ")", "P = " + p + "*P_CRIT(" + f + ")",
                               "h = Enthalpy(" + f + ", T=T, P=P)", "s = Entropy(" + f + ", T=T, P=P)"}),
                      0)
                << at << ": " << MessageShown();
            const double T = Value("T"), Pk = Value("P"), h = Value("h"), s = Value("s");
            for (const std::string& inputs : {"P=" + NumberText(Pk) + ", h=" + NumberText(h), "P=" + NumberText(Pk) + ", s=" + NumberText(s),
                                             "h=" + NumberText(h) + ", s=" + NumberText(s)}) {
                const std::string call = "y = Temperature(" + f + ", " + inputs + ")";
                ASSERT_EQ(ErrorOf({Units, call}), 0) << call << ": " << MessageShown();
                EXPECT_NEAR(Value("y"), T, 1e-4) << call;
            }
        }
    }
}

}  // namespace
}  // namespace qel::test
