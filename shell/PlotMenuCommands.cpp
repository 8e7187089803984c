/*
 * Decides which plot commands may run and on which plot window, and leaves the work itself to the
 * dialogs. The new, overlay and delete commands ask PlotMenuNow again before acting, so a call
 * that does not come through the menu keeps to the same rules. The window is handed on through the
 * global CurrentPlotWindow, which the Select Plot dialog also sets.
 */
#include "shell/PlotMenuCommands.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/TableWindows.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "windows/ChildWindow.h"

namespace qel {

namespace {

bool AnyTableOpen() {
    // Relies on the table kinds being consecutive numbers from parametric to integral.
    for (int32_t kind = ParametricTableKind; kind <= IntegralTableKind; ++kind)
        if (TableWindowOf(kind)) return true;
    return false;
}

// The number of the active plot window; 0 when the active window is no plot window.
int32_t ActivePlotWindow() {
    const int32_t kind = ActiveChildKind();
    // Needs consecutive plot kinds: PlotWindowKind(3) less PlotWindowKind(0) gives window 3.
    return kind >= PlotWindowKind(1) && kind <= PlotWindowKind(PlotWindowCount) ? kind - PlotWindowKind(0) : 0;
}

}  // namespace

PlotMenuState PlotMenuNow() {
    const int32_t plots = PlotWindowsWithPlots();
    const bool table = AnyTableOpen();
    PlotMenuState s;
    s.newPlot = table && plots < PlotWindowCount;
    s.overlay = table && plots > 0;
    s.deletePlot = plots > 0;
    return s;
}

int32_t FirstFreePlotWindow() {
    // The lowest number wins: with plots in 1 and 3 only, the answer is 2. A null window is passed
    // over, not taken as free.
    for (int32_t n = 1; n <= PlotWindowCount; ++n)
        if (const TPlotWindow* w = PlotWindow(n); w && !w->HasPlot()) return n;
    return 0;
}

bool NewPlotCommand(PlotDialogs& dialogs, bool barPlot) {
    // The dialog needs a table to offer.
    if (!PlotMenuNow().newPlot) return false;
    const int32_t window = FirstFreePlotWindow();
    if (!window) return false;
    CurrentPlotWindow = window;
    return dialogs.PlotSetup(window, barPlot, false);
}

bool SelectPlotCommand(PlotDialogs& dialogs) {
    // An empty window chosen without asking would give the command nothing to work on.
    const int32_t chosen = ChoosePlotWithoutDialog(ActivePlotWindow());
    if (chosen && PlotWindow(chosen)->HasPlot()) return true;
    if (WindowsWithPlots().empty()) return false;
    // An accepted dialog is not enough: the window it set must exist and hold a plot.
    return dialogs.SelectPlot() && PlotWindow(CurrentPlotWindow) && PlotWindow(CurrentPlotWindow)->HasPlot();
}

bool OverlayPlotCommand(PlotDialogs& dialogs) {
    if (!PlotMenuNow().overlay || !SelectPlotCommand(dialogs)) return false;
    return dialogs.PlotSetup(CurrentPlotWindow, false, true);
}

bool DeletePlotWindowCommand(PlotDialogs& dialogs) {
    if (!PlotMenuNow().deletePlot) return false;
    return dialogs.DeletePlot();
}

int32_t ToolBarPlotWindow() {
    if (const TPlotWindow* w = PlotWindow(CurrentPlotWindow); w && w->HasPlot()) return CurrentPlotWindow;
    for (int32_t n = 1; n <= PlotWindowCount; ++n)
        if (const TPlotWindow* w = PlotWindow(n); w && w->HasPlot()) return n;
    return 0;
}

std::string ShowToolBarCaption() {
    // Goes by the active window, not by CurrentPlotWindow as ToolBarPlotWindow does.
    const TPlotWindow* active = PlotWindow(ActivePlotWindow());
    const bool hide = active && active->HasPlot() && active->Settings.ToolBarVisible;
    return LoadMessageText(hide ? MsgMenuHideToolBar : MsgMenuShowToolBar);
}

}  // namespace qel
