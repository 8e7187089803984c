/*
 * Picks the plot window that Modify Plot and Modify Axes work on and opens the dialog for it. Both
 * commands pass the kind of the active child window to PlotWindowForDialog and do nothing when it
 * answers 0. InstallPlotDialogs registers the same two dialogs as callbacks; there the caller
 * names the window, so no choice is made.
 */
#include "plots/ui/PlotDialogCommands.h"

#include "plots/model/PlotDialogs.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/ModifyAxisDlg.h"
#include "plots/ui/ModifyPlotDlg.h"
#include "windows/ChildWindow.h"

namespace qel {

int32_t PlotWindowForDialog(int32_t activeKind) {
    // Plot window kinds are taken as consecutive, so subtracting PlotWindowKind(0) gives the
    // number back: PlotWindowKind(3) becomes 3. Any other kind becomes 0, no plot window in front.
    const int32_t active = activeKind >= PlotWindowKind(1) && activeKind <= PlotWindowKind(PlotWindowCount)
                               ? activeKind - PlotWindowKind(0)
                               : 0;
    // The n > 0 test must come before PlotWindow(n) is dereferenced.
    if (const int32_t n = ChoosePlotWithoutDialog(active); n > 0 && PlotWindow(n)->HasPlot()) return n;
    // Several plots and no plot window in front: the one plot commands last worked on.
    if (const TPlotWindow* w = PlotWindow(CurrentPlotWindow); w && w->HasPlot()) return CurrentPlotWindow;
    const std::vector<int32_t> held = WindowsWithPlots();
    return held.empty() ? 0 : held.front();
}

void ModifyPlotCommand(QWidget* parent) {
    if (const int32_t n = PlotWindowForDialog(ActiveChildKind())) OpenModifyPlotDialog(n, parent);
}

void InstallPlotDialogs() {
    TPlotDialogEntries entries;
    // The callbacks carry only numbers, so these dialogs open without a parent widget.
    entries.OpenModifyAxisDialog = [](int32_t window, int32_t axis) { return OpenModifyAxisDialog(window, axis, nullptr); };
    entries.OpenModifyPlotDialog = [](int32_t window) { return OpenModifyPlotDialog(window, nullptr); };
    SetPlotDialogEntries(std::move(entries));
}

void ModifyAxesCommand(QWidget* parent) {
    if (const int32_t n = PlotWindowForDialog(ActiveChildKind())) OpenModifyAxisDialog(n, 1, parent);
}

}  // namespace qel
