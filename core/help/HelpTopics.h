// The topics of the program's help. Every window, dialog and menu item names the
// topic F1 opens, and each topic names its place in the help folder: a page, and the
// section of the page after "#". One topic a place, so a page that is split or
// renamed changes one line here.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel {

enum class HelpTopic : uint8_t {
    None,  // no place of its own: the contents
    Contents,
    UsingHelp,
    // The child windows.
    EquationsWindow,
    SolutionWindow,  // and its Format Selected Variables dialog
    ResidualsWindow,
    DebugWindow,
    FormattedEquationsWindow,
    ArraysWindow,
    ParametricTableWindow,
    LookupTableWindow,
    IntegralTableWindow,
    PlotWindow,
    PlotEditing,  // a plot window's tool bar and the dialogs of its items
    DiagramWindow,
    DiagramEditing,  // the diagram's tool bar and the dialogs of its items and buttons
    MacroWindow,
    // The menus and what their commands open.
    FileMenu,
    Saving,
    AutoSave,  // the auto-save file and recovering the work it kept
    Printing,
    PrintingSelections,  // the lookup files or diagram windows to print
    Textbooks,
    Macros,
    Distributable,
    EditMenu,
    SearchMenu,
    OptionsMenu,
    VariableInfo,
    DefaultInfo,
    FunctionInfo,
    MathFunctions,
    PropertyFunctions,
    UnitSystem,
    UnitConversion,
    CheckUnits,
    Tolerances,
    Constants,
    Preferences,
    PreferencesOptions,
    PreferencesGeneral,
    PreferencesEquations,
    PreferencesPrinter,
    PreferencesPlots,
    PreferencesComplex,
    PreferencesDirectories,
    CalculateMenu,
    NotSolving,  // what to try when a model does not solve; each solver message's row
    SolverMessages,  // what the solver says when it cannot solve, or solves with a doubt
    MinMax,
    TablesMenu,
    TableColumn,  // a column's Format and Alter Values
    SolveTable,
    CurveFit,  // Curve Fit, Linear Regression and their statistics
    PlotMenu,
    NewPlot,
    ChangingPlots,  // Overlay, Modify Plot, Modify Axes, Delete Plot Window
    PropertyPlot,
    WindowsMenu,
    HelpMenu,
};

struct HelpTopicPlace {
    HelpTopic topic;
    const char* name;
    const char* page;  // a file of the help folder, "#section" may follow
};

// Every topic but None, in the order above.
std::span<const HelpTopicPlace> HelpTopicPlaces();

// The name of a topic ("Tolerances") and the topic of a name (None for a name that
// is no topic's).
const char* HelpTopicName(HelpTopic topic);
HelpTopic HelpTopicNamed(std::string_view name);
// The page of a topic, with its section: "solve.html#tolerances"; None's is the
// contents page.
std::string HelpTopicPage(HelpTopic topic);
// The help place of a message box's text by its message id: for a message with which
// a model does not solve, its row on that page ("not-solving.html#msg-57"); empty for
// the others, whose F1 opens the page of the window that asked.
std::string HelpPageOfMessage(int32_t id);

}  // namespace qel
