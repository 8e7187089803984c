// How far a diagram window scrolls: over its picture, drawn items and objects (as
// painted) and its shown buttons, with room for the corner marker beyond them, and
// never less than the client area.
#pragma once
#include <cstdint>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// The marker kept at the content's bottom-right corner so the scroll range covers it.
inline constexpr int32_t ScrollMarkerWidth = 40, ScrollMarkerHeight = 16;

// painted: the extent the last paint measured. Grown by every shown button of window w.
TIntRect ContentWithButtons(const TDiagramModel& diagram, int32_t window, const TIntRect& painted);

// The size of the scrolled area for a content extent and a client area.
TPoint ScrollRange(const TIntRect& content, int32_t clientWidth, int32_t clientHeight);

}  // namespace qel::diagram
