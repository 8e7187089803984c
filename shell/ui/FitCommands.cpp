#include "shell/ui/FitCommands.h"

#include <QTimer>

#include "core/model/TableWindows.h"
#include "plots/model/CurveFitOnPlot.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotDialogCommands.h"
#include "windows/ChildWindow.h"
#include "core/base/RunState.h"
#include "shell/ui/MainFrame.h"
#include "tables/ui/CurveFitDlg.h"
#include "tables/ui/LinearRegressionDlg.h"

namespace qel {

void CurveFitCommand(MainFrame& frame) {
    const std::vector<int32_t> windows = WindowsWithPlots();
    if (windows.empty()) return;
    // The plot window in front, else the one plot commands last worked on; the dialog
    // offers every other window that holds a plot.
    const int32_t first = PlotWindowForDialog(ActiveChildKind());
    CurrentPlotWindow = first;
    CurveFitDlg dialog(CurveFitSourceOf(first), &frame);
    CurveFitDlg::PlotWindowChoices choices;
    for (const int32_t n : windows) choices.emplace_back(n, PlotListEntry(*PlotWindow(n), false));
    dialog.OfferPlotWindows(choices, first, [](int32_t n) { return CurveFitSourceOf(n); });
    // A fit handles the desktop's messages between its points: auto-save waits until
    // the dialog closes, so the document is never saved with trial coefficients.
    const bool autoSaving = frame.AutoSaveTimer() && frame.AutoSaveTimer()->isActive();
    if (autoSaving) frame.AutoSaveTimer()->stop();
    const int answer = dialog.exec();
    if (autoSaving) frame.StartAutoSaveTimer();
    if (answer != QDialog::Accepted) return;
    const int32_t number = dialog.PlotWindowNumber();
    CurrentPlotWindow = number;
    if (TPlotWindow* w = PlotWindow(number)) {
        w->Show();
        frame.ShowChildWindow(PlotWindowKind(number));
        PlotWindowChanged(number);
    }
}

bool CurveFitAvailable(MainFrame&) { return !WindowsWithPlots().empty(); }

void LinearRegressionCommand(MainFrame& frame) {
    LinearRegressionDlg dialog(&frame);
    dialog.exec();
}

bool LinearRegressionAvailable(MainFrame&) {
    if (Distributable) return false;
    for (int32_t kind = 1; kind <= 4; ++kind) {
        if (TableWindowOf(kind)) return true;
    }
    return false;
}

}  // namespace qel
