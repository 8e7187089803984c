// How a plot window's stored lines, texts and settings reach the renderer: each
// record maps onto the renderer's plain inputs field by field, and the extents the
// renderer measures go back into the window's texts (so that picking and moving a
// text work on what was drawn).
#pragma once
#include "platform/DrawingSurface.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/render/PlotRenderInputs.h"

namespace qel {

// One line, one text and the window's frame as the renderer takes them.
plots::TRenderCurve RenderCurveOf(const TPlotCurve& curve);
plots::TRenderText RenderTextOf(const TPlotTextItem& text);
plots::TRenderFrame RenderFrameOf(const TPlotSettings& settings);
// The whole window: its frame, its lines in drawing order and its texts, and last,
// when lines show other values than their tables hold now, the note that says so.
plots::TRenderPlot RenderPlotOf(const TPlotWindow& window);
// Where the note over stale lines begins: this far above the plot area's top left
// corner (its height and a little), never above the window's top.
inline constexpr int32_t StaleNoteAboveArea = 17;
plots::TRenderText StaleNoteText(const TPlotSettings& settings, const std::string& note);

// Paints the window onto the surface and keeps the measured text extents; returns
// the box around everything drawn. noteBox, when given, receives the box of the note
// over stale lines (an empty box when there is none).
TIntRect PaintPlotWindow(TPlotWindow& window, platform::DrawingSurface& surface,
                         const plots::TRenderOutput& output = {}, TIntRect* noteBox = nullptr);

}  // namespace qel
