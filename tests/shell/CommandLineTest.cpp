/*
 * Checks how the arguments given at start become a model level, the switch for several copies and
 * a StartupArguments record. Argument vectors go straight into the three functions and the plain
 * results are compared, so no window is needed. Where a test passes several arguments, their order
 * often matters, since an earlier one can decide the start.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "shell/CommandLine.h"
#include "support/QelTest.h"

namespace qel {
namespace {

TEST(CommandLine, ModelLevelTakesOnlyTheSecondCharacter) {
    struct Case {
        std::vector<std::string> args;
        int32_t level;
    };
    // Level 1 is the fallback, also for an empty list. In /12 only the 1 is read, and /7 names no
    // level, so the search goes on to /4.
    const Case cases[] = {
        {{}, 1}, {{"/3x"}, 3}, {{"/12"}, 1}, {{"/7", "/A", "/4"}, 4}, {{"/9"}, 1}, {{"model.qel"}, 1}, {{"x/5"}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetModelLevel(c.args), c.level);
}

TEST(CommandLine, MultAnywhereInAnyCaseSkipsTheRunningCopyCheck) {
    EXPECT_TRUE(HasMultipleCopiesSwitch({"/MULT"}));
    EXPECT_TRUE(HasMultipleCopiesSwitch({"a.qel", "/mult"}));
    // The switch is found as a substring: x/MuLtiple contains /mult, while /MUL is too short and
    // multi has no slash.
    EXPECT_TRUE(HasMultipleCopiesSwitch({"x/MuLtiple"}));
    EXPECT_FALSE(HasMultipleCopiesSwitch({"/MUL", "multi"}));
}

TEST(CommandLine, FirstArgumentDecidesTheStart) {
    StartupArguments macro = ReadStartupArguments({"run.vuv"}, false);
    EXPECT_TRUE(macro.automationRun);
    EXPECT_FALSE(macro.openDocument);
    EXPECT_FALSE(ReadStartupArguments({"run.emfx"}, false).automationRun);  // ".EMF" is not ".VUV"
    EXPECT_FALSE(ReadStartupArguments({"run.em"}, false).automationRun);
    // An extension that merely begins with .VUV is enough, but the .vuv of a folder does not make
    // its file a macro.
    EXPECT_TRUE(ReadStartupArguments({"dir/RUN.VUVX"}, false).automationRun);
    EXPECT_FALSE(ReadStartupArguments({"dir.vuv/run"}, false).automationRun);
    EXPECT_TRUE(ReadStartupArguments({"/hide"}, false).hiddenStart);
    EXPECT_FALSE(ReadStartupArguments({"a.qel", "/HIDE"}, false).hiddenStart);
    StartupArguments doc = ReadStartupArguments({"model.qel"}, false);
    EXPECT_TRUE(doc.openDocument);
    EXPECT_EQ(doc.documentName, "model.qel");
    // Switches before the document's name do not hide it.
    EXPECT_EQ(ReadStartupArguments({"/MULT", "/2", "cycle.txt"}, false).documentName, "cycle.txt");
    // Nothing of the command line counts in distributable mode.
    StartupArguments dist = ReadStartupArguments({"run.vuv"}, true);
    EXPECT_FALSE(dist.automationRun);
    EXPECT_FALSE(dist.openDocument);
}

TEST(CommandLine, MultBeforeAMacroOrHideLeavesThemToDecide) {
    StartupArguments macro = ReadStartupArguments({"/mult", "run.vuv"}, false);
    EXPECT_TRUE(macro.automationRun);
    EXPECT_EQ(macro.firstArgument, "run.vuv");
    EXPECT_FALSE(macro.openDocument);  // a macro is run, never opened as a model
    EXPECT_TRUE(ReadStartupArguments({"/MULT", "/HIDE"}, false).hiddenStart);
    EXPECT_FALSE(ReadStartupArguments({"/MULT"}, false).openDocument);
}

TEST(CommandLine, UnknownSwitchesArePassedOverNeverOpened) {
    StartupArguments s = ReadStartupArguments({"/frobnicate", "/MULT", "/2", "/HIDE", "/x"}, false);
    EXPECT_EQ(s.unknownSwitches, (std::vector<std::string>{"/frobnicate", "/x"}));
    EXPECT_FALSE(s.openDocument);
    // Here /frobnicate stands before /HIDE, so no hidden start is taken.
    EXPECT_FALSE(s.hiddenStart);
    EXPECT_EQ(ReadStartupArguments({std::string(400, 'a')}, false).firstArgument.size(), 255u);
}

TEST(CommandLine, AnAbsolutePathOfAFileIsADocumentNotASwitch) {
    const std::string folder = test::MakeTempFolder();
    // Where absolute paths begin with a slash, this one looks like a switch and even contains
    // /MULT.
    const std::string path = folder + "/MULTI.QEL";
    std::ofstream(path) << "x = 1";
    StartupArguments s = ReadStartupArguments({path}, false);
    EXPECT_TRUE(s.openDocument);
    EXPECT_TRUE(s.unknownSwitches.empty());
    EXPECT_FALSE(HasMultipleCopiesSwitch({path}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qel
