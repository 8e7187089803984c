#include "shell/help/ProgramHelp.h"

#include <algorithm>
#include <iterator>
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"

namespace qel {

namespace {

struct HelpPage {
    int32_t context;
    const char* page;
};

// The help contexts of the windows, dialogs and menu items that have a page. Every
// page named here is installed; a context without a page opens the index.
constexpr HelpPage kHelpPages[] = {
    {UsingHelpContext, "using-help.html"},
    // The windows (each child window's context: windows/WindowHelpContexts.h).
    {2, "equations.html"},
    {3, "solution.html"},    {170, "solution.html"},  // and Format Selected Variables
    {5, "residuals.html"},
    {11, "debug.html"},
    {10, "formatted-equations.html"},
    {4, "arrays.html"},
    {6, "table-windows.html"},  {8, "table-windows.html"},  {319, "table-windows.html"},
    {171, "tables.html"},    {172, "tables.html"},    // a column's Format and Alter Values
    {7, "plot-window.html"},    // a plot window, its tool bar and the dialogs of its items
    {69, "plot-window.html"},   {73, "plot-window.html"},  {231, "plot-window.html"},
    {238, "plot-window.html"},  {240, "plot-window.html"}, {321, "plot-window.html"},
    {9, "diagram.html"},        // the diagram windows, their hot-area and button dialogs
    {40, "diagram.html"},       // a diagram text item
    {197, "diagram.html"},      // Options > Show Diagram Tool Bar
    {337, "macros.html"},       // the Macro window
    // File menu.
    {14, "files.html"},  {13, "files.html"},  {169, "files.html"}, {15, "files.html"},
    {16, "files.html"},  {17, "files.html"},  {20, "files.html"},  {21, "files.html"},
    {18, "printing.html"}, {19, "printing.html"}, {206, "printing.html"}, {174, "printing.html"},
    {192, "textbooks.html"},    // Load Textbook, Select Problem
    {187, "distributable.html"},
    // Edit and Search menus.
    {23, "edit-menu.html"},  {24, "edit-menu.html"},  {25, "edit-menu.html"}, {26, "edit-menu.html"},
    {721, "edit-menu.html"},  // Insert/Modify Array
    {27, "edit-menu.html"},  {28, "edit-menu.html"},  {29, "edit-menu.html"}, {220, "edit-menu.html"},
    {30, "search-menu.html"}, {31, "search-menu.html"}, {32, "search-menu.html"}, {33, "search-menu.html"},
    // Options menu and its dialogs.
    {34, "options-menu.html"},
    {35, "variable-info.html"}, {39, "variable-info.html"},
    {36, "function-info.html"},
    {37, "units.html"},  {182, "units.html"},
    {38, "solve.html"},  // Tolerances
    {41, "preferences.html"},  {210, "preferences.html"}, {211, "preferences.html"}, {212, "preferences.html"},
    {213, "preferences.html"}, {214, "preferences.html"}, {215, "preferences.html"}, {233, "preferences.html"},
    {306, "constants.html"}, {307, "constants.html"},
    // Calculate menu: Check, Solve, Min/Max, uncertainty, guesses.
    {42, "solve.html"},  {43, "solve.html"},  {44, "solve.html"},  {46, "solve.html"},  {47, "solve.html"},
    {48, "solve.html"},  {49, "solve.html"},  {203, "solve.html"}, {204, "solve.html"},
    // Tables menu and Solve Table.
    {45, "tables.html"}, {50, "tables.html"}, {51, "tables.html"}, {52, "tables.html"}, {54, "tables.html"},
    {55, "tables.html"}, {56, "tables.html"}, {57, "tables.html"}, {58, "tables.html"}, {59, "tables.html"},
    {60, "tables.html"}, {61, "tables.html"}, {62, "tables.html"}, {68, "tables.html"},
    {72, "curve-fit.html"}, {75, "curve-fit.html"}, {76, "curve-fit.html"}, {175, "curve-fit.html"},
    // Plots menu and the dialogs it opens.
    {63, "plots-menu.html"},  {64, "plots-menu.html"},  {65, "plots-menu.html"},  {66, "plots-menu.html"},
    {67, "plots-menu.html"},  {70, "plots-menu.html"},  {71, "plots-menu.html"},  {173, "plots-menu.html"},
    {225, "plots-menu.html"}, {226, "plots-menu.html"}, {227, "plots-menu.html"},
    // Windows and Help menus.
    {77, "windows-menu.html"}, {78, "windows-menu.html"}, {79, "windows-menu.html"},
    {80, "help-menu.html"},
};

}  // namespace

std::function<void(const std::string& path)> ShowHelpPage;

std::string HelpPageForContext(int32_t contextId) {
    const auto found = std::find_if(std::begin(kHelpPages), std::end(kHelpPages),
                                    [contextId](const HelpPage& page) { return page.context == contextId; });
    return found == std::end(kHelpPages) ? "index.html" : found->page;
}

std::string HelpPagePath(int32_t contextId) {
    return platform::JoinPath(platform::JoinPath(ProgramDir, "help"), HelpPageForContext(contextId));
}

bool ShowProgramHelpPage(const std::string& page) {
    const std::size_t hash = page.find('#');
    const std::string path = platform::JoinPath(platform::JoinPath(ProgramDir, "help"), page.substr(0, hash));
    if (!platform::FileExists(path)) {
        SetMessageParam(1, path);
        ShowMessageDialog(LoadMessageText(ErrFileNotFound), mkWarning, true);
        return false;
    }
    // The help window goes to the anchor; the system's opener gets the file alone.
    if (ShowHelpPage) {
        ShowHelpPage(hash == std::string::npos ? path : path + page.substr(hash));
        return true;
    }
    if (platform::OpenWithRegisteredProgram(path)) return true;
    SetMessageParam(1, path);
    ShowMessageDialog(LoadMessageText(ErrHelpOpenerFailed), mkError, true);
    return false;
}

bool ShowProgramHelp(int32_t contextId) { return ShowProgramHelpPage(HelpPageForContext(contextId)); }

}  // namespace qel
