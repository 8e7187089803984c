/*
 * Checks how units and variable names are cut into runs of text for drawing with raised and
 * lowered parts. Each case compares the complete list of runs, so a wrong split, a wrong level or
 * a mark left in the text all fail. The units need only the string itself. The names also depend
 * on the global subscript preference, which must be set before the call, and give back an accent
 * that belongs to the whole name.
 */
#include <gtest/gtest.h>
#include "core/compiler/CharacterSets.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"
#include "windows/NameDisplayRuns.h"
#include "windows/UnitsRuns.h"

namespace qel {
namespace {

constexpr TScriptLevel B = TScriptLevel::Base, R = TScriptLevel::Raised, L = TScriptLevel::Lowered;

// The mark itself is dropped. A raised part ends at the next operator, blank or bracket, but a
// minus directly after the caret belongs to the exponent: "m^-3" raises "-3", while "m^2-K" raises
// only "2". Successive subscripts merge into one run, "a,b", and an empty string gives no runs.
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

class SolutionNameRunsTest : public test::QelTest {};

// The Solution window shows a name as the tables and the Formatted Equations window
// do: Greek letters, accents and subscripts; only an array element keeps its brackets.
TEST_F(SolutionNameRunsTest, GreekLettersAccentsAndSubscriptsWithTheBracketsKept) {
    using N = TNameLevel;
    struct Case {
        std::string name;
        std::vector<TNameRun> runs;
        TNameAccent accent;
    };
    // Takes the separator in force instead of a fixed comma, since the layout puts it between two
    // subscripts.
    const std::string comma(1, ListSeparator);
    const Case cases[] = {
        {"T_in_1", {{"T"}, {"in", N::Lowered, false, true}, {comma, N::Lowered, false, true}, {"1", N::Lowered, false, true}},
         TNameAccent::None},
        {"eta", {{"h", N::Base, true}}, TNameAccent::None},
        {"eta_pump", {{"h", N::Base, true}, {"pump", N::Lowered, false, true}}, TNameAccent::None},
        {"DELTAT", {{"D", N::Base, true}, {"T"}}, TNameAccent::None},
        {"Q_dot", {{"Q"}}, TNameAccent::Dot},
        {"Q_dot_in", {{"Q"}, {"in", N::Lowered, false, true}}, TNameAccent::Dot},
        {"X[2]", {{"X[2]"}}, TNameAccent::None},
    };
    Preferences.ShowSubscripts = 1;
    for (const Case& c : cases) {
        const TNameLayout layout = NameDisplayRuns(c.name, TElementIndex::AsWritten);
        EXPECT_EQ(layout.Runs, c.runs) << c.name;
        EXPECT_EQ(layout.Accent, c.accent) << c.name;
    }
    // Without "Display subscripts and Greek symbols" the name is written as it is.
    Preferences.ShowSubscripts = 0;
    EXPECT_EQ(NameDisplayRuns("eta_pump", TElementIndex::AsWritten).Runs, (std::vector<TNameRun>{{"eta_pump"}}));
}

}  // namespace
}  // namespace qel
