// The main window's menus and tool bar as a user meets them after start-up: every
// item in its place with its name, caption, shortcut and state, every separator.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "support/DesktopUiTest.h"

namespace qel::test {
namespace {

// One line per entry: "menu/name|caption|shortcut|on" (or "off"), "check" appended for a
// checkable item; "menu/-" for a separator.
void ListMenu(const QMenu* menu, std::vector<std::string>& out) {
    // The prefix is this menu's own object name, not the chain of menus above it. Items of the New
    // Plot Window submenu therefore read "NewPlotWindow1/XYPlot1", without "Plot1/" in front.
    const std::string path = menu->objectName().toStdString();
    // The order of the actions is the order of the lines, and hidden actions are walked too, so a
    // moved item shows up as a difference as surely as a missing one.
    for (const QAction* a : menu->actions()) {
        // A separator has no caption, shortcut or state worth comparing, so it gets a fixed short
        // line and the rest of the loop body is skipped.
        if (a->isSeparator()) {
            out.push_back(path + "/-");
            continue;
        }
        // All four columns are written even when empty, which is why an item without a shortcut
        // shows two bars together, as in "File1/New1|&New||on". The caption keeps its ampersand
        // and any trailing space, so both are compared. QKeySequence::toString gives the portable
        // form by default, so "Ctrl+O" reads the same on each platform.
        std::string line = path + "/" + a->objectName().toStdString() + "|" + a->text().toStdString() + "|" +
                           a->shortcut().toString().toStdString() + "|" + (a->isEnabled() ? "on" : "off");
        // The optional marks come after the state in a fixed order, check before hidden. Save1
        // ends in "on|check" and QELwebsite1 in "off|hidden"; an item with both would end in
        // "|check|hidden", and an expected line must follow that order.
        if (a->isCheckable()) line += "|check";
        if (!a->isVisible()) line += "|hidden";
        out.push_back(line);
        // The line of the item that opens a submenu is already in the list, so the submenu's
        // entries follow it directly and the parent's next item comes after them. In the Windows
        // menu "Window1/|Plot Windows||on" is followed by the ten PlotWindows1 lines, then by
        // LookupTable1.
        if (a->menu()) ListMenu(a->menu(), out);
    }
}

// Line by line, so that a difference names its entry.
void ExpectLines(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    // Running to the longer of the two lengths reports surplus and lacking lines alike: with 3
    // shown and 4 expected, entry 3 compares "(none)" with the expected text. The size checks keep
    // the shorter list from being read past its end. EXPECT lets the loop go on after a
    // difference, so one line missing in the middle shifts those after it; the first entry
    // reported is the one to look at.
    for (std::size_t k = 0; k < std::max(shown.size(), expected.size()); ++k)
        EXPECT_EQ(k < shown.size() ? shown[k] : "(none)", k < expected.size() ? expected[k] : "(none)") << "entry " << k;
}

using MainMenusTest = DesktopUiTest;

// Flattens the whole menu bar into one list and compares it with the table below. The test solves
// nothing and makes no table beforehand, and the on/off column is the state that goes with that.
TEST_F(MainMenusTest, EveryMenuItemIsInItsPlace) {
    // Must come before the listing, because the enabled state and captions are read from the
    // actions as they stand at that moment.
    Frame().RefreshCommandState();
    std::vector<std::string> shown;
    // Each action on the bar is expected to carry a menu; top->menu() is used without a check, so
    // a plain command placed directly on the bar would need handling here.
    for (const QAction* top : Frame().menuBar()->actions()) {
        // The heading line has the menu's name and caption with no slash, shortcut or state, as in
        // "File1|&File", which sets it apart from the entries that ListMenu appends after it.
        shown.push_back(top->menu()->objectName().toStdString() + "|" + top->text().toStdString());
        ListMenu(top->menu(), shown);
    }
    // Order counts as much as content, so a new item needs its line at the very place it takes in
    // the menu. The two submenu openers have an empty object name, hence "Plot1/|" and
    // "Window1/|". The caption of MakeMacro1 is the one for a closed Macro window; MacroFormTest
    // checks that it becomes "Close Macro" while one is open.
    const std::vector<std::string> expected = {
        "File1|&File",
        "File1/Open1|&Open...|Ctrl+O|on",
        "File1/New1|&New||on",
        "File1/Merge1|&Merge...||on",
        "File1/Save1|&Save |Ctrl+S|on|check",
        "File1/SaveAs1|Save &As...||on",
        "File1/SaveSolution1|Save Sol&ution...||off",
        "File1/-",
        "File1/Print1|&Print...|Ctrl+P|on",
        "File1/PrintSetup1|P&rint Setup...||on",
        "File1/-",
        "File1/LoadLibrary1|&Load Library...||on",
        "File1/LoadTextbook1|Load &Textbook...||on",
        "File1/MakeMacro1|Open or Create Macro||on",
        "File1/StandAlone1|Make &Distributable Program...||on",
        "File1/-",
        "File1/Exit1|E&xit|Ctrl+Q|on",
        "Edit1|&Edit",
        "Edit1/Undo1|&Undo|Ctrl+Z|off",
        "Edit1/-",
        "Edit1/Cut1|C&ut|Ctrl+X|off",
        "Edit1/Copy1|&Copy|Ctrl+C|off",
        "Edit1/Paste1|&Paste|Ctrl+V|off",
        "Edit1/Clear1|&Delete||off",
        "Edit1/SelectAll1|&Select All|Ctrl+A|on",
        "Edit1/-",
        "Edit1/InsertModifyArray1|Insert/Modify &Array...||on",
        "Search1|&Search",
        "Search1/Find1|&Find|F10|on",
        "Search1/Replace1|&Replace|F11|on",
        "Search1/Next1|&Next|F12|on",
        "Options1|&Options",
        "Options1/VariableInformation1|&Variable Info...|F9|on",
        "Options1/FunctionInfo1|&Function Info...||on",
        "Options1/-",
        "Options1/UnitSystem1|&Unit System...||on",
        "Options1/UnitConversionInfo1|Unit C&onversion Info...||on",
        "Options1/StopCriteria1|&Tolerances...||on",
        "Options1/DefaultInfo1|&Default Info...||on",
        "Options1/Constants1|&Constants...||on",
        "Options1/Preferences1|&Preferences...||on",
        "Options1/ShowDiagramToolBar|Show Diagram &Tool Bar||off",
        "Calculate1|&Calculate",
        "Calculate1/CheckFormat1|Chec&k/Format|Ctrl+K|on",
        "Calculate1/CheckUnits1|Check Units|F8|on",
        "Calculate1/-",
        "Calculate1/Solve1|&Solve|F2|on",
        "Calculate1/SolveTable1|Solve &Table|F3|off",
        "Calculate1/MinMax1|&Min/Max|F4|on",
        "Calculate1/MinMaxTable1|Min/Ma&x Table|F5|off",
        "Calculate1/UncertaintyPropagation1|&Uncertainty Propagation|F6|on",
        "Calculate1/UncertaintyPropagationTable1|Uncertainty &Propagation Table|F7|off",
        "Calculate1/-",
        "Calculate1/UpdateGuesses1|Update &Guesses|Ctrl+G|off",
        "Calculate1/ResetGuesses1|&Reset Guesses||off",
        "Tables1|&Tables",
        "Tables1/NewParametricTable1|&New Parametric Table...||on",
        "Tables1/AlterValues1|&Alter Values...||off",
        "Tables1/InsertDeleteRuns1|Insert/Delete &Runs...||off",
        "Tables1/InsertDeleteVars1|Insert/Delete &Vars...||off",
        "Tables1/DeleteParametricTable1|&Delete Parametric Table||off",
        "Tables1/RetrieveParametricTable1|Re&trieve Parametric Table...||on",
        "Tables1/StoreParametricTable1|&Store Parametric Table...||off",
        "Tables1/-",
        "Tables1/NewLookupTable1|New &Lookup Table...||on",
        "Tables1/OpenLookupTable1|&Open Lookup Table...||on",
        "Tables1/SaveLookupTable1|Sa&ve Lookup Table...||off",
        "Tables1/InsertDeleteLookupRows1|Insert/Delete Lookup Ro&ws...||off",
        "Tables1/InsertDeleteLookupCols1|Insert/Delete Lookup &Cols...||off",
        "Tables1/DeleteLookupTable1|Delete Loo&kup Table||off",
        "Tables1/LinearRegression1|Linear Regression...||off",
        "Plot1|&Plot",
        "Plot1/|&New Plot Window||on",
        "NewPlotWindow1/XYPlot1|&X-Y Plot...||off",
        "NewPlotWindow1/BarPlot1|&Bar Plot...||off",
        "NewPlotWindow1/ContourPlot1|&Contour Plot...||off",
        "Plot1/OverlayPlot1|&Overlay Plot...||off",
        "Plot1/ModifyPlot1|&Modify Plot...||off",
        "Plot1/ModifyAxes1|Modify &Axes...||off",
        "Plot1/ShowToolBar1|Show &Tool Bar||off",
        "Plot1/DeletePlotWindow1|&Delete Plot Window...||off",
        "Plot1/-",
        "Plot1/PropertyPlot1|&Property Plot...||on",
        "Plot1/CurveFit1|&Curve Fit...||off",
        "Window1|&Windows",
        "Window1/Equations1|&Equations|Ctrl+E|on",
        "Window1/FormattedEquations1|&Formatted Equations|Ctrl+F|on",
        "Window1/Solution1|Sol&ution|Ctrl+U|off",
        "Window1/Arrays1|Arra&ys|Ctrl+Y|off",
        "Window1/Residuals1|&Residuals|Ctrl+R|off",
        "Window1/ParametricTable1|&Parametric Table|Ctrl+T|off",
        "Window1/IntegralTable1|Integral Table|Ctrl+I|off",
        "Window1/|Plot Windows||on",
        "PlotWindows1/PlotWindow11|Plot Window &1|Ctrl+1|off",
        "PlotWindows1/PlotWindow21|Plot Window &2|Ctrl+2|off",
        "PlotWindows1/PlotWindow31|Plot Window &3|Ctrl+3|off",
        "PlotWindows1/PlotWindow41|Plot Window &4|Ctrl+4|off",
        "PlotWindows1/PlotWindow51|Plot Window &5|Ctrl+5|off",
        "PlotWindows1/PlotWindow61|Plot Window &6|Ctrl+6|off",
        "PlotWindows1/PlotWindow71|Plot Window &7|Ctrl+7|off",
        "PlotWindows1/PlotWindow81|Plot Window &8|Ctrl+8|off",
        "PlotWindows1/PlotWindow91|Plot Window &9|Ctrl+9|off",
        "PlotWindows1/PlotWindow101|Plot Window 10|Ctrl+0|off",
        "Window1/LookupTable1|&Lookup Table|Ctrl+L|off",
        "Window1/DiagramWindow1|&Diagram Window|Ctrl+D|on",
        "Window1/DebugWindow1|Debug Window|Ctrl+B|off",
        "Window1/-",
        "Window1/Tile1|&Tile||on",
        "Window1/Cascade1|&Cascade||on",
        "Help1|&Help",
        "Help1/HelpIndex1|Help &Index|F1|on",
        "Help1/UsingHelp1|Using &Help||on",
        "Help1/-",
        "Help1/AboutQEL1|&About QEL||on",
        "Help1/QELwebsite1|QEL on the &Web||off|hidden",
        "Help1/-",
    };
    ExpectLines(shown, expected);
}

// The tool buttons have object names of their own, such as SolveButton1 where the menu has Solve1,
// so renaming one side does not touch the other list.
TEST_F(MainMenusTest, EveryToolButtonIsInItsPlace) {
    Frame().RefreshCommandState();
    std::vector<std::string> shown;
    // The tool tip stands in the place of the caption, and a separator is a bare "-" since there
    // is no menu name to put before it. With no shortcut column a button has three parts, as in
    // "SolveButton1|Solve|on".
    for (const QAction* a : Frame().ToolBar()->actions())
        shown.push_back(a->isSeparator() ? "-"
                                         : a->objectName().toStdString() + "|" + a->toolTip().toStdString() + "|" +
                                               (a->isEnabled() ? "on" : "off"));
    const std::vector<std::string> expected = {
        "OpenButton|Open|on",
        "SaveButton1|Save file|on",
        "Printbutton1|Print|on",
        "-",
        "Cutbutton1|Cut|off",
        "CopyButton1|Copy|off",
        "PasteButton1|Paste|off",
        "-",
        "VariableInfo1|Variable Info|on",
        "FunctionInfo|Function Info|on",
        "UnitSystemButton1|Unit System|on",
        "-",
        "CheckButton1|Check Equations|on",
        "SolveButton1|Solve|on",
        "SolveTableButton1|Solve Table|off",
        "MinMaxButton1|Min/Max|on",
        "UpdateGuessesButton1|Update Guesses|off",
        "-",
        "NewTableButton1|New Parametric Table|on",
        "-",
        "NewPlotButton1|New Plot Window|off",
        "OverlayPlotButton1|Overlay Plot|off",
        "AddPlotTextButton1|Show/Hide Tool Bar|off",
        "PropertyPlotButton1|Property Plot|on",
        "-",
        "EqnWindowButton1|Equations Window|on",
        "FmtEqnsWindowButton1|Formatted Equations|on",
        "SolnWindowButton1|Solution Window|off",
        "ParametricWindowButton1|Parametric Table|off",
        "DiagramWindowButton1|Diagram Window|on",
        "-",
        "HelpButton1|Help Index|on",
    };
    ExpectLines(shown, expected);
}

// Opening the Options menu, even closed again without a command, makes the
// document count as changed; the other menus leave it as it is.
// Opening a menu changes nothing a save keeps: the document stays saved, so the
// next Open or Exit asks nothing (the dialogs behind the items mark their changes).
TEST_F(MainMenusTest, OpeningAMenuLeavesTheDocumentSaved) {
    for (const char* name : {"File1", "Tables1", "Options1"}) {
        // Set anew on each pass, so that a menu that clears the flag is reported under its own
        // name and does not make the next one fail as well.
        DocumentSaved = 1;
        // findChild matches the object name, not the caption, and searches nested children too. It
        // returns null when there is no such menu.
        QMenu* menu = Frame().menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
        // ASSERT leaves the test here, before the null pointer would be used to emit the signal;
        // the menus still to come are then not tried.
        ASSERT_NE(menu, nullptr) << name;
        // Emitting the signal runs the directly connected slots before the next line, just as
        // opening the menu would, without putting a popup on the screen that would have to be
        // closed again.
        emit menu->aboutToShow();
        EXPECT_EQ(DocumentSaved, 1) << name;
    }
}

}  // namespace
}  // namespace qel::test
