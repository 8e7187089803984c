// The value labels of a chart (a property diagram's labels of its isobars, quality
// lines, ...) stand on white boxes that hide what runs under them. Lines added later,
// the user's process over the chart, must not run under one: such a label moves along
// its own line to a place where it hides none.
#pragma once
#include "plots/model/PlotWindowModel.h"

namespace qel {

// Each value label of the window's chart that hides a line other than its own moves
// along its own line (upright, turned or just past an end) to where it hides no line
// and covers no other text; one that finds no such place stays. A value label is an
// opaque text without a legend whose number is the value of a chart line (a curve of
// a negative table kind) that runs under it or ends near it.
void KeepValueLabelsOffLines(TPlotWindow& window);

}  // namespace qel
