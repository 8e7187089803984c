// Fit to Screen: a window's content scaled so that it fills the client area and
// begins at its top-left corner; with Ctrl only the picture is scaled.
#pragma once
#include <cstdint>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// content: the window's content extent as last painted. Nothing happens when it has
// no width or height. False when nothing changed.
bool FitToScreen(TDiagramModel& diagram, int32_t window, const TIntRect& content, int32_t clientWidth,
                 int32_t clientHeight, bool pictureOnly);

}  // namespace qel::diagram
