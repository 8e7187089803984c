/*
 * Derives what the Windows menu may show from the solver's flags, and translates between windows
 * and macro text. One function turns a window kind into the line to record, another turns the
 * object of a SHOW command into a menu item's name. An empty string means no match in both.
 */
#include "shell/WindowsMenuState.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "solver/SolveDispatcher.h"
#include "windows/ChildWindow.h"

namespace qel {

bool SolutionWindowAvailable() { return SolutionAvailable || ValuesComputed; }

bool ResidualsWindowAvailable() { return SolutionWindowAvailable() || ResidualsAvailable; }

std::string ShowWindowMacroLine(int32_t kind) {
    // Macros count plot windows from 1, so wkFirstPlot itself gives "Show PlotWindow 1".
    if (kind >= wkFirstPlot && kind <= wkLastPlot) return "Show PlotWindow " + std::to_string(kind - wkFirstPlot + 1);
    // The names the macro command SHOW reads back.
    switch (kind) {
        case wkEquations: return "Show EquationWindow";
        case wkSolution: return "Show Solution";
        case wkResiduals: return "Show Residuals";
        case wkParametric: return "Show Parametric";
        case wkLookup: return "Show LookupTable";
        case wkDiagram: return "Show Diagram";
        case wkArrays: return "Show Arrays";
        case wkIntegral: return "Show IntegralTable";
        default: return {};
    }
}

void RecordShowWindow(int32_t kind) {
    const std::string line = ShowWindowMacroLine(kind);
    if (!line.empty()) RecordMacroLine(line);
}

std::string ShowCommandMenuItem(const std::string& object) {
    struct Item {
        const char* prefix;
        const char* item;
    };
    static constexpr Item items[] = {
        {"EQUATION", "Equations1"},     {"FORMAT", "FormattedEquations1"}, {"SOLUTION", "Solution1"},
        {"RESID", "Residuals1"},        {"PARAM", "ParametricTable1"},     {"LOOK", "LookupTable1"},
        {"ARRAY", "Arrays1"},           {"INTEG", "IntegralTable1"},       {"DIAG", "DiagramWindow1"},
    };
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The object must hold the whole prefix: "INTEGRALTABLE" finds IntegralTable1, "INT"
    // finds nothing. No prefix begins another, so the order of the items does not matter.
    for (const Item& i : items)
        if (object.rfind(i.prefix, 0) == 0) return i.item;
    return {};
}

}  // namespace qel
