// Temperature and pressure from enthalpy and entropy, each call alone: the state's h
// and s are computed at a known (T, P) in one solve, and then given as numbers to
// Temperature(h, s) and Pressure(h, s) in another, with nothing computed before that
// the inverse could start from. Compressed liquids, superheated vapours and states
// above the critical point of every fluid family.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/text/PropertyTextTest.h"
#include "support/NumberText.h"

namespace qel::test {
namespace {

using EnthalpyEntropyInverseTextTest = PropertyTextTest;

struct TInverseState {
    const char* fluid;
    double T, P;  // K, kPa
};

const TInverseState kStates[] = {
    // A compressed liquid of propane just above its vapour pressure: the search on the
    // volume met a second state of the same h and s at 2625 K, outside the range.
    {"Propane_ha", 203.418, 49.29},
    {"Propane_ha", 150, 10000},
    {"Propane_ha", 300, 30000},
    {"Propane_ha", 450, 5000},
    // Compressed liquids of the high-accuracy fluids, R32's above all.
    {"R32", 200, 5000},
    {"R32", 220, 20000},
    {"R32", 250, 30000},
    {"R32", 280, 10000},
    {"R32", 300, 50000},
    {"R32", 320, 60000},
    {"R32", 400, 10000},
    {"R134a_ha", 250, 20000},
    {"R134a_ha", 320, 60000},
    {"Ammonia_ha", 250, 30000},
    {"Nitrogen", 80, 20000},
    {"Oxygen", 100, 50000},
    {"Ethane", 200, 40000},
    // Water: liquid states of the fast model (its liquid's entropy is the saturated
    // liquid's at T), and superheated steam.
    {"Water", 300, 1000},
    {"Water", 350, 5000},
    {"Water", 400, 20000},
    {"Water", 450, 10000},
    {"Water", 600, 1000},
    // Above its critical point the gas, though the model's liquid at 645 K has the same
    // h and s.
    {"Water", 750, 33000},
    {"Steam_IAPWS", 300, 50000},
    {"CarbonDioxide", 250, 40000},
    {"R23", 200, 20000},
    {"Isobutane", 250, 8000},
    // Martin-Hou: superheated vapours far from the saturation line, and states at 1.1
    // times the critical temperature and 1.5 times the critical pressure (R22's
    // critical point is 369.17 K, 4976 kPa; R134a's 374.25 K, 4065 kPa).
    {"R22", 550, 3000},
    {"R134a", 500, 2000},
    {"Ammonia", 550, 5000},
    {"R410A", 450, 3000},
    {"R22", 406.08, 7464},
    {"R134a", 411.68, 6098},
    {"R404A", 379.8, 5601},
    // Next to the critical point a search tried states whose exp overflowed before it
    // moved on, and the statement was refused as an overflow.
    {"Ammonia", 408.8045, 11704.2929},
    {"R141b", 515.7, 4220.424},
    {"R407C", 413.2468, 7410.72},
};

TEST_F(EnthalpyEntropyInverseTextTest, EveryStateIsFoundFromItsEnthalpyAndEntropyAlone) {
    std::string forward = Text({"$UNITS SI K kPa MASS"});
    int n = 0;
    for (const TInverseState& st : kStates) {
        const std::string k = std::to_string(++n), at = "(" + std::string(st.fluid) + ", T=" + Num(st.T) + ", P=" +
                                                        Num(st.P) + ")";
        forward += "h" + k + " = Enthalpy" + at + "\r\ns" + k + " = Entropy" + at + "\r\n";
    }
    Solve(forward);
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    std::vector<double> h, s;
    for (int j = 1; j <= n; ++j) {
        h.push_back(Value("h" + std::to_string(j)));
        s.push_back(Value("s" + std::to_string(j)));
    }
    for (int j = 0; j < n; ++j) {
        const TInverseState& st = kStates[j];
        const std::string inputs = "(" + std::string(st.fluid) + ", h=" + NumberText(h[j]) + ", s=" + NumberText(s[j]) + ")";
        for (const char* function : {"Temperature", "Pressure"}) {
            const std::string call = std::string(function) + inputs;
            EXPECT_EQ(ErrorOf({"$UNITS SI K kPa MASS", "y = " + call}), 0) << call << ": " << MessageShown();
            const double expected = function[0] == 'T' ? st.T : st.P;
            // A liquid's pressure moves a thousand times more than its entropy: 1e-4.
            EXPECT_NEAR(Value("y"), expected, expected * 1e-4) << call;
        }
    }
}

}  // namespace
}  // namespace qel::test
