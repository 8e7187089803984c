// Property calls at the edges of what their models say: the phase that T and P fix,
// the pressure limit of the fast water model, a blend's liquid above the temperature
// its latent heat was fitted to, and a unit directive naming a unit the program does
// not have.
#include <gtest/gtest.h>

#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using FluidCallEdgesTextTest = PropertyTextTest;

TEST_F(FluidCallEdgesTextTest, QualityOfTAndPIsThePhaseMarkerAwayFromSaturation) {
    struct Case {
        const char* call;
        double quality;
    };
    const Case cases[] = {
        // R134a boils at 300 K at 702 kPa, water at 500 K at 2639 kPa.
        {"Quality(R134a, T=300, P=100)", 100},    {"Quality(R134a, T=250, P=1000)", -100},
        {"Quality(Water, T=500, P=100)", 100},    {"Quality(Water, T=300, P=1000)", -100},
        {"Quality(Steam, T=500, P=100)", 100},    {"Quality(Steam, T=300, P=1000)", -100},
        {"Quality(R134a_ha, T=300, P=100)", 100}, {"Quality(R410A, T=300, P=5000)", -100},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("x = ") + c.call}), 0) << c.call << ": " << MessageShown();
        EXPECT_EQ(Value("x"), c.quality) << c.call;
    }
    // On the saturation line T and P fix no phase.
    for (const char* fluid : {"R134a", "Water"}) {
        const std::string f = fluid;
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "x = Quality(" + f + ", T=350, P=Pressure(" + f + ", T=350, x=0))"}),
                  ErrAtSaturation)
            << fluid;
    }
}

TEST_F(FluidCallEdgesTextTest, WaterIsComputedUpTo350AtmospheresInEveryPressureUnit) {
    // 350 atm: 35,463.75 kPa, 354.6375 bar, 5,143.6 psia.
    struct Case {
        const char* units;
        double below, above;
    };
    const Case cases[] = {{"$UNITS SI K kPa", 35400, 35500},
                          {"$UNITS SI K bar", 354.5, 354.7},
                          {"$UNITS ENG F psia", 5143, 5144},
                          {"$UNITS ENG F atm", 349.9, 350.1}};
    for (const Case& c : cases) {
        const bool english = std::string(c.units).find("ENG") != std::string::npos;
        const std::string t = english ? "400" : "500";
        EXPECT_EQ(ErrorOf({c.units, "v = Volume(Water, T=" + t + ", P=" + Num(c.below) + ")"}), 0)
            << c.units << ": " << MessageShown();
        EXPECT_EQ(ErrorOf({c.units, "v = Volume(Water, T=" + t + ", P=" + Num(c.above) + ")"}), ErrWaterPressureTooHigh)
            << c.units;
    }
}

TEST_F(FluidCallEdgesTextTest, ABlendsLiquidAboveItsFittedLatentHeatIsRefusedAsALiquid) {
    // R407C boils at 345 K at 3551 kPa: 4000 kPa is its compressed liquid, the vapour
    // at 3000 kPa is computed.
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(R407C, T=345, P=4000)"}), ErrBlendSaturationRange);
    EXPECT_NE(MessageShown().find("liquid states of this blend are computed only up to 340 K"), std::string::npos)
        << MessageShown();
    EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", "h = Enthalpy(R407C, T=345, P=3000)"}), 0) << MessageShown();
}

TEST_F(FluidCallEdgesTextTest, AUnitWordTheProgramDoesNotHaveIsRefused) {
    // MPa is no pressure unit of the program: left unseen, pressures would stay in kPa.
    EXPECT_EQ(ErrorOf({"$UNITS SI MASS K MPA", "p = Pressure(R134a, T=300, x=0)"}), ErrBadUnitTerm);
    EXPECT_NE(MessageShown().find("MPA"), std::string::npos) << MessageShown();
    EXPECT_EQ(ErrorOf({"$UNITS SI K J", "p = Pressure(R134a, T=300, x=0)"}), ErrBadUnitTerm);
    // Every word the directive knows, and the energy unit each system already has.
    for (const char* units : {"$UNITS SI C kPa kJ MASS DEG", "$UNITS SI K bar MOLAR RAD", "$UNITS ENG F psia Btu",
                              "$UNITS ENG R atm MOL"})
        EXPECT_EQ(ErrorOf({units, "y = 1"}), 0) << units << ": " << MessageShown();
}

}  // namespace
}  // namespace qel::test
