#include "shell/ui/FitCommands.h"

#include <QTimer>

#include "core/model/TableWindows.h"
#include "plots/model/CurveFitOnPlot.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "core/base/RunState.h"
#include "shell/ui/MainFrame.h"
#include "tables/ui/CurveFitDialog.h"
#include "tables/ui/LinearRegressionDialog.h"

namespace qel {

void CurveFitCommand(MainFrame& frame) {
    // The plot window without asking, else the first that holds a plot.
    int32_t number = ChoosePlotWithoutDialog(0);
    if (number == 0) {
        const std::vector<int32_t> windows = WindowsWithPlots();
        if (windows.empty()) return;
        number = windows.front();
    }
    CurrentPlotWindow = number;
    CurveFitDialog dialog(CurveFitSourceOf(number), &frame);
    // A fit handles the desktop's messages between its points: auto-save waits until
    // the dialog closes, so the document is never saved with trial coefficients.
    const bool autoSaving = frame.AutoSaveTimer() && frame.AutoSaveTimer()->isActive();
    if (autoSaving) frame.AutoSaveTimer()->stop();
    const int answer = dialog.exec();
    if (autoSaving) frame.StartAutoSaveTimer();
    if (answer != QDialog::Accepted) return;
    if (TPlotWindow* w = PlotWindow(number)) {
        w->Show();
        frame.ShowChildWindow(8 + number);
        PlotWindowChanged(number);
    }
}

bool CurveFitAvailable(MainFrame&) { return !WindowsWithPlots().empty(); }

void LinearRegressionCommand(MainFrame& frame) {
    LinearRegressionDialog dialog(&frame);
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
