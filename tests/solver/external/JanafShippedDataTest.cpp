#include <gtest/gtest.h>

#include <cmath>
#include "platform/FileNames.h"
#include "solver/external/JanafData.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using JanafShippedDataTest = test::QelTest;

// The shipped data file sits in the program's library folder.
std::string ShippedFolder() { return platform::JoinPath(test::ProgramDataFolder(), "USERLIB"); }

TJanafValues At(const char* name, Extended t) {
    TJanafValues values;
    EXPECT_EQ(ReadJanafRecord(ShippedFolder(), name, t, values), "") << name << " at " << t;
    return values;
}

// NIST-JANAF Thermochemical Tables, 4th edition (Chase, 1998), ideal gas at 1 bar:
// Cp and S in kJ/kmol-K, H - H(298.15 K) in kJ/kmol. H at 298.15 K is the
// enthalpy of formation (0 for the elements).
struct TableValue {
    const char* name;
    Extended t, cp, s, rise;
};
const TableValue JanafTable[] = {
    {"N2", 298.15L, 29.124, 191.609, 0},     {"N2", 1000, 32.697, 228.170, 21463},
    {"O2", 298.15L, 29.376, 205.147, 0},     {"O2", 1000, 34.870, 243.578, 22707},
    {"H2O", 298.15L, 33.587, 188.834, 0},    {"H2O", 1000, 41.268, 232.738, 26000},
    {"CO2", 298.15L, 37.129, 213.795, 0},    {"CO2", 1000, 54.308, 269.299, 33397},
    {"CO", 298.15L, 29.142, 197.653, 0},     {"CO", 1000, 33.183, 234.538, 21690},
    {"H2", 298.15L, 28.836, 130.680, 0},     {"H2", 1000, 30.205, 166.221, 20680},
    {"AR", 298.15L, 20.786, 154.845, 0},     {"AR", 1000, 20.786, 179.999, 14589},
    {"HE", 298.15L, 20.786, 126.152, 0},
};

TEST_F(JanafShippedDataTest, EverySubstanceReproducesTheJanafTables) {
    // The polynomial fits hold Cp within 0.15 %, S within 0.02 % and the enthalpy rise
    // within 0.05 % of the tables; a wrong or mistyped coefficient shows far beyond.
    for (const TableValue& v : JanafTable) {
        const TJanafValues at = At(v.name, v.t);
        const TJanafValues reference = At(v.name, 298.15L);
        EXPECT_NEAR(at.Cp, v.cp, v.cp * 0.0015) << v.name << " Cp at " << v.t;
        EXPECT_NEAR(at.S, v.s, v.s * 0.0002) << v.name << " S at " << v.t;
        EXPECT_NEAR(at.H - reference.H, v.rise, v.rise * 0.0005 + 1e-6) << v.name << " H rise at " << v.t;
    }
}

TEST_F(JanafShippedDataTest, EnthalpyIsOnTheFormationScale) {
    // Enthalpies of formation at 298.15 K, kJ/kmol: JANAF for H2O and CO; CO2's fit
    // carries the CODATA value -393510, 12 below JANAF's -393522.
    EXPECT_NEAR(At("H2O", 298.15L).H, -241826, 15);
    EXPECT_NEAR(At("CO", 298.15L).H, -110527, 15);
    EXPECT_NEAR(At("CO2", 298.15L).H, -393522, 15);
    for (const char* element : {"N2", "O2", "H2", "AR", "HE"}) EXPECT_NEAR(At(element, 298.15L).H, 0, 0.01) << element;
}

TEST_F(JanafShippedDataTest, MonatomicGasesFollowTheIdealGasLawsExactly) {
    // Cp = 5/2 R and S(T) = S(298.15) + 5/2 R ln(T / 298.15) for argon and helium,
    // whose electronic states lie far above these temperatures.
    constexpr Extended R = 8.31451L;
    for (const char* gas : {"AR", "HE"}) {
        const TJanafValues start = At(gas, 298.15L);
        for (Extended t : {500.0L, 1000.0L, 3000.0L, 6000.0L}) {
            const TJanafValues at = At(gas, t);
            EXPECT_NEAR(at.Cp, 2.5L * R, 1e-6) << gas << t;
            EXPECT_NEAR(at.S, start.S + 2.5L * R * std::log(t / 298.15L), 1e-4) << gas << t;
            EXPECT_NEAR(at.H - start.H, 2.5L * R * (t - 298.15L), 1e-2) << gas << t;
        }
    }
}

TEST_F(JanafShippedDataTest, WaterVapourEndsAt1000K) {
    // Above 1000 K the fit's Cp runs 1 % above the table at 2000 K (51.68 against
    // 51.18), so the data stop where they are good.
    TJanafValues values;
    EXPECT_EQ(ReadJanafRecord(ShippedFolder(), "H2O", 1000.5L, values),
              "The data for H2O are valid for temperatures between  200 and 1000 K");
    EXPECT_EQ(values.Cp, FailureValue);
}

TEST_F(JanafShippedDataTest, BothCoefficientSetsMeetAt1000K) {
    for (const char* name : {"N2", "O2", "CO2", "CO", "H2"}) {
        const TJanafValues below = At(name, 999.999999L);
        const TJanafValues at = At(name, 1000);
        EXPECT_NEAR(below.Cp, at.Cp, 1e-4) << name;
        EXPECT_NEAR(below.H, at.H, 1e-2) << name;
        EXPECT_NEAR(below.S, at.S, 1e-4) << name;
    }
}

}  // namespace
}  // namespace qel
