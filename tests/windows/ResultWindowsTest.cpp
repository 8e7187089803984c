// The content of the Solution, Residuals and Debug windows for models compiled and
// solved as the Solve command does.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/settings/Settings.h"
#include "solver/CalculationGlobals.h"
#include "support/SolvedTextTest.h"
#include "windows/DebugReport.h"
#include "windows/FormatSelection.h"
#include "windows/ResidualsReport.h"
#include "windows/SolutionContent.h"

namespace qel::test {
namespace {

// Adds two readers to the solving fixture: one for saved files, one that flattens a layout to
// strings. The tests solve a text, alter the variables' records through Var and then build the
// content, which reads the records as they stand at that moment, without another solve.
class ResultWindowsTest : public SolvedTextTest {
protected:
    // Binary mode keeps each "\r\n" as written, so the comparisons see the exact line ends. A file
    // that cannot be opened gives an empty string.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Joins the three parts of each item without a separator, so the blanks come from the layout
    // itself: a value without units ends in one, as in "y = 4 ".
    std::vector<std::string> ItemTexts(const TSolutionLayout& layout) {
        std::vector<std::string> out;
        for (const TSolutionItem& item : layout.Items) out.push_back(item.Name + item.Value + item.Units);
        return out;
    }
};

TEST_F(ResultWindowsTest, TheSolutionListsTheVariablesWithValuesAndUnits) {
    // Adding the two equations gives 2x = 12, so x = 6 and y = 4.
    Solve("x + y = 10\r\nx - y = 2\r\nName$ = 'pump'");
    ASSERT_EQ(ErrorCode, 0);
    Var("x")->Units = "m";
    const TSolutionLayout layout = LayoutSolution(80, true, 1234);
    EXPECT_EQ(ItemTexts(layout), (std::vector<std::string>{"Name$ = 'pump' ", "x = 6 [m]", "y = 4 "}));
    // Three columns fit in 80 characters, all on the first line; then the timing.
    EXPECT_EQ(layout.Items[0].Line, layout.Items[2].Line);
    ASSERT_FALSE(layout.Texts.empty());
    EXPECT_EQ(layout.Texts.back().Text, "Calculation time = 1.2 sec");
    // The copied text drops the quotes of a string and the blanks around the equals sign.
    EXPECT_EQ(SolutionCopyText(), "Name$=pump\r\nx=6 [m]\r\ny=4\r\n");
    // Units that name a string variable, in any case, show its string; a name that is
    // no string variable stays as it is.
    Var("y")->Units = "NAME$";
    // No variable is called other$, so these units must come through unchanged, while NAME$ finds
    // Name$ and shows pump.
    Var("x")->Units = "other$";
    EXPECT_EQ(ItemTexts(LayoutSolution(80, true, 0)),
              (std::vector<std::string>{"Name$ = 'pump' ", "x = 6 [other$]", "y = 4 [pump]"}));
}

TEST_F(ResultWindowsTest, ComplexValuesShowInRectangularOrPolarForm) {
    Preferences.ComplexMode = 1;
    Solve("z_r = 3\r\nz_i = -4");
    ASSERT_EQ(ErrorCode, 0);
    // The pair as the complex-mode compile links it.
    TVariableRecord* re = Var("z_r");
    TVariableRecord* im = Var("z_i");
    // The link has to run both ways by index, and ComplexPart marks z_i as the imaginary half;
    // this is what folds the two records into a single item.
    re->Partner = static_cast<int16_t>(FindVariable("z_i"));
    im->Partner = static_cast<int16_t>(FindVariable("z_r"));
    im->ComplexPart = 1;
    const TSolutionLayout layout = LayoutSolution(80, true, 0);
    ASSERT_EQ(layout.Items.size(), 1u);  // the pair shows once, under z
    EXPECT_EQ(layout.Items[0].Name + layout.Items[0].Value, std::string("z = 3 - 4 ") + ImaginaryUnitChar + " ");
    // Format and code are set on the real part alone and govern the whole number. The polar form
    // of 3 - 4i has magnitude sqrt(9 + 16) = 5 and angle atan(-4/3) = -53.13 degrees.
    re->Format = {FormatFixed, 2};
    re->Listed = PackDisplayCode(0, 0, dsNormal, 1);  // polar, degrees
    EXPECT_EQ(SolutionValueText(*MainModule, *re), std::string("5.00") + PolarAngleChar + "-53.13\xB0");
}

TEST_F(ResultWindowsTest, FormatsWithDigitsOutOfRangeStillShowANumber) {
    Solve("a = 1.5");
    // A negative digit count acts as zero decimals, so 1.5 rounds to "2".
    Var("a")->Format = {FormatFixed, -3};
    EXPECT_EQ(SolutionValueText(*MainModule, *Var("a")), "2");
    Var("a")->Format = {FormatExponential, 400};
    // Only the first six characters are compared, which leaves open how many digits remain of the
    // 400 asked for.
    EXPECT_EQ(SolutionValueText(*MainModule, *Var("a")).substr(0, 6), "1.5000");
}

TEST_F(ResultWindowsTest, ThousandsOfVariablesAreLaidOutAndListed) {
    std::string text;
    for (int i = 1; i <= 5000; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    Solve(text);
    ASSERT_EQ(ErrorCode, 0);
    const TSolutionLayout layout = LayoutSolution(120, true, 0);
    EXPECT_EQ(layout.Items.size(), 5000u);
    // Up to Columns items share a line, so the last line must lie beyond the whole quotient of
    // 5000 by Columns.
    EXPECT_GT(layout.LastLine, 5000 / layout.Columns);
    const TResidualReport r = BuildResidualReport(1);
    // Each equation fixes its variable by itself, yet all of them are counted as one block.
    EXPECT_EQ(r.Lines[0].Pieces[0].Text, "There are a total of 5000 equations in 1 block.");
}

TEST_F(ResultWindowsTest, UnitLineAndTimingText) {
    EXPECT_EQ(UnitSettingsLine(), "Unit Settings: [C]/[kPa]/[kg]/[degrees]");
    // Five fields produce four bracketed units, so they are checked together and not one by one.
    UnitSettings.UnitSystem = 1;
    UnitSettings.AbsoluteTemperature = 1;
    UnitSettings.PressureUnit = 1;
    UnitSettings.MolarBasis = 1;
    UnitSettings.Radians = 1;
    EXPECT_EQ(UnitSettingsLine(), "Unit Settings: [R]/[atm]/[lbmol]/[radians]");
    EXPECT_EQ(CalculationTimeText(1234, '.'), "Calculation time = 1.2 sec");
    // Tenths of a second are shown without rounding a half up: 250 ms gives .2 and 50 ms gives ,0.
    // Below one second no zero stands before the separator, and 61000 ms stays in seconds.
    EXPECT_EQ(CalculationTimeText(250, '.'), "Calculation time = .2 sec");
    EXPECT_EQ(CalculationTimeText(50, ','), "Calculation time = ,0 sec");
    EXPECT_EQ(CalculationTimeText(61000, '.'), "Calculation time = 61.0 sec");
}

TEST_F(ResultWindowsTest, HiddenAndArrayVariablesAreLeftOutButSavedByAMacro) {
    Solve("a = 1\r\nb = 2\r\nX[1] = 3\r\nX[2] = 4");
    ASSERT_EQ(ErrorCode, 0);
    Var("b")->Listed = PackDisplayCode(0, 0, dsHidden, 0);
    // The array elements leave the Solution window because of this preference, b because of its
    // hidden style; only a remains. The note about the Arrays window ends the texts, as a time of
    // 0 adds no timing line.
    Preferences.UseArraysWindow = 1;
    const TSolutionLayout layout = LayoutSolution(80, true, 0);
    ASSERT_EQ(layout.Items.size(), 1u);
    EXPECT_EQ(layout.Items[0].Name, "a");
    EXPECT_EQ(layout.Texts.back().Text, "Array variables are in the Arrays window");
    EXPECT_EQ(SolutionCopyText(), "a=1\r\n");

    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/out.txt";
    ASSERT_TRUE(SaveSolution(path, false));
    EXPECT_EQ(ReadFile(path), "a=1 \r\n\r\n");
    // The second save, made as an automation run with true passed, keeps the earlier text and puts
    // its own after it. Now the hidden b is written too, but the elements of X still are not.
    AutomationRun = 1;
    ASSERT_TRUE(SaveSolution(path, true));
    EXPECT_EQ(ReadFile(path), "a=1 \r\n\r\na=1 \r\nb=2 \r\n\r\n");
}

TEST_F(ResultWindowsTest, AFileThatCannotBeWrittenSetsTheError) {
    Solve("a = 1");
    const std::string folder = MakeTempFolder();
    // A folder in place of the file, and a folder that does not exist.
    for (const std::string& path : {folder, folder + "/missing/out.txt"}) {
        // Cleared in each round, so that the error left by the first path cannot satisfy the
        // checks for the second.
        ClearErrorState();
        EXPECT_FALSE(SaveSolution(path, false)) << path;
        EXPECT_GT(ErrorCode, 0) << path;
        EXPECT_FALSE(MessageText.empty());
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());  // the caller reports it
}

TEST_F(ResultWindowsTest, FormatChangesCarryToTheOtherSelectedVariablesAndUndoSwapsBack) {
    Solve("a = 1.23456\r\nb = 2.5\r\nc = 3");
    ASSERT_EQ(ErrorCode, 0);
    Var("a")->Format = {FormatFixed, 2};
    // A negative code means that the variable is selected; its size still holds the style. So b is
    // selected and bold, c selected and plain, and a takes part because the dialog is opened on
    // it.
    Var("b")->Listed = -PackDisplayCode(0, 0, dsBold, 0);
    Var("c")->Listed = -1;
    const int32_t a = FindVariable("a");
    FormatSelection dialog(0, a);
    dialog.Choice().Units = "kg";
    TFormatUndoList undo;
    dialog.Apply(undo);
    // One entry for each variable touched: a, b and c.
    EXPECT_EQ(undo.size(), 3u);
    // Only the units changed: all three take them, each keeps its own format and code.
    EXPECT_EQ(Var("b")->Units, "kg");
    EXPECT_EQ(Var("c")->Units, "kg");
    // The sign survives too: b is still selected after Apply.
    EXPECT_EQ(Var("b")->Listed, -PackDisplayCode(0, 0, dsBold, 0));
    EXPECT_EQ(Var("a")->Format, (TNumberFormat{FormatFixed, 2}));
    EXPECT_EQ(Var("b")->Format.Kind, FormatAutomatic);

    // Drops the selection that Apply left in place, so that the second dialog starts from a alone.
    UnselectSolution();
    FormatSelection second(0, a);
    EXPECT_FALSE(second.SetDigits(12));  // out of range: refused
    EXPECT_TRUE(second.SetDigits(4));
    second.SetStyle(dsBoxed);
    second.SetTextColor(2);
    second.Apply(undo);
    EXPECT_EQ(SolutionValueText(*MainModule, *Var("a")), "1.2346");
    // The text colour 2 goes into the hundreds and the boxed style into the units: 2 * 100 + 4 =
    // 204. The plain code that a had before is 1.
    EXPECT_EQ(Var("a")->Listed, 204);
    // Undo exchanges the saved values with those in the records, so the list then holds the undone
    // change and a second call brings it back.
    UndoFormatChange(undo);
    EXPECT_EQ(SolutionValueText(*MainModule, *Var("a")), "1.23");
    EXPECT_EQ(Var("a")->Listed, 1);
    UndoFormatChange(undo);  // and again: the change is back
    EXPECT_EQ(Var("a")->Listed, 204);
}

TEST_F(ResultWindowsTest, TheFormatDialogDisablesWhatHiddenOrAStringCannotUse) {
    Solve("s$ = 'x'\r\nn = 1");
    FormatSelection text(0, FindVariable("s$"));
    EXPECT_EQ(text.KindCaption(), "String Var");
    EXPECT_FALSE(text.KindEnabled());
    EXPECT_FALSE(text.DigitsEnabled());
    FormatSelection number(0, FindVariable("n"));
    EXPECT_EQ(number.KindCaption(), "Auto format");
    EXPECT_TRUE(number.KindEnabled());
    EXPECT_FALSE(number.ComplexEnabled());  // outside complex mode
    // The choice takes effect in the dialog at once, before any Apply: hiding the variable also
    // switches off its number format.
    number.SetStyle(dsHidden);
    EXPECT_EQ(number.StyleCaption(), "Hidden");
    EXPECT_FALSE(number.KindEnabled());
}

TEST_F(ResultWindowsTest, ResidualsListEveryEquationByBlockWithTheFoundVariablesBold) {
    // The two circles need x and y at the same time and form one block. Subtracting them gives 12x
    // - 36 = 9, so x = 3.75, and z follows from x alone.
    Solve("x^2 + y^2 = 25\r\n(x - 6)^2 + y^2 = 16\r\nz = 2*x");
    ASSERT_EQ(ErrorCode, 0);
    const TResidualReport r = BuildResidualReport(1);
    ASSERT_GE(r.Lines.size(), 6u);
    EXPECT_EQ(r.Lines[0].Pieces[0].Text, "There are a total of 3 equations in 2 blocks.");
    std::vector<std::string> texts;
    // Headings and notes carry no equation and are passed over; in an equation's row the last
    // piece is its text.
    for (const TResidualLine& l : r.Lines)
        if (l.Equation) texts.push_back(l.Pieces.back().Text);
    // The block of two first found x and y; z's equation comes after, in its own block.
    ASSERT_EQ(texts.size(), 3u);
    // The \x01 characters enclose a bold name. Here x stays plain, since an earlier block found
    // it. A name starting with a to f or a digit would need a split literal, as the escape would
    // swallow that character.
    EXPECT_EQ(texts[2], "\x01z\x01=2*x");
    EXPECT_EQ(texts[0], "\x01x\x01^2+\x01y\x01^2=25");
    EXPECT_EQ(r.Lines.back().Pieces[0].Text, "Bold font indicates the variables that are found by the equation(s) in each block.");
    // The third argument adds one to the block count: 0 with true gives 1 block, 1 with false also
    // 1, and 1 with true gives 2.
    EXPECT_EQ(ResidualsHeader(1, 0, true, "."), "There is a total of 1 equation in 1 block.");
    EXPECT_EQ(ResidualsHeader(4, 1, false, " in Module M."), "There are a total of 4 equations in 1 block in Module M.");
    EXPECT_EQ(ResidualsHeader(4, 1, true, "."), "There are a total of 4 equations in 2 blocks.");
    // Find: whole word T does not stop at T_1.
    EXPECT_EQ(FindInResiduals(r, "X", 0, true, false), r.Lines[2].Line);
    // The search goes on from the line of the previous hit, and a result of 0 means not found.
    EXPECT_EQ(FindInResiduals(r, "2*x", r.Lines[2].Line, false, true), r.Lines[4].Line);
    EXPECT_EQ(FindInResiduals(r, "q", 0, true, false), 0);
    const std::string copied = ResidualsCopyText();
    // The copied equation has no bold marks around z.
    EXPECT_NE(copied.find(" \tz=2*x\r\n"), std::string::npos) << copied;
}

TEST_F(ResultWindowsTest, AResidualNeverComputedShowsStars) {
    Solve("a = 1");
    ASSERT_EQ(ErrorCode, 0);
    MainModule->FirstEquation->Residual = BlankValue;
    MainModule->FirstEquation->RawResidual = BlankValue;
    const TResidualReport r = BuildResidualReport(1);
    const TResidualLine* row = nullptr;
    // Leaves row on the last equation, here the only one, or null if the report has none.
    for (const TResidualLine& l : r.Lines)
        if (l.Equation) row = &l;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Pieces[1].Text, "*****");
    EXPECT_EQ(row->Pieces[2].Text, "*****");
}

TEST_F(ResultWindowsTest, DebugExplanationLinesInEnglishAndFrench) {
    // The sign picks the text: positive for missing equations, negative for surplus ones, whose
    // count is shown without the sign. The second argument switches to French.
    EXPECT_EQ(DebugExplanation(1, false), (std::vector<std::string>{
        "Your problem definition is missing one equation that likely involves one or more ", "of the following variables."}));
    EXPECT_EQ(DebugExplanation(-2, false), (std::vector<std::string>{
        "Your problem definition contains 2 too many equations.  The extraneous", "equations likely involve the following variables."}));
    EXPECT_EQ(DebugExplanation(1, true)[0], "Il manque probablement \xE0 votre probl\xE8me 1\xE9quation(s), utilisant  la ou les");
}

TEST_F(ResultWindowsTest, AModelOneEquationShortListsTheOnceOnlyVariablesAndTheSuspects) {
    // Queued before Solve, because the question comes up during it: three equations for a, b, c
    // and d leave the model one short.
    platform_.answers.push_back(platform::mrYes);  // the structure analysed for the Debug window
    Solve("a = 1\r\nb = a + c\r\nd = 2*b");
    const TDebugReport r = BuildDebugReport(dmCounts, *MainModule, false);
    EXPECT_EQ(r.Caption, "Debug");
    std::vector<std::string> lines;
    for (const TDebugLine& l : r.Lines) {
        std::string s;
        // A bar after each piece makes the column boundaries visible in the comparisons.
        for (const TDebugPiece& p : l.Pieces) s += p.Text + "|";
        lines.push_back(s);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "The following variables only appear once and may be mistyped.|");
    // c and d appear once, on lines 2 and 3.
    EXPECT_EQ(lines[2], "c|2|");
    EXPECT_EQ(lines[3], "d|3|");
    const TDebugLine* c = &r.Lines[2];
    EXPECT_EQ(c->JumpLine, 2);
    EXPECT_EQ(FindVariableFromLine("a = 1\r\nb = a + c\r\nd = 2*b", 2, "C"), 15);
    // Then the explanation, the suspects with line and block, and the link line.
    EXPECT_EQ(lines[4], "Your problem definition is missing one equation that likely involves one or more |");
    EXPECT_EQ(lines[6], " Variable | Line | Block |");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c|2|3|"), lines.end());
    EXPECT_EQ(lines.back(), "The blocking order in the |Residuals| window may also help identify the problem.|");
    EXPECT_TRUE(r.Lines.back().ResidualsLink);
}

TEST_F(ResultWindowsTest, AVariableAtItsBoundIsListedAsConstrained) {
    Solve("x = 5");
    ASSERT_EQ(ErrorCode, 0);
    // Moving the bound onto the value already found is enough; no new solve is needed.
    Var("x")->Upper = 5;
    const TDebugReport r = BuildDebugReport(dmConstrained, *MainModule, false);
    EXPECT_EQ(r.Caption, "Constrained Variable Information");
    ASSERT_GE(r.Lines.size(), 3u);
    EXPECT_EQ(r.Lines[0].Pieces[0].Text, "CONSTRAINED VARIABLES");
    EXPECT_EQ(r.Lines[2].Pieces[0].Text, "x");
    EXPECT_EQ(r.Lines[2].Variable, FindVariable("x"));
}

TEST_F(ResultWindowsTest, CheckUnitsListsEachEquationWithItsMessage) {
    // x is declared in seconds but computed from metres. The equation for z agrees and must not
    // appear, which leaves the equation, its message and two hints.
    Solve("y = 5 \"[m]\"\r\nx = y + 2 \"[s]\"\r\nz = y + 1 \"[m]\"");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    TDebugReport r = BuildDebugReport(dmUnits, *MainModule, false);
    EXPECT_EQ(r.Caption, "Check Units");
    ASSERT_EQ(r.Lines.size(), 4u);
    EXPECT_EQ(r.Lines[0].Pieces[0].Text, "x=y+2");
    ASSERT_NE(r.Lines[0].Equation, nullptr);
    EXPECT_EQ(r.Lines[0].Equation->Line, 2);
    EXPECT_EQ(r.Lines[1].Pieces[0].Text, "The dimensions of x [s] and y+2 [m] are inconsistent.");
    EXPECT_EQ(r.Lines[1].Line, r.Lines[0].Line + 1);
    EXPECT_EQ(r.Lines[2].Pieces[0].Text, LoadMessageText(MsgClickEquationToMove));
    EXPECT_EQ(r.Lines[3].Pieces[0].Text, LoadMessageText(MsgRightClickForVariableInfo));
    // A units mismatch is a finding of the report, not an error state.
    EXPECT_EQ(ErrorCode, 0);

    Var("x")->Units = "m";
    r = BuildDebugReport(dmUnits, *MainModule, false);
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_EQ(r.Lines[0].Pieces[0].Text, LoadMessageText(MsgNoUnitProblems));
}

}  // namespace
}  // namespace qel::test
