/*
 * Opens the plot dialogs over parent_; selecting and deleting each build a dialog for one call,
 * wait until it closes and return true only if it was accepted.
 */
#include "shell/ui/DesktopPlotDialogs.h"

#include "plots/ui/PlotChoiceDlgs.h"
#include "plots/ui/PlotSetupDlg.h"

namespace qel {

bool DesktopPlotDialogs::PlotSetup(int32_t window, bool barPlot, bool overlay) {
    return RunPlotSetupDialog(window, barPlot, overlay, parent_);
}

bool DesktopPlotDialogs::SelectPlot() {
    SelectPlotDlg dialog(parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopPlotDialogs::DeletePlot() {
    DeletePlotDlg dialog(parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qel
