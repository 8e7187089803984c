#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include "core/errors/ErrorState.h"
#include "properties/PropertyTestSupport.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using test::CallProperty;
using IdealGasFluidTest = test::QelTest;

constexpr TPropertyIndicator T = piTemperature, P = piPressure;

TEST_F(IdealGasFluidTest, ReferenceStatesOfFormationEnthalpyAndAbsoluteEntropy) {
    test::UseSIUnits(true, true);
    auto co2 = MakeFluidObject(9);
    EXPECT_NEAR(CallProperty(*co2, &TFluidObject::Enthalpy, {{T, 298.15L}}), -393520, 1e-7);
    auto n2 = MakeFluidObject(12);
    EXPECT_NEAR(CallProperty(*n2, &TFluidObject::Entropy, {{T, 298.15L}, {P, 100}}), 191.502, 1e-9);
    auto h2o = MakeFluidObject(11);
    EXPECT_NEAR(CallProperty(*h2o, &TFluidObject::SpecHeat, {{T, 300}}), 33.73, 0.01);
    EXPECT_EQ(ErrorCode, 0);
    test::UseSIUnits(true);
    auto co2Mass = MakeFluidObject(9);
    EXPECT_NEAR(CallProperty(*co2Mass, &TFluidObject::Enthalpy, {{T, 298.15L}}), -393520 / 44.01L, 1e-9);
}

// One gas of the NASA polynomial file (McBride, Gordon and Reno, NASA TM-4513):
// Cp/R, H/RT and S/R at 1 bar.
struct Nasa7 {
    Extended Tmid = 1000;
    std::array<Extended, 7> Low{}, High{};
    const std::array<Extended, 7>& At(Extended t) const { return t <= Tmid ? Low : High; }
    Extended Cp(Extended t) const {
        const auto& a = At(t);
        return R * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
    }
    Extended H(Extended t) const {
        const auto& a = At(t);
        return R * t * (a[0] + t * (a[1] / 2 + t * (a[2] / 3 + t * (a[3] / 4 + t * a[4] / 5))) + a[5] / t);
    }
    Extended S(Extended t) const {
        const auto& a = At(t);
        return R * (a[0] * std::log(t) + t * (a[1] + t * (a[2] / 2 + t * (a[3] / 3 + t * a[4] / 4))) + a[6]);
    }
    static constexpr Extended R = 8.314462618L;  // kJ/kmol-K
};

std::map<std::string, Nasa7> ReadNasaFile() {
    std::ifstream in(test::TestDataFolder() + "/gases/nasa7-polynomials.csv");
    std::map<std::string, Nasa7> gases;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::stringstream fields(line);
        std::string name, cell;
        std::getline(fields, name, ',');
        std::vector<Extended> numbers;
        for (int k = 0; k < 17 && std::getline(fields, cell, ','); ++k) numbers.push_back(std::stold(cell));
        Nasa7 gas;
        gas.Tmid = numbers[1];
        for (int k = 0; k < 7; ++k) {
            gas.Low[k] = numbers[3 + k];
            gas.High[k] = numbers[10 + k];
        }
        gases[name] = gas;
    }
    return gases;
}

TEST_F(IdealGasFluidTest, AgreesWithTheNasaPolynomialsWithinTheFitsAccuracy) {
    // The gases' specific-heat fits are good to about 1 % between 300 and 1500 K;
    // NO2 and SO2 (2 % low near 1500 K) less so. CH4's fit follows the JANAF table
    // (71.8 kJ/kmol-K at 1000 K), which lies 2.5 to 4 % below the NASA polynomial.
    // Enthalpy changes and entropies integrate them.
    struct Case {
        int32_t index;
        const char* name;
        double cpPercent;
        double hPercent;
        double sPercent = 0.5;
    };
    const Case gases[] = {{4, "CH4", 4.0, 2.5, 0.7}, {5, "C2H6", 1.0, 1.0}, {6, "C3H8", 1.0, 1.0}, {8, "CO", 1.0, 1.0},
                          {9, "CO2", 1.0, 1.0}, {10, "H2", 1.0, 1.0}, {11, "H2O", 1.2, 1.0}, {12, "N2", 1.0, 1.0},
                          {13, "NO2", 2.0, 1.5},  {14, "O2", 1.0, 1.0}, {25, "SO2", 2.0, 1.0}, {27, "NO", 1.0, 1.0}};
    const auto nasa = ReadNasaFile();
    ASSERT_EQ(nasa.size(), 22u);
    test::UseSIUnits(true, true);
    for (const Case& c : gases) {
        const Nasa7& ref = nasa.at(c.name);
        auto gas = MakeFluidObject(c.index);
        const Extended h298 = CallProperty(*gas, &TFluidObject::Enthalpy, {{T, 298.15L}});
        for (Extended t : {300.0L, 1000.0L, 1500.0L}) {
            const Extended cp = CallProperty(*gas, &TFluidObject::SpecHeat, {{T, t}});
            EXPECT_NEAR(cp, ref.Cp(t), ref.Cp(t) * c.cpPercent / 100) << c.name << " cp at " << t;
            const Extended rise = CallProperty(*gas, &TFluidObject::Enthalpy, {{T, t}}) - h298;
            const Extended refRise = ref.H(t) - ref.H(298.15L);
            EXPECT_NEAR(rise, refRise, std::fabs(refRise) * c.hPercent / 100 + 5) << c.name << " h rise at " << t;
            const Extended s = CallProperty(*gas, &TFluidObject::Entropy, {{T, t}, {P, 100}});
            EXPECT_NEAR(s, ref.S(t), ref.S(t) * c.sPercent / 100) << c.name << " s at " << t;
        }
        ClearErrorState();
    }
}

TEST_F(IdealGasFluidTest, RangeWarningsNameTheGasAndItsRange) {
    test::UseSIUnits(true);
    auto c2h6 = MakeFluidObject(5);
    CallProperty(*c2h6, &TFluidObject::Enthalpy, {{T, 2000}});
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText,
              "C2H6 property correlations may not be accurate for temperatures outside of the range 250 K < T < 1500 K.");
    ClearErrorState();
    CallProperty(*c2h6, &TFluidObject::Entropy, {{T, 2000}, {P, 100}});
    EXPECT_EQ(MessageText,
              "C2H6 property correlations may not be accurate for temperatures outside of the range 250<T<1500");
}

TEST_F(IdealGasFluidTest, GasesWithoutTransportDataSayWhy) {
    test::UseSIUnits(true);
    auto no = MakeFluidObject(27);
    CallProperty(*no, &TFluidObject::Viscosity, {{T, 300}});
    EXPECT_EQ(ErrorCode, 137);
    ClearErrorState();
    auto no2 = MakeFluidObject(13);
    CallProperty(*no2, &TFluidObject::Viscosity, {{T, 300}});
    EXPECT_EQ(LoadMessageText(ErrorCode), "Viscosity data are not available for this substance.");
    ClearErrorState();
    auto so2 = MakeFluidObject(25);
    CallProperty(*so2, &TFluidObject::Conductivity, {{T, 1000}});
    EXPECT_EQ(ErrorCode, 137);
    ClearErrorState();
    EXPECT_GT(CallProperty(*so2, &TFluidObject::Viscosity, {{T, 1000}}), 0);
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
