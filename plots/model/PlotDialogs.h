// The plot dialogs that a plot window opens from its axis bands and its plot area
// (Modify Axis, Modify Plot) and the cutting of selected items into the plot
// clipboard. They belong to other parts of the program, which install them at
// start-up; until then a band or plot-area double click opens nothing and Delete
// removes the selected items without keeping them.
#pragma once
#include <cstdint>
#include <functional>

namespace qel {

struct TPlotDialogEntries {
    // Axis 1 X, 2 left Y, 3 right Y; true when the dialog ended with OK.
    std::function<bool(int32_t window, int32_t axis)> OpenModifyAxisDialog;
    std::function<bool(int32_t window)> OpenModifyPlotDialog;
    // Cuts the selected texts, or when none the selected objects, of the window.
    std::function<void(int32_t window)> CutSelectedItems;
};

void SetPlotDialogEntries(TPlotDialogEntries entries);
const TPlotDialogEntries& PlotDialogEntries();

bool OpenModifyAxisDialog(int32_t window, int32_t axis);
bool OpenModifyPlotDialog(int32_t window);
void CutSelectedItems(int32_t window);

}  // namespace qel
