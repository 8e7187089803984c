// The plot dialogs that a plot window opens from its axis bands and its plot area
// (Modify Axis, Modify Plot). They are widgets, which the display-free window logic
// cannot call; the program's start-up installs them.
#pragma once
#include <cstdint>
#include <functional>

namespace qel {

struct TPlotDialogEntries {
    // Axis 1 X, 2 left Y, 3 right Y; true when the dialog ended with OK.
    std::function<bool(int32_t window, int32_t axis)> OpenModifyAxisDialog;
    std::function<bool(int32_t window)> OpenModifyPlotDialog;
};

void SetPlotDialogEntries(TPlotDialogEntries entries);
const TPlotDialogEntries& PlotDialogEntries();

bool OpenModifyAxisDialog(int32_t window, int32_t axis);
bool OpenModifyPlotDialog(int32_t window);

}  // namespace qel
