// The main window's tool bar apart from any widget: its buttons in order, each with
// its hint, its image and the menu item whose command it runs (and whose enabled
// state it takes), and where the dividers fall.
#pragma once
#include <cstdint>
#include <vector>

namespace qel {

struct ToolButtonRow {
    const char* name;
    const char* hint;
    int32_t image;
    // The menu item the button repeats.
    const char* item;
    bool dividerAfter = false;
};

const std::vector<ToolButtonRow>& ToolBarButtons();

// The images, numbered as the tool bar's image list numbers them.
enum ToolBarImage : int32_t {
    tbOpen = 0,
    tbSave = 1,
    tbPrint = 2,
    tbCut = 3,
    tbCopy = 4,
    tbPaste = 5,
    tbVariableInfo = 7,
    tbFunctionInfo = 8,
    tbUnitsSI = 9,
    tbUnitsEnglish = 10,
    tbCheck = 11,
    tbSolve = 12,
    tbSolveTable = 13,
    tbMinMax = 14,
    tbUpdateGuesses = 15,
    tbNewTable = 16,
    tbNewPlot = 17,
    tbOverlayPlot = 18,
    tbPlotToolBar = 19,
    tbPropertyPlot = 20,
    tbEquations = 21,
    tbFormatted = 22,
    tbSolution = 23,
    tbParametric = 24,
    tbDiagram = 25,
    tbHelp = 26,
};

}  // namespace qel
