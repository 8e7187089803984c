/*
 * Checks two families of property unit conversions and the unit labels, row by row from tables.
 * One family converts between the user's units and SI models and obeys the flag
 * ConvertPropertyUnits; the other serves models written in English units, ignores that flag and
 * also takes a molar mass. The conversions change their argument in place and read the global
 * UnitSettings, so a test calls Use before converting. The input conversions to English units also
 * report impossible temperatures and pressures through ErrorCode.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/units/PropertyUnits.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

// Unit settings as a test names them.
struct Units {
    uint8_t system;    // 0 SI, 1 English
    uint8_t absolute;  // K or R
    // With 0 the pressure unit is kPa in SI and psia in English.
    uint8_t altPressure;  // bar or atm
    // 1 puts energies, entropy and volume on a per-mole basis, 0 on a per-mass basis.
    uint8_t molar;
};
constexpr Units SI_C{0, 0, 0, 0}, SI_K{0, 1, 0, 0}, SI_bar{0, 0, 1, 0}, SI_molar{0, 0, 0, 1};
constexpr Units EN_F{1, 0, 0, 0}, EN_R{1, 1, 0, 0}, EN_atm{1, 0, 1, 0}, EN_molar{1, 0, 0, 1};

class PropertyUnitsTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // The SI pair does nothing while this flag is 0, so it is set before each test; the tests
        // that need it clear turn it off themselves.
        ConvertPropertyUnits = 1;
    }
    // Writes the four settings into the global UnitSettings, where they stay until the next call.
    // Other settings are left as they are.
    static void Use(const Units& u) {
        UnitSettings.UnitSystem = u.system;
        UnitSettings.AbsoluteTemperature = u.absolute;
        UnitSettings.PressureUnit = u.altPressure;
        UnitSettings.MolarBasis = u.molar;
    }
};

::testing::AssertionResult Near(Extended actual, Extended expected) {
    // The tolerance is relative above 1 and absolute below it: 373.15 may be off by about 3.7E-13,
    // while 0.001 may be off by 1E-15. A result that is not a number fails, because its comparison
    // is false.
    const Extended tolerance = 1E-15L * std::fmax(1, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

// OutputOnly marks quantities that are results and not inputs: the input conversion must return
// them unchanged.
enum Direction { Both, OutputOnly };

// SI models: a value in the user's units and the same value in the models' SI units.
struct SiRow {
    Units units;
    TQuantityCode code;
    Extended user;
    Extended internal;
    Direction direction;
};

// Each row is read both ways. For code 1 in F, 212 goes in as (212 + 459.67) / 1.8 = 373.15 K and
// comes out as 212 again. Specific volume and density use the same number in opposite directions:
// 10 ft^3/lb_m times 0.06242797 is 0.6242797, while 62.42797 lb_m/ft^3 divided by it is 1000.
const SiRow kSiRows[] = {
    // Temperature and the temperatures of moist air.
    {EN_F, 1, 32, 273.15L, Both},
    {EN_F, 1, 212, 373.15L, Both},
    {EN_F, 11, -40, 233.15L, Both},
    {EN_F, 12, 32, 273.15L, Both},
    {EN_R, 1, 491.67L, 273.15L, Both},
    {EN_R, 11, 540, 300, Both},
    {SI_C, 1, 25, 298.15L, Both},
    {SI_C, 12, -273.15L, 0, Both},
    {SI_K, 1, 300, 300, Both},
    // Pressure.
    {EN_atm, 2, 1, 101.325L, Both},
    {EN_F, 2, 100, 689.4758L, Both},
    {SI_bar, 2, 1, 100, Both},
    {SI_C, 2, 101.325L, 101.325L, Both},
    // Per-mass energies, entropy, volume, density, surface tension.
    {EN_F, 3, 100, 232.6L, Both},
    {EN_F, 4, 1, 2.326L, Both},
    {EN_F, 5, 1, 4.18689L, Both},
    {EN_F, 6, 10, 0.6242797L, Both},
    {EN_F, 15, 62.42797L, 1000, Both},
    {EN_F, 16, 0.06852176L, 1, Both},
    {SI_C, 3, 100, 100, Both},
    {SI_C, 5, 1.5L, 1.5L, Both},
    {SI_C, 6, 0.8L, 0.8L, Both},
    {SI_C, 15, 998, 998, Both},
    {SI_C, 16, 0.072L, 0.072L, Both},
    // No mass or molar conversion in the SI pair.
    {SI_molar, 3, 5000, 5000, Both},
    {EN_molar, 3, 100, 232.6L, Both},
    // Results only: specific heat, viscosity, conductivity.
    {EN_F, 8, 1, 4.18689L, OutputOnly},
    {EN_F, 9, 2.4191L, 0.001L, OutputOnly},
    {EN_F, 10, 0.57782L, 1, OutputOnly},
    {SI_C, 8, 4.18L, 4.18L, OutputOnly},
    {SI_C, 9, 0.001L, 0.001L, OutputOnly},
    {SI_C, 10, 0.6L, 0.6L, OutputOnly},
    // Quantities without units and codes outside the table are left alone.
    {EN_F, 7, 0.5L, 0.5L, Both},
    {EN_F, 13, 0.01L, 0.01L, Both},
    {EN_F, 14, 0.6L, 0.6L, Both},
    {EN_F, 17, 28.97L, 28.97L, Both},
    {EN_F, 0, 12, 12, Both},
    {EN_F, -1, 12, 12, Both},
};

TEST_F(PropertyUnitsTest, SiConversionsMatchEveryTableRowBothWays) {
    for (const SiRow& r : kSiRows) {
        Use(r.units);
        // to_string widens the 8-bit setting to an integer, so the message shows a digit and not a
        // control character.
        const std::string where = "system " + std::to_string(r.units.system) + " code " + std::to_string(r.code);
        // The conversions overwrite their argument, so they work on copies and the row keeps its
        // expected values.
        Extended out = r.internal;
        ConvertOutputFromSI(r.code, out);
        EXPECT_TRUE(Near(out, r.user)) << "output " << where;
        Extended in = r.user;
        ConvertInputToSI(r.code, in);
        if (r.direction == Both) {
            EXPECT_TRUE(Near(in, r.internal)) << "input " << where;
        } else {
            // Compared exactly, not within a tolerance, because the value must not have been
            // touched.
            EXPECT_EQ(in, r.user) << "input " << where << " has no conversion";
        }
    }
    // The SI pair raises no error on these rows, not even for -273.15 C, which is exactly 0 K.
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(PropertyUnitsTest, SiConversionsDoNothingWhileTheFlagIsClear) {
    ConvertPropertyUnits = 0;
    for (const Units& u : {SI_C, SI_K, SI_bar, EN_F, EN_R, EN_atm}) {
        Use(u);
        for (TQuantityCode code = 1; code <= 16; ++code) {
            // With the flag set, 300 F would become about 422.04 K, so an unchanged 300 shows that
            // the step was skipped. Where the units already agree, as for K, the value would stay
            // 300 in either case.
            Extended in = 300, out = 300;
            ConvertInputToSI(code, in);
            ConvertOutputFromSI(code, out);
            EXPECT_EQ(in, 300) << "code " << code;
            EXPECT_EQ(out, 300) << "code " << code;
        }
    }
}

// English-unit models: a value in the user's units and the same value in the models'
// English units (R or F by the sign of the temperature code, psia, Btu/lb_m, ...).
struct EnglishRow {
    Units units;
    // The sign selects a variant. For temperature, 1 means R and -1 means F in the model; for
    // viscosity and conductivity results, a positive code starts from SI and a negative one from
    // English units. For pressure and volume the rows give the same result with either sign.
    int32_t code;
    Extended user;
    Extended model;
    // Matters on the molar basis for codes 3 to 6. The other rows pass 1, or a value that must
    // have no effect, as for temperature.
    Extended molarMass;
    Direction direction;
};

// For 25 C, code 1 gives 25 * 1.8 + 491.67 = 536.67 R and code -1 gives 77 F. On the molar basis
// both steps apply: 100 kJ/kmol with a molar mass of 20 is 5 kJ/kg, and times 0.42992 that is
// 2.1496 Btu/lb_m.
const EnglishRow kEnglishRows[] = {
    // To and from R.
    {SI_C, 1, 25, 536.67L, 1, Both},
    {SI_K, 1, 300, 540, 1, Both},
    {EN_F, 1, 77, 536.67L, 1, Both},
    {EN_R, 1, 540, 540, 1, Both},
    // To and from F.
    {SI_C, -1, 25, 77, 1, Both},
    {SI_C, -1, 100, 212, 1, Both},
    {SI_K, -1, 300, 80.33L, 1, Both},
    {EN_F, -1, 77, 77, 1, Both},
    {EN_R, -1, 540, 80.33L, 1, Both},
    // Pressure with the models' own factors.
    {SI_C, 2, 100, 14.5084L, 1, Both},
    {SI_bar, 2, 1, 14.5084L, 1, Both},
    {EN_F, 2, 14.7L, 14.7L, 1, Both},
    {EN_atm, 2, 1, 14.697L, 1, Both},
    {SI_C, -2, 100, 14.5084L, 1, Both},
    // Energies, entropy, volume.
    {SI_C, 3, 100, 42.992L, 1, Both},
    {SI_C, 4, 1, 0.42992L, 1, Both},
    {SI_C, 5, 1, 0.238846L, 1, Both},
    {SI_C, 6, 1, 16.01846L, 1, Both},
    {SI_C, -6, 1, 16.01846L, 1, Both},
    {EN_F, 3, 50, 50, 1, Both},
    {EN_F, 5, 0.3L, 0.3L, 1, Both},
    {EN_F, 6, 2, 2, 1, Both},
    // Molar basis: per-mole values divided by the molar mass going in, multiplied coming out.
    {SI_molar, 3, 100, 2.1496L, 20, Both},
    {SI_molar, 5, 40, 2 * 0.238846L, 20, Both},
    {SI_molar, 6, 20, 16.01846L, 20, Both},
    {EN_molar, 4, 100, 4, 25, Both},
    {EN_molar, 6, 50, 2, 25, Both},
    {EN_molar, 1, 77, 536.67L, 25, Both},  // temperature is not per mole
    // Quality, specific heat, density are left alone.
    {SI_C, 7, 0.25L, 0.25L, 1, Both},
    {SI_C, 8, 4.2L, 4.2L, 1, Both},
    {EN_molar, 15, 60, 60, 25, Both},
    // Viscosity and conductivity results: a positive code from SI, a negative one from English.
    {SI_C, 9, 0.001L, 0.001L, 1, OutputOnly},
    {EN_F, 9, 2.4191L, 0.001L, 1, OutputOnly},
    {SI_C, -9, 0.001L, 2.4191L, 1, OutputOnly},
    {EN_F, -9, 2.4191L, 2.4191L, 1, OutputOnly},
    {SI_C, 10, 0.6L, 0.6L, 1, OutputOnly},
    {EN_F, 10, 0.5778L, 1, 1, OutputOnly},
    {SI_C, -10, 1, 0.5778L, 1, OutputOnly},
    {EN_F, -10, 0.5778L, 0.5778L, 1, OutputOnly},
};

TEST_F(PropertyUnitsTest, EnglishConversionsMatchEveryTableRowBothWays) {
    for (const EnglishRow& r : kEnglishRows) {
        Use(r.units);
        const std::string where = "system " + std::to_string(r.units.system) + " molar " +
                                  std::to_string(r.units.molar) + " code " + std::to_string(r.code);
        Extended out = r.model;
        // Coming out, the steps are undone: 2.1496 / 0.42992 is 5, and times the molar mass of 20
        // it is 100 again.
        ConvertOutputFromEnglish(r.code, out, r.molarMass);
        EXPECT_TRUE(Near(out, r.user)) << "output " << where;
        Extended in = r.user;
        ConvertInputToEnglish(r.code, in, r.molarMass);
        if (r.direction == Both) {
            EXPECT_TRUE(Near(in, r.model)) << "input " << where;
        } else {
            EXPECT_EQ(in, r.user) << "input " << where << " has no conversion";
        }
        // Checked inside the loop, so that a row which sets an error is named in the message.
        EXPECT_EQ(ErrorCode, 0) << where;
    }
}

TEST_F(PropertyUnitsTest, EnglishConversionsIgnoreTheSiFlag) {
    ConvertPropertyUnits = 0;
    Use(SI_C);
    Extended t = 25;
    ConvertInputToEnglish(1, t, 1);
    EXPECT_TRUE(Near(t, 536.67L));
    // Continues from the converted value, so this is a true round trip: 25 C to 536.67 R and back.
    ConvertOutputFromEnglish(1, t, 1);
    EXPECT_TRUE(Near(t, 25));
}

TEST_F(PropertyUnitsTest, EnglishModelFactorsDifferFromTheSiPair) {
    // The English-unit models' factors are their own (0.145084, 14.697, 0.5778), yet
    // each pair gives back what went in.
    Use(EN_atm);
    Extended p = 1;
    ConvertInputToSI(2, p);
    EXPECT_TRUE(Near(p, 101.325L));
    Use(SI_C);
    // p still holds the 101.325 kPa from the SI step, so the order of these calls matters. The
    // models' own kPa factor is applied to it, not the 14.697 they use for atm.
    ConvertInputToEnglish(2, p, 1);
    EXPECT_TRUE(Near(p, 101.325L * 0.145084L));  // 14.7007..., not 14.696
    ConvertOutputFromEnglish(2, p, 1);
    EXPECT_TRUE(Near(p, 101.325L));

    Use(EN_F);
    Extended kSi = 1, kEnglish = 1;
    ConvertOutputFromSI(10, kSi);
    ConvertOutputFromEnglish(10, kEnglish, 1);
    // The two factors differ by 0.00002, far more than the tolerance, so mixing up the pairs would
    // fail here.
    EXPECT_TRUE(Near(kSi, 0.57782L));
    EXPECT_TRUE(Near(kEnglish, 0.5778L));
}

TEST_F(PropertyUnitsTest, ImpossibleInputsSetErrorsButAreStillConverted) {
    // The error reports the input but does not stop the conversion: -300 C still becomes -300 *
    // 1.8 + 491.67 = -48.33 R. The limit is absolute zero in the model's scale, so -273 C passes
    // with 0.27 R left. A pressure of exactly 0 is accepted.
    struct Case { Units units; int32_t code; Extended in, out; int32_t error; };
    const Case cases[] = {
        {SI_C, 1, -300, -48.33L, ErrNegativeAbsoluteTemperature},   // negative Rankine value
        {SI_C, -1, -300, -508, ErrNegativeAbsoluteTemperature},     // below -459.67 F
        {SI_C, 1, -273, 0.27L, 0},
        {SI_C, -1, -273, -459.4L, 0},
        {SI_K, 1, -1, -1.8L, ErrNegativeAbsoluteTemperature},
        {SI_K, -1, -1, -461.47L, ErrNegativeAbsoluteTemperature},
        {EN_R, 1, -0.5L, -0.5L, ErrNegativeAbsoluteTemperature},
        {EN_F, -1, -460, -460, ErrNegativeAbsoluteTemperature},
        {EN_F, 1, -459, 0.67L, 0},
        {SI_C, 2, -1, -0.145084L, ErrNegativeAbsolutePressure},
        {SI_bar, 2, -0.5L, -7.2542L, ErrNegativeAbsolutePressure},
        {EN_atm, 2, -0.1L, -1.4697L, ErrNegativeAbsolutePressure},
        {EN_F, -2, -3, -3, ErrNegativeAbsolutePressure},
        {EN_F, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Use(c.units);
        // Cleared for each case, since an error from the row before would otherwise show up in a
        // valid one.
        ErrorCode = 0;
        Extended v = c.in;
        ConvertInputToEnglish(c.code, v, 1);
        EXPECT_TRUE(Near(v, c.out)) << "code " << c.code << " value " << c.in;
        EXPECT_EQ(ErrorCode, c.error) << "code " << c.code << " value " << c.in;
    }
}

TEST_F(PropertyUnitsTest, UnitLabelsFollowTheUnitSettings) {
    struct Case { Units units; TQuantityCode code; const char* label; };
    // The K or R setting changes the temperature labels, including those of moist air, but not
    // compound units: entropy reads kJ/kg-K even when temperatures are in C. The molar setting
    // leaves viscosity, conductivity and surface tension alone.
    const Case cases[] = {
        {SI_C, 1, "C"}, {SI_K, 1, "K"}, {EN_F, 1, "F"}, {EN_R, 1, "R"},
        {SI_K, 11, "K"}, {EN_F, 12, "F"},
        {SI_C, 2, "kPa"}, {SI_bar, 2, "bar"}, {EN_F, 2, "psia"}, {EN_atm, 2, "atm"},
        {SI_C, 3, "kJ/kg"}, {SI_molar, 4, "kJ/kmol"}, {EN_F, 3, "Btu/lb_m"}, {EN_molar, 4, "Btu/lbmol"},
        {SI_C, 5, "kJ/kg-K"}, {SI_molar, 5, "kJ/kmol-K"}, {EN_F, 5, "Btu/lb_m-R"}, {EN_molar, 5, "Btu/lbmol-R"},
        {SI_C, 6, "m^3/kg"}, {SI_molar, 6, "m^3/kmol"}, {EN_F, 6, "ft^3/lb_m"}, {EN_molar, 6, "ft^3/lbmol"},
        {SI_C, 9, "kg/m-s"}, {EN_molar, 9, "lb_m/ft-hr"},
        {SI_molar, 10, "W/m-K"}, {EN_F, 10, "Btu/hr-ft-R"},
        {SI_C, 15, "kg/m^3"}, {SI_molar, 15, "kmol/m^3"}, {EN_F, 15, "lb_m/ft^3"}, {EN_molar, 15, "lbmol/ft^3"},
        {SI_molar, 16, "N/m"}, {EN_F, 16, "lb_f/ft"},
        {SI_molar, 17, "kg/kmol"}, {EN_molar, 17, "lb_m/lbmol"},
        {SI_C, 7, ""}, {EN_F, 8, ""}, {SI_C, 13, ""}, {EN_F, 14, ""},
        {SI_C, 0, ""}, {SI_C, 18, ""}, {SI_C, -1, ""},
    };
    for (const Case& c : cases) {
        Use(c.units);
        // Starts with text in it, so a code without a label has to empty the string; leaving it
        // untouched would fail. This covers quantities without units as well as the codes 0, 18
        // and -1.
        std::string text = "stale";
        QuantityUnitLabel(c.code, text);
        // The cast makes the 8-bit setting print as a number; streamed directly it would print as
        // a character.
        EXPECT_EQ(text, c.label) << "system " << int(c.units.system) << " code " << c.code;
    }
}

}  // namespace
}  // namespace qel
