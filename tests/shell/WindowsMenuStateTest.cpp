/*
 * Checks the shell's menu-related answers without opening a window: which result windows can be
 * shown, which macro line shows a window again, which buttons the tool bar has and what the About
 * box says. The first two tests and the last drive the code through global state (result flags,
 * the recording switch and its sink, the version text), so they set it before each call. The tool
 * bar test only reads a fixed table.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "shell/HelpMenuCommands.h"
#include "shell/ToolBarButtons.h"
#include "shell/WindowsMenuState.h"
#include "solver/SolveDispatcher.h"
#include "support/QelTest.h"
#include "windows/ChildWindow.h"

namespace qel {
namespace {

using WindowsMenuStateTest = test::QelTest;

TEST_F(WindowsMenuStateTest, TheResultWindowsWaitForSomethingToShow) {
    struct Case {
        uint8_t solved, computed, residuals;
        bool solution, residualsItem;
    };
    // The Solution item needs the solved or the computed flag; the Residuals item is also content
    // with the residuals flag alone, as the last row shows.
    const Case cases[] = {
        {0, 0, 0, false, false},
        {1, 0, 0, true, true},
        {0, 1, 0, true, true},  // the last iteration values of a failed solve
        {0, 0, 1, false, true},  // a failed solve leaves only its residuals
    };
    for (const Case& c : cases) {
        SolutionAvailable = c.solved;
        ValuesComputed = c.computed;
        ResidualsAvailable = c.residuals;
        // The flags are cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(SolutionWindowAvailable(), c.solution) << int(c.solved) << int(c.computed) << int(c.residuals);
        EXPECT_EQ(ResidualsWindowAvailable(), c.residualsItem) << int(c.solved) << int(c.computed) << int(c.residuals);
    }
    // The last case leaves the other two flags at 0, so only this one has to be reset.
    ResidualsAvailable = 0;
}

TEST_F(WindowsMenuStateTest, ShowingAWindowRecordsTheLineThatShowsItAgain) {
    const std::pair<int32_t, const char*> lines[] = {
        {wkEquations, "Show EquationWindow"}, {wkSolution, "Show Solution"},   {wkResiduals, "Show Residuals"},
        {wkDiagram, "Show Diagram"},          {wkParametric, "Show Parametric"}, {wkLookup, "Show LookupTable"},
        {wkArrays, "Show Arrays"},            {wkIntegral, "Show IntegralTable"}, {wkFirstPlot, "Show PlotWindow 1"},
        {wkLastPlot, "Show PlotWindow 10"},   {wkFormatted, ""},                 {wkDebug, ""},
    };
    std::vector<std::string> recorded;
    MacroLineSink = [&](const std::string& line) { recorded.push_back(line); };
    // Nothing is written while no macro is being recorded.
    RecordShowWindow(wkSolution);
    EXPECT_TRUE(recorded.empty());
    MacroRecording = 1;
    std::vector<std::string> expected;
    for (const auto& [kind, line] : lines) {
        EXPECT_EQ(ShowWindowMacroLine(kind), line) << kind;
        RecordShowWindow(kind);
        // An empty text marks a window that has no macro line, and recording it must add nothing:
        // the twelve kinds give ten recorded lines.
        if (*line) expected.push_back(line);
    }
    EXPECT_EQ(recorded, expected);
    MacroRecording = 0;
}

TEST_F(WindowsMenuStateTest, TheToolBarRepeatsMenuItemsWithItsDividers) {
    const std::vector<ToolButtonRow>& rows = ToolBarButtons();
    // The numbers 0 to 26 would make 27 images; 6 and 10 do not occur, which leaves 25 rows.
    ASSERT_EQ(rows.size(), 25u);
    std::vector<std::string> dividersAfter;
    for (const ToolButtonRow& row : rows)
        if (row.dividerAfter) dividersAfter.push_back(row.hint);
    EXPECT_EQ(dividersAfter, (std::vector<std::string>{"Print", "Paste", "Unit System", "Update Guesses",
                                                        "New Parametric Table", "Property Plot", "Diagram Window"}));
    // Images 0 to 26 without 6, each once; 9 stands for the unit system.
    std::vector<int32_t> images;
    for (const ToolButtonRow& row : rows) images.push_back(row.image);
    EXPECT_EQ(images, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                            23, 24, 25, 26}));
}

TEST_F(WindowsMenuStateTest, TheAboutBoxNamesTheVersion) {
    const std::string saved = VersionString;
    VersionString = "6.8";
    const std::vector<std::string> lines = AboutBoxLines();
    // Restored before the assertions, since a failing ASSERT_GE returns at once and would leave
    // the changed version to later tests.
    VersionString = saved;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Version 6.8");
}

}  // namespace
}  // namespace qel
