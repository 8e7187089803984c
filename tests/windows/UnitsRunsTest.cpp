#include <gtest/gtest.h>
#include "windows/UnitsRuns.h"

namespace qel {
namespace {

constexpr TScriptLevel B = TScriptLevel::Base, R = TScriptLevel::Raised, L = TScriptLevel::Lowered;

TEST(UnitsRunsTest, WhatFollowsACaretIsRaisedAndWhatFollowsAnUnderscoreLowered) {
    struct Case {
        std::string units;
        std::vector<TScriptRun> runs;
    };
    const Case cases[] = {
        {"[m^3/kg]", {{"[m", B}, {"3", R}, {"/kg]", B}}},
        {"[m**3/kg]", {{"[m", B}, {"3", R}, {"/kg]", B}}},
        {"[W/m^2-K]", {{"[W/m", B}, {"2", R}, {"-K]", B}}},
        {"[kg*m^2/s^2]", {{"[kg*m", B}, {"2", R}, {"/s", B}, {"2", R}, {"]", B}}},
        {"[m^-3]", {{"[m", B}, {"-3", R}, {"]", B}}},
        {"[m^2 K]", {{"[m", B}, {"2", R}, {" K]", B}}},
        {"[kJ/kg_air]", {{"[kJ/kg", B}, {"air", L}, {"]", B}}},
        {"[m_a_b]", {{"[m", B}, {"a,b", L}, {"]", B}}},
        {"[s\\m^3]", {{"[s\\m", B}, {"3", R}, {"]", B}}},
        {"[kPa]", {{"[kPa]", B}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitsRuns(c.units), c.runs) << c.units;
}

TEST(UnitsRunsTest, ANamesPartsAfterTheFirstUnderscoreAreOneLoweredRun) {
    struct Case {
        std::string name;
        std::vector<TScriptRun> runs;
    };
    const Case cases[] = {
        {"T_in_1", {{"T", B}, {"in,1", L}}},
        {"h_out", {{"h", B}, {"out", L}}},
        {"T__a", {{"T", B}, {"a", L}}},
        {"X[2]", {{"X[2]", B}}},
        {"_x", {{"_x", B}}},
    };
    for (const Case& c : cases) EXPECT_EQ(NameRuns(c.name), c.runs) << c.name;
}

}  // namespace
}  // namespace qel
