// Where a new legend entry (or a fitted curve's equation, which is one) goes: in the
// legend column near the plot area's top left, below the entries already there and
// clear of every other text and drawing object of the window.
#pragma once
#include "plots/model/LabelLayout.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The outline of a window text as drawn, with its legend sample in front when it has
// one; a text already measured keeps at least its measured extent.
TLabelShape PlacedTextShape(const TPlotTextItem& text);

// Sets the extent of text (not yet in the window) to the first free place of the
// legend column: left at the plot's left + 30, from the plot's top + 12 downwards.
// When the column is full the text goes below its last entry.
void PlaceInLegendColumn(const TPlotWindow& window, TPlotTextItem& text);

}  // namespace qel
