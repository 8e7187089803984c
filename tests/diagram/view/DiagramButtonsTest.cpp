// The buttons in run mode: what Calculate runs, the Print button that comes back where
// it stood, the link targets read without a shell, macro parameters, and every failure
// told by its message without anything run.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/DistributableHeader.h"
#include "diagram/view/ButtonLinks.h"
#include "diagram/view/DiagramButtons.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

// Checks what pressing a diagram button does, first on the pure functions that plan a calculation,
// size a caption, or split and parse a link target, then on whole presses through a fixture. The
// fixture replaces the global button hooks with recorders, so a press leaves its file, words or
// window number in a field instead of starting anything. Failures are read from the boxes the test
// platform collects. The hooks and the distributable flag are global state, set before a press and
// put back in teardown.
TEST(DiagramCalculatePlan, SkippingConfirmationsRunsATableDirectlyOnlyWhenThereIsOne) {
    struct Case {
        int16_t action;
        bool skip, table;
        TCalcPlan plan;
    };
    // The direct table routes need both flags. With skip set but no table, the plan falls back to
    // the ordinary table command and its own flag turns false again. Solve and MinMax need no
    // table, so skip passes straight into their plan.
    const Case cases[] = {
        {CalcSolve, false, false, {CalcRoute::Solve, false}},
        {CalcSolve, true, false, {CalcRoute::Solve, true}},
        {CalcSolveTable, true, true, {CalcRoute::SolveTableDirect, true}},
        // Without a Parametric table the command runs and says one is needed.
        {CalcSolveTable, true, false, {CalcRoute::SolveTable, false}},
        {CalcSolveTable, false, true, {CalcRoute::SolveTable, false}},
        {CalcMinMax, true, false, {CalcRoute::MinMax, true}},
        {CalcMinMaxTable, true, true, {CalcRoute::MinMaxTableDirect, true}},
        {CalcMinMaxTable, true, false, {CalcRoute::MinMaxTable, false}},
        {CalcMinMaxTable, false, true, {CalcRoute::MinMaxTable, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlanCalculation(c.action, c.skip, c.table), c.plan) << c.action << c.skip << c.table;
}

TEST(DiagramButtonWidth, AGlyphMakesAButtonTwentyUnitsWider) {
    // A fixed 6 units a character makes the widths exact: "Solve" has 5 letters and is sized as 9,
    // so four characters of room are added, 54 units. Passing false adds the 20 units for the
    // glyph.
    const auto width = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 6; };
    EXPECT_EQ(SizeButtonCaption("Solve", true, width), 9 * 6);
    EXPECT_EQ(SizeButtonCaption("Solve", false, width), 9 * 6 + 20);
}

TEST(DiagramPrintButton, ARemovedPrintButtonReturnsWhereItStoodPulledIntoTheWindow) {
    TDiagramModel d;
    // The result tells which way the toggle went: true when the button was put in, false when it
    // was taken out.
    EXPECT_TRUE(TogglePrintButton(d, 0, 400, 300, 60));
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 10);  // nothing remembered yet
    EXPECT_EQ(d.Buttons[0].Caption, "Print");
    EXPECT_EQ(d.Buttons[0].ButtonKind, ButtonPrint);
    // Place and caption are changed by hand so that the next two toggles prove both are
    // remembered, not rebuilt from the defaults 10 and "Print".
    d.Buttons[0].Bounds = {120, 80, 180, 105};
    d.Buttons[0].Caption = "Print the plant";
    EXPECT_FALSE(TogglePrintButton(d, 0, 400, 300, 60));
    EXPECT_TRUE(d.Buttons.empty());
    EXPECT_TRUE(TogglePrintButton(d, 0, 400, 300, 60));
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 120);
    EXPECT_EQ(d.Buttons[0].Bounds.Top, 80);
    EXPECT_EQ(d.Buttons[0].Caption, "Print the plant");
    // Beyond a smaller window: 25 units from the right, 15 from the bottom.
    d.Buttons[0].Bounds = {500, 400, 560, 425};
    // The first call removes the button and remembers 500, 400; the second puts it back, pulled in
    // to 400 - 25 = 375 and 300 - 15 = 285.
    TogglePrintButton(d, 0, 400, 300, 60);
    TogglePrintButton(d, 0, 400, 300, 60);
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 375);
    EXPECT_EQ(d.Buttons[0].Bounds.Top, 285);
}

TEST(DiagramLinkTargets, AProgramLineIsSplitIntoWordsAndNeverInterpreted) {
    // A run of blanks separates words only once, and a backslash is an ordinary character, not an
    // escape, so Windows paths survive.
    EXPECT_EQ(SplitProgramLine("notepad  C:\\data\\pump.txt"), (std::vector<std::string>{"notepad", "C:\\data\\pump.txt"}));
    EXPECT_EQ(SplitProgramLine("\"/opt/my tools/calc\" -x \"a b\""),
              (std::vector<std::string>{"/opt/my tools/calc", "-x", "a b"}));
    // Shell syntax reaches the program as plain words.
    EXPECT_EQ(SplitProgramLine("echo a;rm -rf $(HOME) | cat"),
              (std::vector<std::string>{"echo", "a;rm", "-rf", "$(HOME)", "|", "cat"}));
    // An empty list means there is no program to run. An unclosed quote gives it too, and so does
    // an empty quoted program name, even with an argument after it.
    EXPECT_TRUE(SplitProgramLine("").empty());
    EXPECT_TRUE(SplitProgramLine("   ").empty());
    EXPECT_TRUE(SplitProgramLine("\"open quote").empty());
    EXPECT_TRUE(SplitProgramLine("\"\" arg").empty());
}

TEST(DiagramLinkTargets, NumbersOutsideTheirRangeNameNothing) {
    // Numbers count from 1 up to the given limit, which leaves 0 free to mean no valid number.
    // Blanks around the digits are accepted, but other trailing text, a fraction or a value too
    // large for 32 bits is not.
    EXPECT_EQ(LinkNumber("3", 5), 3);
    EXPECT_EQ(LinkNumber(" 5 ", 5), 5);
    for (const char* bad : {"0", "6", "-1", "2x", "", "99999999999", "1.5"}) EXPECT_EQ(LinkNumber(bad, 5), 0) << bad;
}

TEST(DiagramLinkTargets, MacroLinksTakeBothMacroExtensionsAndPassTheColonFirst) {
    // The second argument is the list separator. The colon after the file name becomes the first
    // piece, ahead of the parameters.
    TMacroLink link = ParseMacroLink("run.qmf : T1, 5", ',');
    EXPECT_EQ(link.MessageId, 0);
    EXPECT_EQ(link.File, "run.qmf");
    EXPECT_EQ(link.Pieces, (std::vector<std::string>{":", "T1", "5"}));
    // With ';' as separator the comma inside A[2,3] does not split the piece, and the colon of the
    // drive letter is not taken for the one that ends the file name.
    link = ParseMacroLink("C:\\m\\Recorded.VUV:A[2,3];B", ';');
    EXPECT_EQ(link.File, "C:\\m\\Recorded.VUV");
    EXPECT_EQ(link.Pieces, (std::vector<std::string>{":", "A[2,3]", "B"}));
    // Reading stops at the piece with a parenthesis: "a" before it is kept, while f(x) and the "b"
    // after it are dropped.
    link = ParseMacroLink("run.QMF : a, f(x), b", ',');
    EXPECT_TRUE(link.StoppedAtParenthesis);
    EXPECT_EQ(link.Pieces, (std::vector<std::string>{":", "a"}));
    EXPECT_EQ(ParseMacroLink("run.txt : 1", ',').MessageId, 625);
    // Without a colon in the link there are no pieces at all, not even the colon itself.
    EXPECT_TRUE(ParseMacroLink("run.qmf", ',').Pieces.empty());
}

class DiagramButtonPressTest : public test::QelTest {
protected:
    // Gives the main module T1 = 25.5 with a format that shows two decimals, then empties the
    // hooks before filling them, so that a hook not set here stays unset.
    void SetUp() override {
        QelTest::SetUp();
        if (!MainModule) CreateMainModule();
        MakeMainModuleCurrent();
        const int32_t t1 = AddVariable("T1");
        VariableAt(MainModule, t1)->Value = 25.5L;
        VariableAt(MainModule, t1)->Format = TNumberFormat{1, 2};
        DiagramButtonHooks = {};
        DiagramButtonHooks.PlayMacro = [this](const std::string& file, const std::vector<std::string>& p) {
            played_ = file;
            parameters_ = p;
            // The flag is copied while the macro plays, because the press clears it again before
            // it returns.
            automation_ = AutomationRun;
        };
        DiagramButtonHooks.RunProgram = [this](const std::vector<std::string>& words, const std::string&) {
            started_ = words;
            return true;
        };
        DiagramButtonHooks.ShowWindow = [this](int32_t w) { shown_.push_back(w); };
        DiagramButtonHooks.HideWindow = [this](int32_t w) { hidden_.push_back(w); };
        DiagramButtonHooks.OpenDistributableModel = [this](int32_t n) { model_ = n; };
        // The process number in the folder name keeps test processes running side by side from
        // deleting each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("qel-buttons-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    // The hooks hold this fixture's address, so they are emptied before the fixture goes.
    void TearDown() override {
        DiagramButtonHooks = {};
        Distributable = 0;
        std::filesystem::remove_all(folder_);
        QelTest::TearDown();
    }
    // Puts a real file on disk, since a link to a file that does not exist ends in a message. The
    // temporary stream closes at the end of its statement, so the file is complete when the path
    // is returned.
    std::string File(const std::string& name) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path) << "Solve\n";
        return path;
    }
    static TPlotButton Link(int32_t kind, const std::string& target) {
        TPlotButton b;
        b.ButtonKind = ButtonLink;
        b.LinkKind = kind;
        b.Target = target;
        return b;
    }
    TDiagramModel d_;
    std::filesystem::path folder_;
    // Filled only by the hooks: an empty value, or 0 for the model, means that the hook did not
    // run.
    std::string played_;
    std::vector<std::string> parameters_, started_;
    std::vector<int32_t> shown_, hidden_;
    uint8_t automation_ = 0;
    int32_t model_ = 0;
};

TEST_F(DiagramButtonPressTest, AMacroLinkPassesTheColonTheVariablesValueAndTheText) {
    const std::string macro = File("run.qmf");
    PressLinkButton(d_, Link(LinkMacro, macro + " : T1, 5"));
    EXPECT_EQ(played_, macro);
    // T1 names a variable and is passed as its formatted value, 25.50; 5 names none and is passed
    // as written.
    EXPECT_EQ(parameters_, (std::vector<std::string>{":", "25.50", "5"}));
    // The automation flag was 1 during the play and is 0 again after the press.
    EXPECT_EQ(automation_, 1);
    EXPECT_EQ(AutomationRun, 0);
    // A macro recorded by the program runs too.
    const std::string recorded = File("recorded.vuv");
    PressLinkButton(d_, Link(LinkMacro, recorded));
    EXPECT_EQ(played_, recorded);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// Links written on another system name files with "\\" and another letter case; the
// files are found as every other file name of a document is.
TEST_F(DiagramButtonPressTest, LinkedFilesAreFoundWhateverTheirCaseAndSeparators) {
    const std::string macro = File("RUN.QMF");
    PressLinkButton(d_, Link(LinkMacro, folder_.string() + "\\run.qmf"));
    EXPECT_FALSE(played_.empty());
    const std::string model = File("Pump.QEL");
    std::string opened;
    // SetUp leaves this hook unset, so the test supplies its own, writing to a local that outlives
    // the press below.
    DiagramButtonHooks.OpenModel = [&opened](const std::string& f) { opened = f; };
    PressLinkButton(d_, Link(LinkModelFile, folder_.string() + "\\PUMP.qel"));
    EXPECT_EQ(opened, model);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(DiagramButtonPressTest, FailuresAreToldAndNothingRuns) {
    struct Case {
        TPlotButton button;
        std::string message;
    };
    const std::string missing = (folder_ / "none.qmf").string();
    // The blank program target keeps its two blanks in the message, which therefore has four
    // between "File" and "was". The distributable link only explains itself here because the
    // program is not running as a distributable one.
    const std::vector<Case> cases = {
        {Link(LinkMacro, File("run.txt") + " : 1"), "The macro file name must have a .QMF filename extension."},
        {Link(LinkMacro, missing + " : 1"), "File " + missing + " was not found."},
        {Link(LinkModelFile, (folder_ / "none.qel").string()), "File " + (folder_ / "none.qel").string() + " was not found."},
        {Link(LinkProgram, "  "), "File    was not found."},
        {Link(LinkDistributable, "2"), "Clicking this button will start file 2 in the Distributable version."},
    };
    for (const Case& c : cases) {
        // Boxes pile up across presses, so they are cleared to make the count of one hold for this
        // case alone.
        platform_.shownBoxes.clear();
        PressLinkButton(d_, c.button);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.button.Target;
        EXPECT_EQ(platform_.shownBoxes[0].text, c.message);
    }
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(model_, 0);
}

TEST_F(DiagramButtonPressTest, ADistributableLinkOpensOnlyAModelTheProgramHolds) {
    Distributable = 1;
    DistributableHeader = {};
    // Link numbers count from 1 and slots from 0: link 2 reads ModelOffset[1]. A slot left at 0
    // holds no model.
    DistributableHeader.ModelOffset[0] = 1000;
    DistributableHeader.ModelOffset[1] = 2000;
    PressLinkButton(d_, Link(LinkDistributable, "2"));
    EXPECT_EQ(model_, 2);
    // Slot 4 holds nothing: never model 2 in its place.
    for (const char* bad : {"0", "4", "6", "99", "x"}) {
        // Cleared before the press, or the 2 left by the successful link would look like a model
        // opened by this one.
        model_ = 0;
        platform_.shownBoxes.clear();
        PressLinkButton(d_, Link(LinkDistributable, bad));
        EXPECT_EQ(model_, 0) << bad;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << bad;
        EXPECT_EQ(platform_.shownBoxes[0].text, std::string("File ") + bad + " was not found.");
    }
    // A program without models opens none.
    DistributableHeader = {};
    PressLinkButton(d_, Link(LinkDistributable, "1"));
    EXPECT_EQ(model_, 0);
}

TEST_F(DiagramButtonPressTest, ChildWindowLinksAndNavigationShowTheirWindows) {
    // Area n sits at index n - 1 and its number is also that of its child window, so index 2 is
    // window 3.
    d_.HotAreas.resize(3);
    d_.HotAreas[2].HostWindow = 1;  // area 3 lies on window 1
    PressLinkButton(d_, Link(LinkChildWindow, "3"));
    PressLinkButton(d_, Link(LinkChildWindow, "4"));  // out of range: nothing
    EXPECT_EQ(shown_, (std::vector<int32_t>{3}));
    shown_.clear();
    // Window 3 lies on window 1, so going up shows 1 and hides 3; going to the main window then
    // shows 0 and hides 1.
    GoUpOneLevel(d_, 3);
    GoToMainWindow(1);
    EXPECT_EQ(shown_, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(hidden_, (std::vector<int32_t>{3, 1}));
    // A host that names the window itself or none goes to the main window.
    d_.HotAreas[1].HostWindow = 2;
    EXPECT_EQ(UpLevelWindow(d_, 2), 0);
    // There are only three areas, so host 9 names no window and the way up leads to 0.
    d_.HotAreas[1].HostWindow = 9;
    EXPECT_EQ(UpLevelWindow(d_, 2), 0);
}

TEST_F(DiagramButtonPressTest, AProgramLinkHandsOverWordsAndAHelpButtonWithoutItsFileSays374) {
    // A closing quote does not end a word; only a blank does. The ";ls" therefore stays attached
    // to the file name instead of becoming a word or a command.
    PressLinkButton(d_, Link(LinkProgram, "report \"my file.txt\";ls"));
    EXPECT_EQ(started_, (std::vector<std::string>{"report", "my file.txt;ls"}));
    TDiagramWindow w;
    // This file is never created, so the press can only end in the message that names it.
    w.Help.HelpFile = (folder_ / "gone.txt").string();
    PressHelp(w, "Pump");
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + w.Help.HelpFile + " was not found.");
}

}  // namespace
}  // namespace qel::diagram
