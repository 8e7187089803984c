/*
 * Runs one paint of a plot and supplies the pens and the value-to-pixel mapping it uses.
 * DisplayPlot resets the per-paint state, clears the plot area, then paints the curves, the
 * drawing objects and the texts, so later layers cover earlier ones. DrawPlotCurve takes each
 * curve through its axes, line, symbols, border and zero lines. Flags set after one curve tell the
 * next which axes and grids are already there.
 */
#include "plots/render/PlotRenderer.h"

#include <algorithm>
#include <cmath>
#include "plots/render/PlotScale.h"

namespace qel::plots {

// A scale above 100 is replaced by 1, not cut to 100; NaN fails the test too. The surface is held
// by reference and must outlive the renderer, while the output settings are copied.
PlotRenderer::PlotRenderer(platform::DrawingSurface& surface, const TRenderOutput& output)
    : surface_(surface), out_(output) {
    // A scale that is not a positive number would make every length 0 or wrap.
    if (!(out_.PrintScale > 0 && out_.PrintScale <= 100)) out_.PrintScale = 1;
}

int32_t PlotRenderer::Scaled(double pixels) const {
    // Halves go to the even neighbour in the default rounding mode: 3 pixels at scale 1.5 give 4,
    // 5 give 8. The sign is kept, so outward ticks stay negative.
    return static_cast<int32_t>(std::nearbyint(pixels * out_.PrintScale));
}

bool PlotRenderer::Monochrome() const {
    return (out_.Printing && !out_.PrintInColor) || (out_.PlotCopying && !out_.CopyPlotsInColor);
}

uint32_t PlotRenderer::PenRgb(int32_t color) const { return Monochrome() ? RGBBlack : ColorIndexToRGB(color); }

int32_t PlotRenderer::PixelX(const TRenderCurve& curve, Extended v) const {
    const TIntRect& a = frame_.PlotArea;
    return ValueToPixel(curve.Axis[1], a.Left, a.Right - a.Left, v);
}

int32_t PlotRenderer::PixelY(const TRenderCurve& curve, Extended v) const {
    const TIntRect& a = frame_.PlotArea;
    // The span is negative because pixel rows grow downwards: with Top 30, Bottom 230 and an axis
    // from 0 to 1, 0.5 lands on row 130.
    return ValueToPixel(curve.Axis[2], a.Bottom, a.Top - a.Bottom, v);
}

void PlotRenderer::SetPlotPen(int32_t kind, int32_t color) {
    const int32_t trunc1 = static_cast<int32_t>(out_.PrintScale);
    const int32_t base = std::max(1, trunc1 - 1);
    // At scale 1 the widths are 1 and 2; at scale 4 they are 3 and 7.
    const int32_t thick = std::max(2, static_cast<int32_t>(2 * out_.PrintScale) - 1);
    int32_t width = base;
    platform::PenStyle style = penStyle_;
    switch (kind) {
        case 1: style = platform::PenStyle::Solid; break;
        case 2: style = platform::PenStyle::Dot; break;
        case 3: style = platform::PenStyle::Solid; width = thick; break;
        case 4: style = platform::PenStyle::Dash; break;
        case 5: style = platform::PenStyle::Dot; width = thick; break;
        case 6: style = platform::PenStyle::Dash; width = thick; break;
        case 15:
            style = platform::PenStyle::Solid;
            width = static_cast<int32_t>(out_.PrintScale / (out_.PrintInColor ? 1.5 : 3));
            break;
        case 16: style = platform::PenStyle::Dot; width = 1; break;
        default: break;  // the style stays as it was
    }
    penStyle_ = style;
    penRgb_ = PenRgb(color);
    penWidth_ = width;
    surface_.SetPen(penRgb_, width, style);
}

void PlotRenderer::FillPlotMinMax(int32_t x, int32_t y) {
    // When printing or drawing a bitmap, the extent stays the plot area set by DisplayPlot.
    if (out_.Printing || out_.BitmapMode) return;
    drawnExtent_.Left = std::min(drawnExtent_.Left, x);
    drawnExtent_.Right = std::max(drawnExtent_.Right, x);
    drawnExtent_.Top = std::min(drawnExtent_.Top, y);
    drawnExtent_.Bottom = std::max(drawnExtent_.Bottom, y);
}

void PlotRenderer::DisplayPlot(TRenderPlot& plot) {
    // The search from begin() + 1 below relies on this check.
    if (plot.Curves.empty()) return;
    plot_ = &plot;
    frame_ = plot.Frame;
    rightAxisDrawn_ = false;
    yGridDrawn_ = false;
    // All curves count as on the left unless a later curve is on the right.
    allLeft_ = std::none_of(plot.Curves.begin() + 1, plot.Curves.end(),
                            [](const TRenderCurve& c) { return c.AxisSide == 2; });
    const TIntRect& a = frame_.PlotArea;
    surface_.FillRect(a.Left, a.Top, a.Right, a.Bottom, RGBWhite);
    drawnExtent_ = a;
    for (const TRenderCurve& curve : plot.Curves) {
        DrawPlotCurve(curve);
        if (!allLeft_ && curve.AxisSide == 2) rightAxisDrawn_ = true;
    }
    DrawPlotObjects(plot.Objects);
    DrawPlotTexts(plot.Texts);
    // The pointer is borrowed from the caller and is valid only during the paint.
    plot_ = nullptr;
}

void PlotRenderer::DrawPlotCurve(const TRenderCurve& curve) {
    tickLength_ = Scaled(frame_.MajorTickSize);
    gridPen_ = frame_.GridLineStyle == 1 ? 16 : 15;
    if (curve.CurveNumber == 1) XAxisPass(curve);
    YAxisPass(curve);
    // Set after YAxisPass, so that during the pass the flag still speaks of earlier curves only.
    if (curve.Axis[2].GridLines) yGridDrawn_ = true;
    if (!allLeft_ && curve.AxisSide == 2) rightAxisDrawn_ = true;
    DrawCurveLine(curve);
    // Bars would hide their error bars: those are drawn over them.
    const bool bars = IsBarSymbol(curve.Symbol);
    if (!bars) DrawErrorBars(curve);
    SetPlotPen(1, axisPenColor_);
    if (curve.Symbol > 0) DrawCurveSymbols(curve);
    if (bars) DrawErrorBars(curve);
    DrawPlotBorder();
    SetPlotPen(1, axisPenColor_);
    DrawZeroLines(curve);
}

}  // namespace qel::plots
