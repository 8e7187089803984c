// The Edit menu's captions while a plot window is active: what Copy, Cut and Paste
// will take ("&Copy Plot", "&Copy Text Items", "C&ut Object", "&Paste Text Item"),
// from the window's selection and the plot clipboards.
#pragma once
#include <cstdint>
#include <string>
#include "windows/ChildWindowCommands.h"

namespace qel {

struct TPlotEditState {
    int32_t SelectedTexts = 0;
    int32_t SelectedObjects = 0;
    int32_t ClipboardTexts = 0;    // texts waiting to be pasted
    int32_t ClipboardObjects = 0;
};

// Empty for the commands whose caption stays.
std::string PlotEditCaption(WindowCommand command, const TPlotEditState& state);

}  // namespace qel
