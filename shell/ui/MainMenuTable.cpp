// The main window's menus, item by item in their order.
#include <QAction>
#include <QMdiArea>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/units/ui/ConvertInfoDlg.h"
#include "platform/qt/TextCodec.h"
#include "shell/HelpMenuCommands.h"
#include "shell/MainFrameState.h"
#include "shell/OptionsCommands.h"
#include "shell/TableCommands.h"
#include "shell/WindowsMenuState.h"
#include "shell/distributable/DistributableMode.h"
#include "shell/distributable/ui/StandAloneDlg.h"
#include "shell/help/TextbookCommands.h"
#include "shell/ui/DVarInfoDlg.h"
#include "shell/ui/DesktopTableDialogs.h"
#include "shell/ui/FitCommands.h"
#include "shell/ui/DesktopPlotDialogs.h"
#include "shell/PlotMenuCommands.h"
#include "shell/ui/FunctionInfoCommand.h"
#include "shell/ui/MacroForm.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/PrintDlg.h"
#include "shell/ui/StopCritDlg.h"
#include "shell/ui/TableEditCommands.h"
#include "shell/ui/UnitSysDlg.h"
#include "tables/TableForm.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotDialogCommands.h"
#include "plots/ui/PlotForm.h"
#include "plots/model/NewPlotCurves.h"
#include "plots/ui/PropPlotDlg.h"
#include "plots/ui/ContourSetupDlg.h"
#include "core/settings/Settings.h"
#include "core/units/NamedConstants.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "shell/ui/DiagramWindowsSubmenu.h"
#include "windows/formatted/FormattedCommand.h"
#include "windows/ui/ConstantDlg.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/InsertArrayDlg.h"
#include "windows/ui/SolutionForm.h"

namespace qel {

namespace {

// Commands that drop or replace the model wait for a running calculation.
template <auto command>
void FileMenuCommand(MainFrame& frame) {
    // A true answer from RefuseWhileCalculating drops the command; it is not queued, so the user
    // has to choose it again once the calculation ends. The parameter is auto so that functions of
    // different types fit, as long as they can be called with a MainFrame. A result they return is
    // ignored here.
    if (!RefuseWhileCalculating()) command(frame);
}

// Gives the Calculate commands the one signature a menu row takes. The frame passes itself as
// CalculateWindows, which it inherits, and the Equations window's model as the second argument.
template <bool (*command)(CalculateWindows&, EquationWindowServices&)>
void CalculateCommand(MainFrame& frame) {
    // The command's bool is dropped, since a menu handler has nobody to report to.
    command(frame, frame.Equations()->Model());
}

// The Calculate commands follow the model, the Parametric table and a running calculation.
template <bool CalculateMenuState::*state>
bool CalculateRule(MainFrame& frame) {
    // The whole menu state is worked out on each call and the one member named by the template
    // argument is picked from it, so every item using this rule reads the same logic. A new item
    // needs a new bool member in CalculateMenuState, not a new rule here.
    return CalculateMenuFor(frame.ParametricTableExists()).*state;
}

// Reads the flag each time the rule is asked, not when the table is built, so the items follow it
// if it changes later.
bool NotDistributable(MainFrame&) { return !Distributable; }

// The main diagram window if it is the active child, otherwise null. The tool bar commands and
// their rule use it to tell "a diagram is in front" from "a diagram exists".
DiagramForm* ActiveDiagram() {
    // The kind is compared first, so with another window active the window table is not consulted.
    // The cast gives null if no window is entered under the kind, which callers must test for.
    return ActiveChildKind() == wkDiagram ? dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram)) : nullptr;
}

// Show Diagram Tool Bar: the active diagram window's tool bar, or the main diagram
// window's brought to the front first.
void ToggleDiagramToolBar(MainFrame& f) {
    // Brings the window up before the toggle, so the user sees the effect when the command is run
    // from another window.
    if (!ActiveDiagram()) f.ShowChildWindow(wkDiagram);
    // Looks the window up again instead of using ActiveDiagram, so the toggle does not depend on
    // which child has become active by now.
    if (auto* form = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram))) form->ToggleToolBar();
}

// Enabled while a diagram window is active (never in a distributable program); the
// caption says what the command will do.
bool DiagramToolBarRule(MainFrame& f) {
    // May be null. The caption below is still set in that case, so the rule has a side effect on
    // the item even when it ends up disabling it.
    DiagramForm* form = ActiveDiagram();
    // The item is found by its name in the menu table, so the string has to match the row in
    // MenuRows exactly; a mismatch would leave the caption unchanged without a compile error. With
    // no active diagram the caption falls back to the Show wording.
    if (QAction* a = f.Action("ShowDiagramToolBar"))
        a->setText(platform::FromWindows1252(
            LoadMessageText(form && form->ToolBarShown() ? MsgHideDiagramToolBar : MsgShowDiagramToolBar)));
    // The caption is settled before this line, so a disabled item also carries a current text.
    return form && !Distributable;
}

// Ctrl+Shift+D: every diagram tool bar takes the opposite of the main window's.
void ShowHideAllDiagramToolBars(MainFrame&) {
    // The main window's tool bar serves as the reference for all the others. Without that window
    // there is nothing to take the opposite of and the key does nothing.
    auto* home = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
    // One value is worked out and given to all windows, so they end up alike even if they differed
    // before. If the main bar is shown and another is hidden, the value is false and both end
    // hidden; the next press gives true and shows both.
    if (home && ActiveChild()) SetAllDiagramToolBars(!home->ToolBarShown());
}

// Ctrl+D: the active main diagram window toggles its tool bar; otherwise it is shown.
void DiagramWindowCommand(MainFrame& f) {
    // In a distributable program the tool bar is never toggled here, so the key only brings the
    // window up, even when it is already active.
    if (ActiveDiagram() && !Distributable) ActiveDiagram()->ToggleToolBar();
    else f.ShowChildWindow(wkDiagram);
}
// Shared by the Modify items and by ShowPlotToolBarState; one window with a plot is enough.
bool AnyPlotHeld(MainFrame&) { return PlotWindowsWithPlots() > 0; }

// Wraps a check that takes no arguments into the form a rule needs, so the help items are disabled
// while no program help is available.
bool HelpBuilt(MainFrame&) { return ProgramHelpAvailable(); }

// A contour plot needs a table and a plot window without a plot.
bool ContourPlotAllowed(MainFrame&) {
    // Contour plots go into an empty plot window, so once every window holds a plot the tables
    // need not be looked at.
    if (PlotWindowsWithPlots() >= PlotWindowCount) return false;
    // Table kinds run from 1 to 4, the same range ShowTable takes. The first table that offers
    // columns settles the answer; an open table with no such columns does not count.
    for (int32_t kind = 1; kind <= 4; ++kind)
        if (!PlotColumnsOfTable(kind).empty()) return true;
    // Reached when none of the four tables has columns to plot.
    return false;
}

// Picks the lowest-numbered plot window without a plot and opens the setup dialog on it. The
// dialog is given the window number, so the choice has to be made before it is constructed.
void ContourPlotCommand(MainFrame& frame) {
    // Zero means none found, which works because plot windows are numbered from 1.
    int32_t window = 0;
    // The loop stops as soon as a window is chosen. With plots in windows 1 and 2 and window 3
    // empty, it ends with 3. Numbers that have no window object are skipped, not taken as empty.
    for (int32_t w = 1; w <= PlotWindowCount && window == 0; ++w)
        if (PlotWindow(w) && !PlotWindow(w)->HasPlot()) window = w;
    // The rule is evaluated when the menus are refreshed, so the command checks again for itself
    // and leaves without a dialog if no window is free.
    if (window == 0) return;
    // Set before the dialog is constructed, so that code reading the current plot window during
    // the dialog finds the one being filled.
    CurrentPlotWindow = window;
    ContourSetupDlg dialog(window, &frame);
    dialog.exec();
}

void PropertyPlotCommand(MainFrame& frame) {
    // The help callback holds the frame by reference. That relies on the dialog being local and
    // modal: exec returns, and the dialog is destroyed, before this function ends. The frame is
    // also the parent for the help that is shown.
    PropPlotDlg dialog([&frame](const FunctionHelpRequest& request) { ShowFunctionHelp(request, &frame); }, &frame);
    dialog.exec();
}

// What a distributable program's model allows (everything in an ordinary program).
template <DistributableFlag flag>
bool ModelAllows(MainFrame&) {
    // The flag is a template argument, so each use in the table becomes a plain function that fits
    // as a rule.
    return DistributableFlagSet(flag);
}

// The Tables menu's commands that show the table dialogs.
void NewParametricTable(MainFrame& frame, TableDialogs& dialogs) { NewParametricTableCommand(frame, dialogs); }
// This wrapper and its neighbours only bring the commands to the signature that TableCommand's
// template parameter demands.
void InsertDeleteVars(MainFrame& frame, TableDialogs& dialogs) { InsertDeleteVarsCommand(frame, dialogs); }
// The frame is left unnamed because this command needs only the dialogs.
void NewLookupTable(MainFrame&, TableDialogs& dialogs) { NewLookupTableCommand(dialogs); }

// Supplies the desktop dialogs to a table command. The command itself sees only the TableDialogs
// interface, which lets it run with other dialogs than these.
template <void (*command)(MainFrame&, TableDialogs&)>
void TableCommand(MainFrame& frame) {
    // Lives only for this call, so a command must not keep a reference to it after it returns.
    DesktopTableDialogs dialogs(&frame);
    command(frame, dialogs);
}

// Commands on a table that is open (not in a distributable program).
template <int32_t kind>
bool TableExists(MainFrame&) {
    // The table is looked up at each call, so the item follows tables being made and deleted. In a
    // distributable program the first test already gives false.
    return !Distributable && TableWindowOf(kind) != nullptr;
}

// A table's item in the Windows menu: enabled while the table exists, it shows it.
template <int32_t tableKind>
MenuRow TableWindowItem(const char* name, HelpTopic help, const char* caption, QKeySequence shortcut) {
    // The table kind is a template argument so that both lambdas can use it without capturing
    // anything. Name, help topic, caption and shortcut pass through unchanged.
    return Item(name, help, caption, shortcut,
                [](MainFrame& f) {
                    // Recording works with window kinds while ShowTable takes a table kind, so
                    // only this call needs the conversion. Passing the raw table kind here would
                    // name a different window.
                    RecordShowWindow(TableKindToTag(tableKind));
                    f.ShowTable(tableKind);
                },
                [](MainFrame&) {
                    // Only the Lookup table depends on a flag; for the other kinds the first half
                    // is true and the flag is not read.
                    const bool allowed = tableKind != LookupTableKind || DistributableFlagSet(dfAllowLookup);
                    // Permission alone is not enough: the window must also be in the window table,
                    // under the kind converted from the table kind.
                    return allowed && WindowOfKind(TableKindToTag(tableKind)) != nullptr;
                });
}

// A plot window's item in the Windows menu: enabled while the window holds a plot,
// it brings the window up.
template <int32_t number>
MenuRow PlotWindowItem(const char* name, HelpTopic help, const char* caption, QKeySequence shortcut) {
    // The number is used in three ways: for the plot window object, for its child window kind, and
    // for the item's own name in the rule. All three come from the template argument, so the name
    // given in the table must agree with it.
    return Item(name, help, caption, shortcut,
                [](MainFrame& f) {
                    // Fetched again when the command runs, because the window may have lost its
                    // plot since the rule last enabled the item.
                    TPlotWindow* w = PlotWindow(number);
                    if (!w || !w->HasPlot()) return;
                    // Recorded only after the test above, so a choice that shows nothing leaves no
                    // line in the macro.
                    RecordShowWindow(PlotWindowKind(number));
                    w->Show();
                    f.ShowChildWindow(PlotWindowKind(number));
                },
                [](MainFrame& f) {
                    // May be null; then the caption is left alone and the item is disabled.
                    const TPlotWindow* w = PlotWindow(number);
                    // The entry carries the window's caption once a plot has renamed it.
                    if (QAction* item = f.Action("PlotWindow" + std::to_string(number) + "1"); item && w) {
                        // Keeps the caption from the table the first time through, before it can
                        // be overwritten. Later calls find the property set and leave it,
                        // otherwise a plot's caption would be stored as the original and could not
                        // be undone.
                        if (!item->property("menuCaption").isValid()) item->setProperty("menuCaption", item->text());
                        QString text = item->property("menuCaption").toString();
                        // A window still carrying its empty caption gets the stored text back,
                        // with its mnemonic. Ampersands in a plot's caption are doubled because Qt
                        // takes a single one as a mnemonic mark: "P&T" is set as "P&&T" and
                        // displays as P&T.
                        if (w->Caption() != w->EmptyCaption())
                            text = platform::FromWindows1252(w->Caption()).replace('&', QStringLiteral("&&"));
                        // Menus are refreshed often, so the text is written only when it differs.
                        if (item->text() != text) item->setText(text);
                    }
                    // The caption may change while the item is disabled; only a window that holds
                    // a plot enables it.
                    return w && w->HasPlot();
                });
}

// A window of the Windows menu: the macro line that repeats it, then the window in front.
template <int32_t kind>
void ShowWindow(MainFrame& frame) {
    // Takes a window kind directly, unlike the table items, which have to convert theirs first.
    RecordShowWindow(kind);
    frame.ShowChildWindow(kind);
}

// The Plot menu's commands that make and delete plots, with their dialogs.
template <bool (*command)(PlotDialogs&)>
void PlotCommand(MainFrame& frame) {
    // Lives only for the command, with the frame as its parent. The bool the command returns is
    // not used.
    DesktopPlotDialogs dialogs(&frame);
    command(dialogs);
}
// These two differ only in the flag, false for an X-Y plot and true for a bar plot. They exist
// because a template argument has to be a function of PlotDialogs alone.
bool XYPlot(PlotDialogs& dialogs) { return NewPlotCommand(dialogs, false); }
bool BarPlot(PlotDialogs& dialogs) { return NewPlotCommand(dialogs, true); }

// Show Tool Bar: the plot window comes to the front with its tool bar toggled.
void ShowPlotToolBarCommand(MainFrame& frame) {
    // Zero stands for no suitable window, so it must be tested before it is turned into a window
    // kind.
    const int32_t n = ToolBarPlotWindow();
    auto* form = n ? dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))) : nullptr;
    // Covers both cases at once: no window number, and no PlotForm entered under that window's
    // kind.
    if (!form) return;
    PlotWindow(n)->Show();
    frame.ShowChildWindow(PlotWindowKind(n));
    // Comes last, so the bar changes on a window that is already in front.
    form->ToggleToolBar();
}

// Enabled while a window holds a plot; the caption says what the command will do.
bool ShowPlotToolBarState(MainFrame& frame) {
    // As with the diagram item, the rule also keeps the caption current. The name must match the
    // row in MenuRows, and the caption is updated whether or not the item ends up enabled.
    if (QAction* item = frame.Action("ShowToolBar1")) {
        const QString caption = platform::FromWindows1252(ShowToolBarCaption());
        if (item->text() != caption) item->setText(caption);
    }
    return AnyPlotHeld(frame);
}

template <bool PlotMenuState::*state>
bool PlotRule(MainFrame&) {
    // Asks for the full Plot menu state and picks one member, so the X-Y and Bar items, which name
    // the same member, are enabled and disabled together.
    return PlotMenuNow().*state;
}

}  // namespace

// Being a member, this function lets the lambdas in the table reach private fields such as
// solution_, debug_ and area_. It is static, so they get the frame as an argument when they run
// and the rows hold no pointer to one.
std::vector<MenuRow> MainFrame::MenuRows() {
    using W = WindowCommand;
    using S = CalculateMenuState;
    using T = HelpTopic;
    // An empty key sequence, for the items without a shortcut.
    const QKeySequence none;
    // Order carries meaning: rows belong to the last Menu row above them, and those between
    // Submenu and EndSubmenu to the submenu. Names are the keys for MainFrame::Action and are
    // repeated as strings in the rules above, so they must be unique and be renamed in both
    // places. Shortcuts must not clash either, because Qt triggers neither of two enabled actions
    // sharing a key; Ctrl+F belongs to Formatted Equations, and Find has F10.
    return {
        Menu("File1", T::FileMenu, "&File"),
        Item("Open1", T::FileMenu, "&Open...", QKeySequence::Open, FileMenuCommand<OpenCommand>, NotDistributable),
        Item("New1", T::FileMenu, "&New", none, FileMenuCommand<NewCommand>, NotDistributable),
        Item("Merge1", T::FileMenu, "&Merge...", none, FileMenuCommand<MergeCommand>, NotDistributable),
        Checkable(Item("Save1", T::Saving, "&Save", QKeySequence::Save, FileMenuCommand<SaveCommand>, NotDistributable),
                  [](MainFrame&) { return DocumentSaved != 0; }),
        Item("SaveAs1", T::Saving, "Save &As...", none, FileMenuCommand<SaveAsCommand>, NotDistributable),
        Item("SaveSolution1", T::Saving, "Save Sol&ution...", none, [](MainFrame& f) { f.SaveSolutionCommand(); },
             [](MainFrame& f) { return ActiveChild() == f.solution_; }),
        Separator(),
        Item("Print1", T::Printing, "&Print...", QKeySequence::Print,
             [](MainFrame& f) { PrintMenuCommand(&f, f.Equations()->Model(), f.DocumentFile()); }, Built),
        Item("PrintSetup1", T::Printing, "P&rint Setup...", none, [](MainFrame& f) { PrintSetupMenuCommand(&f); },
             Built),
        Separator(),
        Item("LoadLibrary1", T::FileMenu, "&Load Library...", none, FileMenuCommand<LoadLibraryCommand>,
             NotDistributable),
        // A textbook problem opened while recording would not replay.
        Item("LoadTextbook1", T::Textbooks, "Load &Textbook...", none, [](MainFrame&) { LoadTextbookCommand(); },
             [](MainFrame&) { return !Distributable && !MacroRecording; }),
        Item("MakeMacro1", T::Macros, "Open or Create Macro", none, MacroFileCommand, MacroFileItemState),
        Item("StandAlone1", T::Distributable, "Make &Distributable Program...", none,
             FileMenuCommand<MakeDistributableCommand>,
             [](MainFrame&) { return !Distributable && !MacroRecording; }),
        Separator(),
        Item("Exit1", T::FileMenu, "E&xit", Qt::CTRL | Qt::Key_Q, [](MainFrame& f) { f.close(); }, Built),

        Menu("Edit1", T::EditMenu, "&Edit"),
        WindowItem("Undo1", T::EditMenu, "&Undo", QKeySequence::Undo, W::Undo),
        Separator(),
        WindowItem("Cut1", T::EditMenu, "C&ut", QKeySequence::Cut, W::Cut),
        // Copy with Shift held copies a table with its headers: Ctrl+Shift+C is that.
        WithAlternateKey(WindowItem("Copy1", T::EditMenu, "&Copy", QKeySequence::Copy, W::Copy),
                         Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        WindowItem("Paste1", T::EditMenu, "&Paste", QKeySequence::Paste, W::Paste),
        WindowItem("Clear1", T::EditMenu, "&Delete", none, W::Clear),
        WindowItem("SelectAll1", T::EditMenu, "&Select All", QKeySequence::SelectAll, W::SelectAll),
        Separator(),
        Item("InsertModifyArray1", T::EditMenu, "Insert/Modify &Array...", none,
             [](MainFrame& f) { InsertArrayCommand(f.Equations()->Model(), f.Equations()->Editor()->viewport()->width(), &f); },
             [](MainFrame&) { return !Distributable && ActiveChildKind() == wkEquations; }),

        Menu("Search1", T::SearchMenu, "&Search"),
        WindowItem("Find1", T::SearchMenu, "&Find", Qt::Key_F10, W::Find),
        WindowItem("Replace1", T::SearchMenu, "&Replace", Qt::Key_F11, W::Replace),
        WindowItem("Next1", T::SearchMenu, "&Next", Qt::Key_F12, W::FindNext),

        Menu("Options1", T::OptionsMenu, "&Options"),
        Item("VariableInformation1", T::VariableInfo, "&Variable Info...", Qt::Key_F9,
             [](MainFrame& f) { VariableInfoCommand(f, f.Equations()->Model()); }, Built),
        Item("FunctionInfo1", T::FunctionInfo, "&Function Info...", none, FunctionInfoCommand, Built),
        Separator(),
        Item("UnitSystem1", T::UnitSystem, "&Unit System...", none, UnitSystemCommand, NotDistributable),
        // A distributable program keeps to its own units.
        Item("UnitConversionInfo1", T::UnitConversion, "Unit C&onversion Info...", none,
             [](MainFrame& f) { UnitConversionInfo(&f); },
             NotDistributable),
        Item("StopCriteria1", T::Tolerances, "&Tolerances...", none, TolerancesCommand, NotDistributable),
        Item("DefaultInfo1", T::DefaultInfo, "&Default Info...", none, DefaultInfoCommand, NotDistributable),
        Item("Constants1", T::Constants, "&Constants...", none,
             [](MainFrame& f) {
                 // The rule for this item does not look at a running calculation, so the item can
                 // be enabled during one and the refusal has to happen here.
                 if (!RefuseWhileCalculating()) ConstantsCommand(f.Equations()->Model(), &f);
             },
             // A named constant is a real number: complex mode has none to offer.
             [](MainFrame&) { return ConstantsFileFound && !Preferences.ComplexMode; }),
        Item("Preferences1", T::Preferences, "&Preferences...", none, PreferencesCommand, NotDistributable),
        Item("ShowDiagramToolBar", T::DiagramEditing, "Show Diagram &Tool Bar", none, ToggleDiagramToolBar,
             DiagramToolBarRule),

        Menu("Calculate1", T::CalculateMenu, "&Calculate"),
        Item("CheckFormat1", T::CalculateMenu, "Chec&k/Format", Qt::CTRL | Qt::Key_K,
             [](MainFrame& f) { f.CheckCommand(); }, Built),
        Item("CheckUnits1", T::CheckUnits, "Check Units", Qt::Key_F8,
             [](MainFrame& f) { CheckUnitsCommand(f.Equations()->Model()); }, CalculateRule<&S::checkUnits>),
        Separator(),
        Item("Solve1", T::CalculateMenu, "&Solve", Qt::Key_F2, [](MainFrame& f) { f.SolveCommand(); }, Built),
        Item("SolveTable1", T::SolveTable, "Solve &Table", Qt::Key_F3, CalculateCommand<SolveTableCommand>,
             CalculateRule<&S::solveTable>),
        Item("MinMax1", T::MinMax, "&Min/Max", Qt::Key_F4, CalculateCommand<MinMaxCommand>, CalculateRule<&S::minMax>),
        Item("MinMaxTable1", T::MinMax, "Min/Ma&x Table", Qt::Key_F5, CalculateCommand<MinMaxTableCommand>,
             CalculateRule<&S::minMaxTable>),
        Item("UncertaintyPropagation1", T::CalculateMenu, "&Uncertainty Propagation", Qt::Key_F6,
             CalculateCommand<UncertaintyCommand>,
             CalculateRule<&S::uncertainty>),
        Item("UncertaintyPropagationTable1", T::CalculateMenu, "Uncertainty &Propagation Table", Qt::Key_F7,
             CalculateCommand<UncertaintyTableCommand>, CalculateRule<&S::uncertaintyTable>),
        Separator(),
        Item("UpdateGuesses1", T::CalculateMenu, "Update &Guesses", Qt::CTRL | Qt::Key_G,
             [](MainFrame&) { UpdateGuessesCommand(); },
             CalculateRule<&S::updateGuesses>),
        Item("ResetGuesses1", T::CalculateMenu, "&Reset Guesses", none, [](MainFrame&) { ResetGuessesCommand(); },
             CalculateRule<&S::resetGuesses>),

        Menu("Tables1", T::TablesMenu, "&Tables"),
        Item("NewParametricTable1", T::TablesMenu, "&New Parametric Table...", none, TableCommand<NewParametricTable>,
             NotDistributable),
        Item("AlterValues1", T::TablesMenu, "&Alter Values...", none, AlterValuesCommand,
             TableExists<ParametricTableKind>),
        Item("InsertDeleteRuns1", T::TablesMenu, "Insert/Delete &Runs...", none, InsertDeleteRunsCommand,
             TableExists<ParametricTableKind>),
        Item("InsertDeleteVars1", T::TablesMenu, "Insert/Delete &Vars...", none, TableCommand<InsertDeleteVars>,
             TableExists<ParametricTableKind>),
        Item("DeleteParametricTable1", T::TablesMenu, "&Delete Parametric Table", none,
             [](MainFrame&) { DeleteParametricTableCommand(); }, TableExists<ParametricTableKind>),
        Item("RetrieveParametricTable1", T::TablesMenu, "Re&trieve Parametric Table...", none,
             [](MainFrame& f) { RetrieveParametricTableCommand(f); }, Built),
        Item("StoreParametricTable1", T::TablesMenu, "&Store Parametric Table...", none,
             [](MainFrame& f) { StoreParametricTableCommand(f); }, TableExists<ParametricTableKind>),
        Separator(),
        Item("NewLookupTable1", T::TablesMenu, "New &Lookup Table...", none, TableCommand<NewLookupTable>,
             NotDistributable),
        Item("OpenLookupTable1", T::TablesMenu, "&Open Lookup Table...", none,
             [](MainFrame&) { OpenLookupTableCommand(); },
             ModelAllows<dfAllowLookup>),
        Item("SaveLookupTable1", T::TablesMenu, "Sa&ve Lookup Table...", none,
             [](MainFrame&) { SaveLookupTableCommand(); },
             [](MainFrame&) { return DistributableFlagSet(dfAllowLookup) && TableWindowOf(LookupTableKind) != nullptr; }),
        Item("InsertDeleteLookupRows1", T::TablesMenu, "Insert/Delete Lookup Ro&ws...", none,
             InsertDeleteLookupRowsCommand,
             TableExists<LookupTableKind>),
        Item("InsertDeleteLookupCols1", T::TablesMenu, "Insert/Delete Lookup &Cols...", none,
             InsertDeleteLookupColsCommand,
             TableExists<LookupTableKind>),
        Item("DeleteLookupTable1", T::TablesMenu, "Delete Loo&kup Table", none,
             [](MainFrame&) { DeleteLookupTableCommand(); },
             TableExists<LookupTableKind>),
        Item("LinearRegression1", T::CurveFit, "Linear Regression...", none, LinearRegressionCommand,
             LinearRegressionAvailable),

        Menu("Plot1", T::PlotMenu, "&Plot"),
        Submenu("NewPlotWindow1", T::NewPlot, "&New Plot Window"),
        Item("XYPlot1", T::NewPlot, "&X-Y Plot...", none, PlotCommand<XYPlot>, PlotRule<&PlotMenuState::newPlot>),
        Item("BarPlot1", T::NewPlot, "&Bar Plot...", none, PlotCommand<BarPlot>, PlotRule<&PlotMenuState::newPlot>),
        Item("ContourPlot1", T::NewPlot, "&Contour Plot...", none, ContourPlotCommand, ContourPlotAllowed),
        EndSubmenu(),
        Item("OverlayPlot1", T::ChangingPlots, "&Overlay Plot...", none, PlotCommand<OverlayPlotCommand>,
             PlotRule<&PlotMenuState::overlay>),
        Item("ModifyPlot1", T::ChangingPlots, "&Modify Plot...", none, [](MainFrame& f) { ModifyPlotCommand(&f); },
             AnyPlotHeld),
        Item("ModifyAxes1", T::ChangingPlots, "Modify &Axes...", none, [](MainFrame& f) { ModifyAxesCommand(&f); },
             AnyPlotHeld),
        Item("ShowToolBar1", T::PlotEditing, "Show &Tool Bar", none, ShowPlotToolBarCommand, ShowPlotToolBarState),
        Item("DeletePlotWindow1", T::ChangingPlots, "&Delete Plot Window...", none,
             PlotCommand<DeletePlotWindowCommand>,
             PlotRule<&PlotMenuState::deletePlot>),
        Separator(),
        Item("PropertyPlot1", T::PropertyPlot, "&Property Plot...", none, PropertyPlotCommand, Built),
        Item("CurveFit1", T::CurveFit, "&Curve Fit...", none, CurveFitCommand, CurveFitAvailable),

        // One item for each kind of child window.
        Menu("Window1", T::WindowsMenu, "&Windows"),
        Item("Equations1", T::WindowsMenu, "&Equations", Qt::CTRL | Qt::Key_E, ShowWindow<wkEquations>,
             ModelAllows<dfShowEquations>),
        Item("FormattedEquations1", T::WindowsMenu, "&Formatted Equations", Qt::CTRL | Qt::Key_F,
             [](MainFrame& f) {
                 // The rule only says whether the model allows this window; whether it can be
                 // shown for the present equations is decided here, from their current text. If
                 // the check fails, the window in front stays as it is.
                 if (CheckForFormattedEquations(f.Equations()->Model().Text())) f.ShowChildWindow(wkFormatted);
             },
             ModelAllows<dfShowFormatted>),
        Item("Solution1", T::WindowsMenu, "Sol&ution", Qt::CTRL | Qt::Key_U, ShowWindow<wkSolution>,
             [](MainFrame&) { return SolutionWindowAvailable(); }),
        TableWindowItem<ArraysTableKind>("Arrays1", T::WindowsMenu, "Arra&ys", Qt::CTRL | Qt::Key_Y),
        Item("Residuals1", T::WindowsMenu, "&Residuals", Qt::CTRL | Qt::Key_R, ShowWindow<wkResiduals>,
             [](MainFrame&) { return ResidualsWindowAvailable(); }),
        TableWindowItem<ParametricTableKind>("ParametricTable1", T::WindowsMenu, "&Parametric Table",
                                             Qt::CTRL | Qt::Key_T),
        TableWindowItem<IntegralTableKind>("IntegralTable1", T::WindowsMenu, "Integral Table", Qt::CTRL | Qt::Key_I),
        Submenu("PlotWindows1", T::WindowsMenu, "Plot Windows"),
        PlotWindowItem<1>("PlotWindow11", T::WindowsMenu, "Plot Window &1", Qt::CTRL | Qt::Key_1),
        PlotWindowItem<2>("PlotWindow21", T::WindowsMenu, "Plot Window &2", Qt::CTRL | Qt::Key_2),
        PlotWindowItem<3>("PlotWindow31", T::WindowsMenu, "Plot Window &3", Qt::CTRL | Qt::Key_3),
        PlotWindowItem<4>("PlotWindow41", T::WindowsMenu, "Plot Window &4", Qt::CTRL | Qt::Key_4),
        PlotWindowItem<5>("PlotWindow51", T::WindowsMenu, "Plot Window &5", Qt::CTRL | Qt::Key_5),
        PlotWindowItem<6>("PlotWindow61", T::WindowsMenu, "Plot Window &6", Qt::CTRL | Qt::Key_6),
        PlotWindowItem<7>("PlotWindow71", T::WindowsMenu, "Plot Window &7", Qt::CTRL | Qt::Key_7),
        PlotWindowItem<8>("PlotWindow81", T::WindowsMenu, "Plot Window &8", Qt::CTRL | Qt::Key_8),
        PlotWindowItem<9>("PlotWindow91", T::WindowsMenu, "Plot Window &9", Qt::CTRL | Qt::Key_9),
        PlotWindowItem<10>("PlotWindow101", T::WindowsMenu, "Plot Window 10", Qt::CTRL | Qt::Key_0),
        EndSubmenu(),
        TableWindowItem<LookupTableKind>("LookupTable1", T::WindowsMenu, "&Lookup Table", Qt::CTRL | Qt::Key_L),
        Item("DiagramWindow1", T::WindowsMenu, "&Diagram Window", Qt::CTRL | Qt::Key_D, DiagramWindowCommand,
             DiagramWindowsSubmenuRule),
        Item("DebugWindow1", T::WindowsMenu, "Debug Window", Qt::CTRL | Qt::Key_B,
             [](MainFrame& f) { f.BringDebugWindowToFront(); },
             [](MainFrame& f) { return f.debug_ != nullptr; }),
        Separator(),
        Item("Tile1", T::WindowsMenu, "&Tile", none, [](MainFrame& f) { f.area_->tileSubWindows(); }, Built),
        Item("Cascade1", T::WindowsMenu, "&Cascade", none, [](MainFrame& f) { f.area_->cascadeSubWindows(); }, Built),
        Hidden(Item("ShowHideToolbars1", T::DiagramEditing, "Show/Hide Diagram Tool Bars",
                    Qt::CTRL | Qt::SHIFT | Qt::Key_D,
                    ShowHideAllDiagramToolBars, Built)),

        Menu("Help1", T::HelpMenu, "&Help"),
        Item("HelpIndex1", T::Contents, "Help &Index", Qt::Key_F1,
             [](MainFrame&) { OpenProgramHelp(ProgramHelpPage::Index); },
             HelpBuilt),
        Item("UsingHelp1", T::UsingHelp, "Using &Help", none,
             [](MainFrame&) { OpenProgramHelp(ProgramHelpPage::UsingHelp); },
             HelpBuilt),
        Separator(),
        Item("AboutQEL1", T::HelpMenu, "&About QEL", none, [](MainFrame& f) { f.ShowAboutBox(); }, Built),
        // Shown only while the program names a web address.
        Item("QELwebsite1", T::HelpMenu, "QEL on the &Web", none, nullptr,
             [](MainFrame&) { return !ProgramWebAddress().empty(); }),
        // Library and textbook help items follow.
        Separator(),
    };
}

}  // namespace qel
