/*
 * Holds the tool bar as one constant table that is built at the first call and shared by
 * reference, the order of its rows being the order of the buttons. A row names its menu item as
 * plain text, so the compiler cannot notice when an item is renamed and its row is not. Rows that
 * leave out the last value take dividerAfter = false from the struct.
 */
#include "shell/ToolBarButtons.h"

namespace qel {

const std::vector<ToolButtonRow>& ToolBarButtons() {
    // Static, so the returned reference stays valid after the call. An image number cannot be
    // worked out from a row's position, because the numbering skips 6 and gives the unit system
    // two images: Variable Info stands at index 6 with image 7, and Check Equations at index 9
    // with image 11.
    static const std::vector<ToolButtonRow> rows = {
        {"OpenButton", "Open", tbOpen, "Open1"},
        {"SaveButton1", "Save file", tbSave, "Save1"},
        {"Printbutton1", "Print", tbPrint, "Print1", true},
        {"Cutbutton1", "Cut", tbCut, "Cut1"},
        {"CopyButton1", "Copy", tbCopy, "Copy1"},
        {"PasteButton1", "Paste", tbPaste, "Paste1", true},
        {"VariableInfo1", "Variable Info", tbVariableInfo, "VariableInformation1"},
        {"FunctionInfo", "Function Info", tbFunctionInfo, "FunctionInfo1"},
        // Its image follows the unit system (tbUnitsEnglish for English units).
        {"UnitSystemButton1", "Unit System", tbUnitsSI, "UnitSystem1", true},
        {"CheckButton1", "Check Equations", tbCheck, "CheckFormat1"},
        {"SolveButton1", "Solve", tbSolve, "Solve1"},
        {"SolveTableButton1", "Solve Table", tbSolveTable, "SolveTable1"},
        {"MinMaxButton1", "Min/Max", tbMinMax, "MinMax1"},
        {"UpdateGuessesButton1", "Update Guesses", tbUpdateGuesses, "UpdateGuesses1", true},
        {"NewTableButton1", "New Parametric Table", tbNewTable, "NewParametricTable1", true},
        // A new X-Y plot in the first free plot window.
        {"NewPlotButton1", "New Plot Window", tbNewPlot, "XYPlot1"},
        {"OverlayPlotButton1", "Overlay Plot", tbOverlayPlot, "OverlayPlot1"},
        {"AddPlotTextButton1", "Show/Hide Tool Bar", tbPlotToolBar, "ShowToolBar1"},
        {"PropertyPlotButton1", "Property Plot", tbPropertyPlot, "PropertyPlot1", true},
        {"EqnWindowButton1", "Equations Window", tbEquations, "Equations1"},
        {"FmtEqnsWindowButton1", "Formatted Equations", tbFormatted, "FormattedEquations1"},
        {"SolnWindowButton1", "Solution Window", tbSolution, "Solution1"},
        {"ParametricWindowButton1", "Parametric Table", tbParametric, "ParametricTable1"},
        {"DiagramWindowButton1", "Diagram Window", tbDiagram, "DiagramWindow1", true},
        {"HelpButton1", "Help Index", tbHelp, "HelpIndex1"},
    };
    return rows;
}

}  // namespace qel
