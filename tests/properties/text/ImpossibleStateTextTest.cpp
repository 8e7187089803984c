// Property calls whose inputs describe no state of the substance: a negative absolute
// pressure, a volume that is not above zero, or a volume so small that the equation
// answers with a negative pressure or one far beyond its range. Every fluid family
// refuses them with a message instead of printing a number.
#include <gtest/gtest.h>

#include <string>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using ImpossibleStateTextTest = PropertyTextTest;

TEST_F(ImpossibleStateTextTest, EveryFamilyRefusesAStateThatCannotExist) {
    struct Case {
        const char* call;
        int32_t message;
        const char* shownPart;  // a part of the message the user reads
    };
    const Case cases[] = {
        // Ideal gases: the relations would give a negative volume or pressure.
        {"Volume(Air, T=300, P=-100)", ErrNegativeAbsolutePressure, "pressure"},
        {"Volume(N2, T=300, P=-100)", ErrNegativeAbsolutePressure, "pressure"},
        {"Volume(CH4, T=300, P=-100)", ErrNegativeAbsolutePressure, "pressure"},
        {"Enthalpy(Air, P=-100, v=1)", ErrNegativeAbsolutePressure, "pressure"},
        {"Pressure(Air, T=300, v=-1)", ErrParameterOutOfRange, "-1 in Air"},
        {"Pressure(O2, T=300, v=0)", ErrParameterOutOfRange, "0 in O2"},
        {"Pressure(Air, T=-10, v=1)", ErrNegativeAbsoluteTemperature, "temperature"},
        // High-accuracy fluids: the equation's pressure of a volume far below the
        // liquid's is negative or many times the highest pressure of its range.
        {"Pressure(Nitrogen, T=300, v=1E-6)", ErrPressureRange, "0 < P [kPa] < "},
        {"Pressure(Nitrogen, T=300, v=0.0005)", ErrPressureRange, "0 < P [kPa] < "},
        {"Entropy(Nitrogen, T=300, v=1E-6)", ErrPressureRange, "0 < P [kPa] < "},
        {"Pressure(R134a_ha, T=300, v=1E-5)", ErrPressureRange, "0 < P [kPa] < "},
        {"Pressure(Steam_IAPWS, T=300, v=1E-30)", ErrPressureRange, "0 < P [kPa] < "},
        {"Pressure(R32, T=300, v=-1)", ErrParameterOutOfRange, "-1 in R32"},
        // Water: its liquid has the saturated liquid's volume at every pressure.
        {"Pressure(Water, T=300, v=-1)", ErrParameterOutOfRange, "-1 in Water"},
        {"Pressure(Water, T=300, v=1E-6)", ErrNoStateOfTAnd, "v lies below"},
        {"Enthalpy(Water, T=300, v=0.0005)", ErrNoStateOfTAnd, "v lies below"},
        {"Pressure(Steam, T=300, v=-1)", ErrParameterOutOfRange, "-1 in Steam"},
        // Martin-Hou: a liquid this small would lie far above the range's pressures.
        {"Pressure(R134a, T=300, v=1E-5)", ErrPressureRange, "< P [kPa] < "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf({"$UNITS SI K kPa", std::string("y = ") + c.call}), c.message) << c.call;
        EXPECT_NE(MessageShown().find(c.shownPart), std::string::npos) << c.call << ": " << MessageShown();
    }
}

TEST_F(ImpossibleStateTextTest, StatesInsideTheRangeAreStillFoundFromTheirVolume) {
    // The refusals above stop at the edges of the range: the volume of a state at the
    // highest pressure of the range, or of the model's own liquid, finds it again.
    Solve(Text({"$UNITS SI K kPa", "v1 = Volume(Nitrogen, T=300, P=1000000)", "p1 = Pressure(Nitrogen, T=300, v=v1)",
                "v2 = Volume(R134a_ha, T=300, P=70000)", "p2 = Pressure(R134a_ha, T=300, v=v2)",
                "v3 = Volume(Water, T=300, P=1000)", "p3 = Pressure(Water, T=300, v=v3)",
                "v4 = Volume(Air, T=300, P=100)", "p4 = Pressure(Air, T=300, v=v4)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_NEAR(Value("p1"), 1000000, 1e-2);
    EXPECT_NEAR(Value("p2"), 70000, 1e-3);
    // The model's liquid at 300 K is the saturated liquid: its pressure is the vapour
    // pressure (3.53 kPa).
    EXPECT_NEAR(Value("p3"), 3.53, 0.01);
    EXPECT_NEAR(Value("p4"), 100, 1e-9);
}

}  // namespace
}  // namespace qel::test
