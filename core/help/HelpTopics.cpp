/*
 * Ties each help topic to a stable name and a page of the help folder through one constant table.
 * Lookups by topic index the table directly, while the lookup by name scans it. Direct indexing
 * works only because the rows follow the enumeration, which a compile-time check enforces. The
 * page for a solver message is built on top of the NotSolving row, so that row decides where those
 * links lead.
 */
#include "core/help/HelpTopics.h"

#include <algorithm>
#include <iterator>
#include "core/errors/NotSolvingMessages.h"

namespace qel {

namespace {

using T = HelpTopic;

// The row index is the topic's numeric value less one, as None has the value 0 and no row.
// SolutionWindow, for instance, has the value 4 and stands at index 3. A new topic therefore needs
// its row at the matching position, not merely at the end.
constexpr HelpTopicPlace kPlaces[] = {
    {T::Contents, "Contents", "index.html"},
    {T::UsingHelp, "UsingHelp", "using-help.html"},
    {T::EquationsWindow, "EquationsWindow", "equations.html"},
    {T::SolutionWindow, "SolutionWindow", "solution.html"},
    {T::ResidualsWindow, "ResidualsWindow", "residuals.html"},
    {T::DebugWindow, "DebugWindow", "debug.html"},
    {T::FormattedEquationsWindow, "FormattedEquationsWindow", "formatted-equations.html"},
    {T::ArraysWindow, "ArraysWindow", "arrays.html"},
    {T::ParametricTableWindow, "ParametricTableWindow", "table-windows.html#parametric"},
    {T::LookupTableWindow, "LookupTableWindow", "table-windows.html#lookup"},
    {T::IntegralTableWindow, "IntegralTableWindow", "table-windows.html#integral"},
    {T::PlotWindow, "PlotWindow", "plot-window.html"},
    {T::PlotEditing, "PlotEditing", "plot-window.html#editing"},
    {T::DiagramWindow, "DiagramWindow", "diagram.html"},
    {T::DiagramEditing, "DiagramEditing", "diagram.html#editing"},
    {T::MacroWindow, "MacroWindow", "macros.html#window"},
    {T::FileMenu, "FileMenu", "files.html"},
    {T::Saving, "Saving", "files.html#saving"},
    {T::AutoSave, "AutoSave", "files.html#autosave"},
    {T::Printing, "Printing", "printing.html"},
    {T::PrintingSelections, "PrintingSelections", "printing.html#more"},
    {T::Textbooks, "Textbooks", "textbooks.html"},
    {T::Macros, "Macros", "macros.html"},
    {T::Distributable, "Distributable", "distributable.html"},
    {T::EditMenu, "EditMenu", "edit-menu.html"},
    {T::SearchMenu, "SearchMenu", "search-menu.html"},
    {T::OptionsMenu, "OptionsMenu", "options-menu.html"},
    {T::VariableInfo, "VariableInfo", "variable-info.html"},
    {T::DefaultInfo, "DefaultInfo", "variable-info.html#default-info"},
    {T::FunctionInfo, "FunctionInfo", "function-info.html"},
    {T::MathFunctions, "MathFunctions", "language.html#functions"},
    {T::PropertyFunctions, "PropertyFunctions", "fluids.html"},
    {T::UnitSystem, "UnitSystem", "units.html#unit-system"},
    {T::UnitConversion, "UnitConversion", "units.html#conversion-info"},
    {T::CheckUnits, "CheckUnits", "units.html#check-units"},
    {T::Tolerances, "Tolerances", "solve.html#tolerances"},
    {T::Constants, "Constants", "constants.html"},
    {T::Preferences, "Preferences", "preferences.html"},
    {T::PreferencesOptions, "PreferencesOptions", "preferences.html#options"},
    {T::PreferencesGeneral, "PreferencesGeneral", "preferences.html#general"},
    {T::PreferencesEquations, "PreferencesEquations", "preferences.html#equations"},
    {T::PreferencesPrinter, "PreferencesPrinter", "preferences.html#printer"},
    {T::PreferencesPlots, "PreferencesPlots", "preferences.html#plots"},
    {T::PreferencesComplex, "PreferencesComplex", "preferences.html#complex"},
    {T::PreferencesDirectories, "PreferencesDirectories", "preferences.html#directories"},
    {T::CalculateMenu, "CalculateMenu", "solve.html"},
    {T::NotSolving, "NotSolving", "not-solving.html"},
    {T::SolverMessages, "SolverMessages", "solve.html#messages"},
    {T::MinMax, "MinMax", "solve.html#minmax-stop"},
    {T::TablesMenu, "TablesMenu", "tables.html"},
    {T::TableColumn, "TableColumn", "tables.html#column"},
    {T::SolveTable, "SolveTable", "tables.html#solve-table"},
    {T::CurveFit, "CurveFit", "curve-fit.html"},
    {T::PlotMenu, "PlotMenu", "plots-menu.html"},
    {T::NewPlot, "NewPlot", "plots-menu.html#new-plot"},
    {T::ChangingPlots, "ChangingPlots", "plots-menu.html#overlay"},
    {T::PropertyPlot, "PropertyPlot", "plots-menu.html#property-plot"},
    {T::WindowsMenu, "WindowsMenu", "windows-menu.html"},
    {T::HelpMenu, "HelpMenu", "help-menu.html"},
};

// A topic's row stands at its place in the enumeration, less None.
constexpr bool InEnumerationOrder() {
    for (std::size_t k = 0; k < std::size(kPlaces); ++k)
        if (static_cast<std::size_t>(kPlaces[k].topic) != k + 1) return false;
    // The loop sees only rows that exist, so a table cut short at its end would pass it. Comparing
    // the last topic's value with the row count catches that. It relies on HelpMenu being the last
    // enumerator; a topic placed after it must take its place here.
    return static_cast<std::size_t>(T::HelpMenu) == std::size(kPlaces);
}
static_assert(InEnumerationOrder(), "one row per help topic, in the order of HelpTopic");

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const HelpTopicPlace> HelpTopicPlaces() { return kPlaces; }

const char* HelpTopicName(HelpTopic topic) {
    // None is handled first because subtracting one from its value 0 would wrap round to a huge
    // index. Other values are not range-checked, so the argument must be a real enumerator.
    return topic == T::None ? "None" : kPlaces[static_cast<std::size_t>(topic) - 1].name;
}

HelpTopic HelpTopicNamed(std::string_view name) {
    // The whole name must match, including case: "tolerances" does not find Tolerances.
    const auto found = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                    [name](const HelpTopicPlace& p) { return name == p.name; });
    // The text "None" has no row either, so it ends here too and comes back as None, the reverse
    // of HelpTopicName.
    return found == std::end(kPlaces) ? T::None : found->topic;
}

std::string HelpTopicPage(HelpTopic topic) {
    // None shares index 0 with Contents and so gives "index.html".
    return kPlaces[topic == T::None ? 0 : static_cast<std::size_t>(topic) - 1].page;
}

std::string HelpPageOfMessage(int32_t id) {
    if (!IsNotSolvingMessage(id)) return {};
    // The section is appended as text, which works while the NotSolving page carries no "#"
    // section of its own.
    return HelpTopicPage(HelpTopic::NotSolving) + "#msg-" + std::to_string(id);
}

}  // namespace qel
