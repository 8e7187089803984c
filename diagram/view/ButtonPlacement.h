// Where a new button of a diagram window goes: the standard corner (10, 10) of the
// part of the window in view when nothing stands there, else the first free place in
// view, reading rows from the top, so that it never lands on another button, a text
// item or the tool bar.
#pragma once
#include <cstdint>
#include <optional>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// The corner a new button takes when it is free (measured from the view's corner).
inline constexpr int32_t NewButtonCorner = 10;

// view: the part of window w in view, in diagram coordinates; toolBar: the tool bar's
// rectangle while it is shown. Returns the new button's rectangle of width x height.
TSmallRect PlaceNewButton(const TDiagramModel& diagram, int32_t window, int32_t width, int32_t height,
                          const TIntRect& view, const std::optional<TIntRect>& toolBar);

// The plot, link or Print button at index i of Buttons, just made, goes to a free place.
void PlaceListedButton(TDiagramModel& diagram, std::size_t index, const TIntRect& view,
                       const std::optional<TIntRect>& toolBar);

// A form button (Calculate, Help, Save, Load) that is shown and has never been placed
// (no width) gets a free place; one that has a place keeps it.
void PlaceFormButtonIfNew(const TDiagramModel& diagram, int32_t window, TFormButton& button, int32_t width,
                          const TIntRect& view, const std::optional<TIntRect>& toolBar);

}  // namespace qel::diagram
