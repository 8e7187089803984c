// Preferences OK compiles the equations again only for a setting the compiler or the
// solver reads: a change of looks keeps the compiled model, its residuals and the
// last solution, which the result windows go on showing.
#include <gtest/gtest.h>
#include <functional>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "shell/CalculateCommands.h"
#include "shell/OptionsCommands.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class PreferencesRecompileTest : public test::SolvedTextTest {};

TEST_F(PreferencesRecompileTest, OnlyASettingTheCompilerReadsDropsTheSolution) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool compiles;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"table colour, screen font, subscripts, arrays window",
         [] {
             Preferences.TextStyles[5] = 3;
             Preferences.ScreenFontSize = 4;
             Preferences.ShowSubscripts ^= 1;
             Preferences.UseArraysWindow ^= 1;
         },
         false},
        {"= in functions", [] { Preferences.AllowEqualInFunctions ^= 1; }, true},
        {"complex algebra", [] { Preferences.ComplexMode ^= 1; }, true},
        {"imaginary unit j", [] { Preferences.ImaginaryJ ^= 1; }, true},
        {"uniform variable case", [] { Preferences.UniformVariableCase ^= 1; }, true},
        {"radians, asked for by complex algebra", [] { UnitSettings.Radians ^= 1; }, true},
        {"the equations not compiled", [] { EquationsCompiled = 0; }, true},
    };
    const TPreferences preferences = Preferences;
    const TUnitSettings units = UnitSettings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Solve(Text({"x = 2*y", "y = 3"}));
        ASSERT_EQ(SolutionAvailable, 1);
        const TEquationRecord* first = MainModule->FirstEquation;
        const CompileSettings before = CurrentCompileSettings();
        c.change();
        CalculateWindows windows;
        EXPECT_EQ(RecompileAfterPreferences(before, windows, editor_), c.compiles);
        EXPECT_EQ(EquationsCompiled, 1);
        EXPECT_EQ(SolutionAvailable, c.compiles ? 0 : 1);
        // Kept: the very equations the Residuals window lists, with their residuals.
        if (!c.compiles) {
            EXPECT_EQ(MainModule->FirstEquation, first);
        }
        Preferences = preferences;
        UnitSettings = units;
    }
}

}  // namespace
}  // namespace qel
