// Texts and drawing objects follow the plot area when its size changes (Modify Plot,
// the MODIFYPLOT macro command): their places are scaled from the area's corner and
// text sizes by the square root of the area ratio. Also the small accessors of the
// stored drawing-object bytes that moving needs.
#pragma once
#include <cstdint>
#include "core/base/DrawingHelpers.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The plot area as a 32-bit rectangle.
TIntRect PlotAreaRect(const TPlotSettings& settings);

// After PlotArea changed from oldRect (same left and top): every text keeps its place
// relative to the area's corner; unless keepSizes, text and scale-label sizes scale
// by sqrt(new area / old area). A degenerate old or new area moves nothing.
void MapPlotText(TPlotWindow& window, const TIntRect& oldRect, bool keepSizes = false);
// The same for the drawing objects' points; line arrow sizes scale (kept 1..10).
void MapObjects(TPlotWindow& window, const TIntRect& oldRect);

// The int16 at a byte offset of a stored drawing object.
int16_t ObjectField(const TDrawObjectBytes& object, std::size_t offset);
void SetObjectField(TDrawObjectBytes& object, std::size_t offset, int16_t value);
inline constexpr std::size_t DrawObjectKindOffset = 0;
inline constexpr std::size_t DrawObjectBoundsOffset = 5;    // Left, Top, Right, Bottom
inline constexpr std::size_t DrawObjectHandlesOffset = 21;  // four rectangles
inline constexpr std::size_t DrawObjectArrowSizeOffset = 59;
// Moves an object with its handles by (dx, dy).
void ShiftObject(TDrawObjectBytes& object, int32_t dx, int32_t dy);

}  // namespace qel
