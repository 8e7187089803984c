// The Plot menu's commands that make and delete plots, apart from any widget: when
// each item is enabled, which window a new plot takes, which plot an overlay goes on
// (asking only when it cannot be told), and the dialogs reached through PlotDialogs.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The plot dialogs the desktop shows (modal).
class PlotDialogs {
public:
    virtual ~PlotDialogs() = default;
    // Plot Setup for the window: true when it made lines.
    virtual bool PlotSetup(int32_t window, bool barPlot, bool overlay) = 0;
    // Select Plot Window: sets CurrentPlotWindow; false on Cancel.
    virtual bool SelectPlot() = 0;
    // Delete Plot Window: true when windows were emptied.
    virtual bool DeletePlot() = 0;
};

// The items' states when the Plot menu opens.
struct PlotMenuState {
    bool newPlot = false;        // X-Y Plot, Bar Plot: a table is open and a window is free
    bool overlay = false;        // a table is open and a window holds a plot
    bool deletePlot = false;     // a window holds a plot
};
PlotMenuState PlotMenuNow();

// The first window (1 to 10) without lines; 0 when all ten hold plots.
int32_t FirstFreePlotWindow();

// X-Y Plot and Bar Plot: Plot Setup on the first free window; nothing when none is.
bool NewPlotCommand(PlotDialogs& dialogs, bool barPlot);
// The plot the command works on: the only window with a plot, else the active plot
// window when it holds one; otherwise the user chooses. False when nothing was chosen.
bool SelectPlotCommand(PlotDialogs& dialogs);
// Overlay Plot: the plot chosen, then Plot Setup as an overlay.
bool OverlayPlotCommand(PlotDialogs& dialogs);
bool DeletePlotWindowCommand(PlotDialogs& dialogs);

// Show Tool Bar works on the current plot window when it holds a plot, else on the
// first window that does; 0 when none does.
int32_t ToolBarPlotWindow();
// Its caption: "Hide &Tool Bar" while the active window is a plot window holding a
// plot with its tool bar shown, "Show &Tool Bar" otherwise.
std::string ShowToolBarCaption();

}  // namespace qel
