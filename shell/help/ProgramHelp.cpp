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

// The help contexts of the windows, dialogs and menu items that have a page.
constexpr HelpPage kHelpPages[] = {
    {UsingHelpContext, "using-help.html"},
    {41, "preferences.html"},   // Preferences and its pages
    {210, "preferences.html"}, {211, "preferences.html"}, {212, "preferences.html"}, {213, "preferences.html"},
    {214, "preferences.html"}, {215, "preferences.html"}, {233, "preferences.html"},
    {306, "constants.html"},    // Constants and Add New Constant
    {307, "constants.html"},
    {2, "equations.html"},    // the Equations window
    {23, "equations.html"},   // Edit menu and its items
    {24, "equations.html"},  {25, "equations.html"}, {26, "equations.html"}, {27, "equations.html"},
    {28, "equations.html"},  {29, "equations.html"}, {30, "equations.html"}, {31, "equations.html"},
    {32, "equations.html"},  {33, "equations.html"},
    {3, "solution.html"},     // the Solution window
    {170, "solution.html"},   // Format Selected Variables
    {4, "residuals.html"},    // the Residuals window
    {11, "residuals.html"},   // the Debug window
    {42, "solve.html"},       // Calculate menu: Check, Solve, Min/Max, uncertainty
    {43, "solve.html"},      {44, "solve.html"},     {46, "solve.html"},     {47, "solve.html"},
    {48, "solve.html"},      {49, "solve.html"},     {203, "solve.html"},    {204, "solve.html"},
    {38, "solve.html"},       // Tolerances
    {45, "tables.html"},      // Solve Table and the Tables menu
    {50, "tables.html"},     {51, "tables.html"},    {52, "tables.html"},    {54, "tables.html"},
    {55, "tables.html"},     {56, "tables.html"},    {57, "tables.html"},    {58, "tables.html"},
    {59, "tables.html"},     {60, "tables.html"},    {61, "tables.html"},    {62, "tables.html"},
    {171, "tables.html"},     // Format of a column and its Alter Values
    {172, "tables.html"},
    {72, "curve-fit.html"},   // Curve Fit, its statistics and guesses, Linear Regression
    {75, "curve-fit.html"},  {76, "curve-fit.html"}, {175, "curve-fit.html"},
    {35, "variable-info.html"},  // Variable Information
    {36, "function-info.html"},  // Function Information
    {37, "units.html"},       // Unit System, Unit Conversion Info
    {182, "units.html"},
    {192, "textbooks.html"},  // Load Textbook, Select Problem
    {337, "macros.html"},     // the Macro window
    {18, "printing.html"},    // Print, its preview and the lookup files to print
    {206, "printing.html"},  {174, "printing.html"},
    {13, "files.html"},       // File menu
    {14, "files.html"},      {15, "files.html"},     {16, "files.html"},     {17, "files.html"},
    {20, "files.html"},      {21, "files.html"},     {169, "files.html"},
};

}  // namespace

std::string HelpPageForContext(int32_t contextId) {
    const auto found = std::find_if(std::begin(kHelpPages), std::end(kHelpPages),
                                    [contextId](const HelpPage& page) { return page.context == contextId; });
    return found == std::end(kHelpPages) ? "index.html" : found->page;
}

std::string HelpPagePath(int32_t contextId) {
    return platform::JoinPath(platform::JoinPath(ProgramDir, "help"), HelpPageForContext(contextId));
}

bool ShowProgramHelp(int32_t contextId) {
    const std::string path = HelpPagePath(contextId);
    if (!platform::FileExists(path)) {
        SetMessageParam(1, path);
        ShowMessageDialog(LoadMessageText(ErrFileNotFound), mkWarning, true);
        return false;
    }
    if (platform::OpenWithRegisteredProgram(path)) return true;
    SetMessageParam(1, path);
    ShowMessageDialog(LoadMessageText(ErrHelpOpenerFailed), mkError, true);
    return false;
}

}  // namespace qel
