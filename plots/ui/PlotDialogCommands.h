// The Plot menu's Modify Plot and Modify Axes commands: the plot window they work on
// (the only one holding a plot, else the active plot window, else the current one),
// then the dialog.
#pragma once
#include <cstdint>

class QWidget;

namespace qel {

// The window a plot dialog works on without asking; 0 when none holds a plot.
int32_t PlotWindowForDialog(int32_t activeKind);

// Lets the plot windows open Modify Axis and Modify Plot from their axis bands and
// plot areas; the program's start-up calls it.
void InstallPlotDialogs();

void ModifyPlotCommand(QWidget* parent);
// Modify Axes opens on the X axis.
void ModifyAxesCommand(QWidget* parent);

}  // namespace qel
