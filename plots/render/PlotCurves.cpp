// What a curve adds to its frame: the data line (straight, dotted or dashed, smoothed,
// or segment pairs), error bars, symbols and bars.
#include <algorithm>
#include <cmath>
#include "core/text/NumberFormat.h"
#include "plots/render/ContourBands.h"
#include "plots/render/PlotRenderer.h"
#include "plots/render/PlotScale.h"
#include "plots/render/PlotSpline.h"

namespace qel::plots {

using platform::SurfacePoint;

namespace {

// Inside a rectangle that holds its left and top edges but not its right and bottom.
bool Inside(const TIntRect& r, SurfacePoint p, int32_t widen = 0) {
    // With edges at 100 and 200, x = 200 is outside; a widening of 3 takes in 97 to 202.
    return p.X >= r.Left - widen && p.X < r.Right + widen && p.Y >= r.Top - widen && p.Y < r.Bottom + widen;
}

// These styles go out as one polyline with the pen as it is; the others are laid out dash by dash
// in DrawRun.
bool PlainStyle(int32_t style) { return style == 1 || style == 3 || style == 15 || style == 16; }

// Arrays of unequal length are used only as far as both have values.
std::size_t PointCount(const TRenderCurve& curve) { return std::min(curve.XData.size(), curve.YData.size()); }

}  // namespace

// Draws one unbroken stretch of a line. The dash state belongs to the caller, so several runs of
// one curve share a single pattern; a run of fewer than two points draws nothing and leaves the
// state alone.
void PlotRenderer::DrawRun(const std::vector<SurfacePoint>& points, bool plain, DashState& dash) {
    if (points.size() < 2) return;
    if (plain) {
        surface_.DrawPolyline(points);
        return;
    }
    // penStyle_ is read here and not changed by the solid pen set on the surface, so the next run
    // of the same curve finds the same pattern.
    const DashPattern pattern = PatternOf(penStyle_ == platform::PenStyle::Dot, out_.PrintScale);
    // The dashes are drawn with a solid pen of the same width and colour.
    surface_.SetPen(penRgb_, penWidth_, platform::PenStyle::Solid);
    for (std::size_t i = 1; i < points.size(); ++i) DrawDottedLine(surface_, points[i - 1], points[i], dash, pattern);
}

// Picks the drawing method by the kind of curve and sets pen and clip region for it. A LineStyle
// of 0 or less draws nothing at all, not even contour bands or their key. Metafiles and the print
// preview work without a clip region; there the line methods leave out segments that go outside.
void PlotRenderer::DrawCurveLine(const TRenderCurve& curve) {
    const bool clip = !out_.MetafileMode && !out_.PrintPreviewMode;
    const TIntRect& a = frame_.PlotArea;
    const int32_t style = curve.LineStyle;
    if (style <= 0) return;
    if (PointCount(curve) == 0) return;
    if (clip) surface_.SetClipRect(a.Left, a.Top, a.Right, a.Bottom);
    // Styles beyond the list draw a thin solid line.
    const int32_t kind = style <= 16 ? style : 1;
    const int32_t color = Monochrome() ? 0 : curve.Color;
    SetPlotPen(kind, color);
    if (curve.Kind == 4) DrawSegmentPairs(curve);
    else if (curve.Kind == 5) DrawContourBands(curve);
    else if (curve.Kind != 5 && curve.Spline) DrawSplineLine(curve, kind);
    else if (curve.Kind != 5) DrawDataLine(curve, kind);
    if (clip) surface_.ResetClip();
    // The key stands to the right of the plot, so it can only be drawn once the clip region is
    // gone.
    if (curve.Kind == 5 && frame_.ShowBandKey) DrawBandKey(curve);
}

void PlotRenderer::DrawContourBands(const TRenderCurve& curve) {
    // Bands keep their colours on paper printed in colour and in every copy.
    const bool grey = out_.Printing && !out_.PrintInColor;
    const int32_t n = BandLevels(curve.YData).N;
    // The order must be kept: in a triangle that rises above the last level, the top band is
    // painted whole first and the lower ones over it.
    for (const TBandPolygon& polygon : BandPolygons(curve.XData, curve.YData)) {
        const uint32_t rgb = BandColour(polygon.Band, n, grey);
        std::vector<SurfacePoint> points;
        for (const TBandPoint& p : polygon.Points) points.push_back({PixelX(curve, p.X), PixelY(curve, p.Y)});
        // The outline has the band's own colour, so no edges show between neighbouring pieces.
        surface_.SetPen(rgb, 1, platform::PenStyle::Solid);
        surface_.SetBrush(rgb, platform::BrushStyle::Solid);
        surface_.DrawPolygon(points);
    }
}

// Draws the boxes and boundary labels that BandKeyLayout places, with the colours DrawContourBands
// uses, and then widens the plot's extent to hold them.
void PlotRenderer::DrawBandKey(const TRenderCurve& curve) {
    const TBandLevels levels = BandLevels(curve.YData);
    if (curve.XData.size() < 4 || curve.YData.size() < 6) return;
    const TIntRect& a = frame_.PlotArea;
    const TBandKey key = BandKeyLayout(levels, a.Top, a.Bottom, a.Right, out_.PrintScale);
    const bool grey = out_.Printing && !out_.PrintInColor;
    for (std::size_t m = 0; m < key.BoxTops.size(); ++m) {
        const uint32_t rgb = BandColour(static_cast<int32_t>(m), levels.N, grey);
        const int32_t t = key.BoxTops[m], b = t + key.Step, l = key.Left, r = key.Left + key.Width;
        surface_.SetPen(rgb, 1, platform::PenStyle::Solid);
        surface_.SetBrush(rgb, platform::BrushStyle::Solid);
        surface_.DrawPolygon({{l, t}, {r, t}, {r, b}, {l, b}});
    }
    // The labels take the left Y axis's label font and the automatic format of 4 digits.
    SelectLabelFont(2, frame_.AxisTextSize[2]);
    // FormatDigits is shared with other number output, so it is put back after the labels. An
    // early return between the two would leave 4 digits in force.
    const int32_t savedDigits = FormatDigits;
    FormatDigits = 4;
    int32_t widest = 0;
    // Text starts at LabelX and is centred on the boundary row.
    alignH_ = 1;
    alignV_ = 2;
    for (const TBandKeyLabel& label : key.Labels) {
        const std::string text = FormatNumber(label.Value, TNumberFormat{FormatAutomatic, 4});
        widest = std::max(widest, surface_.TextWidth(text));
        OutText(key.LabelX, label.Y, text);
    }
    alignV_ = 1;
    FormatDigits = savedDigits;
    // Copies and prints take in the whole key with its labels.
    FillPlotMinMax(key.LabelX + std::max(30, widest), std::max(key.Bottom(), a.Top + key.Step + 10));
}

// Collects neighbouring segments into runs, so that a plain style can go out as one polyline.
// Needs at least one point, which DrawCurveLine has checked.
void PlotRenderer::DrawDataLine(const TRenderCurve& curve, int32_t style) {
    const bool dropOutside = out_.MetafileMode || out_.PrintPreviewMode;
    const TIntRect& a = frame_.PlotArea;
    const bool plain = PlainStyle(style);
    DashState dash;
    std::vector<SurfacePoint> run;
    SurfacePoint previous{PixelX(curve, curve.XData[0]), PixelY(curve, curve.YData[0])};
    run.push_back(previous);
    const std::size_t n = PointCount(curve);
    for (std::size_t i = 1; i < n; ++i) {
        const SurfacePoint p{PixelX(curve, curve.XData[i]), PixelY(curve, curve.YData[i])};
        // A segment is kept or dropped whole, never cut at the frame. Its start must lie inside,
        // while its end may be up to 3 pixels out.
        if (dropOutside && !(Inside(a, previous) && Inside(a, p, 3))) {
            // A dropped segment ends the run; the dash pattern goes on where it was.
            DrawRun(run, plain, dash);
            run.clear();
        } else {
            // After a dropped segment, the new run begins at the start point of this one.
            if (run.empty()) run.push_back(previous);
            run.push_back(p);
        }
        previous = p;
    }
    DrawRun(run, plain, dash);
}

// Samples a cubic spline through the knots at SplineSteps evenly spaced x values and returns the
// pixels. On a logarithmic axis the knots are converted first, so the curve is smooth as seen on
// the plot and the samples are even in the logarithm.
std::vector<SurfacePoint> PlotRenderer::SplinePoints(const TRenderCurve& curve, const TIntRect& a) {
    std::vector<SurfacePoint> points;
    const std::size_t n = PointCount(curve);
    if (n == 0) return points;
    SplineKnots knots = SelectSplineKnots(curve.XData, curve.YData, curve.Axis[1].AxisMin, curve.Axis[1].AxisMax);
    const bool logX = curve.Axis[1].LogAxis == 1, logY = curve.Axis[2].LogAxis == 1;
    for (Extended& x : knots.X)
        if (logX) x = Log10Clipped(x);
    for (Extended& y : knots.Y)
        if (logY) y = Log10Clipped(y);
    // Taken out before the knots are moved into the spline.
    const Extended xFirst = knots.X.front(), xLast = knots.X.back();
    const Extended yFirst = knots.Y.front();
    const CubicSpline spline(std::move(knots));
    // Here t is already a logarithm where log is set, so only the axis limits are converted. With
    // limits 0 and 10, origin 100 and span 400, t = 2.5 gives 200. The Y axis passes a negative
    // span, since rows count downward.
    auto map = [](Extended t, const TRenderAxis& axis, bool log, int32_t origin, int32_t span) {
        const Extended lo = log ? Log10Clipped(axis.AxisMin) : axis.AxisMin;
        const Extended hi = log ? Log10Clipped(axis.AxisMax) : axis.AxisMax;
        const Extended p = std::nearbyint(origin + (t - lo) * span / (hi - lo));
        // A spline that overshoots far beyond the scale is held at the pixel limits.
        if (std::isnan(p)) return PixelLimit;
        return static_cast<int32_t>(std::clamp<Extended>(p, -PixelLimit, PixelLimit));
    };
    const bool dropOutside = out_.MetafileMode || out_.PrintPreviewMode;
    const bool odd = curve.LineStyle == 2;
    SurfacePoint previous{};
    for (int32_t i = 1; i <= SplineSteps; ++i) {
        // The first sample is the first knot itself; the last one, at i = SplineSteps, falls on
        // xLast.
        const Extended x = i == 1 ? xFirst : xFirst + (xLast - xFirst) / (SplineSteps - 1) * (i - 1);
        const Extended y = i == 1 ? yFirst : spline(x);
        const SurfacePoint p{map(x, curve.Axis[1], logX, a.Left, a.Right - a.Left),
                             map(y, curve.Axis[2], logY, a.Bottom, a.Top - a.Bottom)};
        // Compares with the sample just before, even if that one was dropped. The first sample is
        // always kept.
        const bool keep = !dropOutside || i == 1 || (Inside(a, p, 2) && Inside(a, previous, 2));
        // Line style 2 takes only samples 1, 3, 5 and so on.
        if (keep && (!odd || i % 2 == 1)) points.push_back(p);
        previous = p;
    }
    return points;
}

void PlotRenderer::DrawSplineLine(const TRenderCurve& curve, int32_t style) {
    DashState dash;
    const std::vector<SurfacePoint> points = SplinePoints(curve, frame_.PlotArea);
    // A vector copy has no clip region: its extent takes in where the smoothed line goes.
    if (out_.MetafileMode)
        for (const SurfacePoint& p : points) FillPlotMinMax(p.X, p.Y);
    DrawRun(points, PlainStyle(style), dash);
}

void PlotRenderer::DrawSegmentPairs(const TRenderCurve& curve) {
    const bool dropOutside = out_.MetafileMode || out_.PrintPreviewMode;
    const TIntRect& a = frame_.PlotArea;
    const std::size_t n = PointCount(curve);
    // Points 0 and 1 make a line, then 2 and 3; an odd point at the end is ignored, so five points
    // give two lines.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const SurfacePoint p{PixelX(curve, curve.XData[i]), PixelY(curve, curve.YData[i])};
        const SurfacePoint q{PixelX(curve, curve.XData[i + 1]), PixelY(curve, curve.YData[i + 1])};
        if (dropOutside && !(Inside(a, p) && Inside(a, q, 3))) continue;
        surface_.DrawLine(p.X, p.Y, q.X, q.Y);
    }
}

// Draws a bar of plus and minus the error value about each point, for curves with TableKind 1.
// Index 1 is X and 2 is Y, as with the axes. If an error array is shorter than the points, that
// direction is left out altogether.
void PlotRenderer::DrawErrorBars(const TRenderCurve& curve) {
    if (curve.TableKind != 1) return;
    const std::size_t n = PointCount(curve);
    const bool withX = curve.ErrorBars[1] && curve.ErrorData[1].size() >= n;
    const bool withY = curve.ErrorBars[2] && curve.ErrorData[2].size() >= n;
    if (n == 0 || (!withX && !withY)) return;
    const bool clip = !out_.MetafileMode && !out_.PrintPreviewMode;
    const TIntRect& a = frame_.PlotArea;
    if (clip) surface_.SetClipRect(a.Left, a.Top, a.Right, a.Bottom);
    SetPlotPen(1, Monochrome() ? 0 : curve.Color);
    // A bar from p to q with caps reaching (dx, dy) to each side at both ends.
    auto bar = [&](SurfacePoint p, SurfacePoint q, int32_t dx, int32_t dy) {
        surface_.DrawLine(p.X, p.Y, q.X, q.Y);
        for (const SurfacePoint& end : {p, q}) surface_.DrawLine(end.X - dx, end.Y - dy, end.X + dx, end.Y + dy);
    };
    // The caps of X bars scale with the output; those of Y bars keep their 2 pixels.
    const int32_t cap = Scaled(2);
    for (std::size_t i = 0; withX && i < n; ++i) {
        const int32_t y = PixelY(curve, curve.YData[i]);
        const Extended u = curve.ErrorData[1][i];
        // For x = 10 and an error of 2 the bar runs from 12 to 8, with upright caps.
        bar({PixelX(curve, curve.XData[i] + u), y}, {PixelX(curve, curve.XData[i] - u), y}, 0, cap);
    }
    for (std::size_t i = 0; withY && i < n; ++i) {
        const int32_t x = PixelX(curve, curve.XData[i]);
        const Extended u = curve.ErrorData[2][i];
        bar({x, PixelY(curve, curve.YData[i] + u)}, {x, PixelY(curve, curve.YData[i] - u)}, 2, 0);
    }
    if (clip) surface_.ResetClip();
}

// Decides by the centre of each symbol whether it is drawn, and clips wider than the plot so that
// those on the frame stay whole.
void PlotRenderer::DrawCurveSymbols(const TRenderCurve& curve) {
    const std::size_t n = PointCount(curve);
    if (n == 0) return;
    const bool clip = !out_.MetafileMode && !out_.PrintPreviewMode;
    TIntRect a = frame_.PlotArea;
    // The symbol of a point on the frame is drawn whole, over the frame (not cut in
    // half); bars stand within the plot.
    const int32_t reach =
        IsBarSymbol(curve.Symbol) ? 0 : Scaled(std::clamp<int32_t>(curve.SymbolSize, 0, 200) / 2) + 2 * Scaled(1) + 1;
    if (clip) surface_.SetClipRect(a.Left - reach, a.Top - reach, a.Right + reach, a.Bottom + reach);
    // Inside leaves out the right and bottom edges, so the extra pixel lets points on them
    // through. In a metafile the rectangle is narrower instead, and points on the left edge fall
    // away.
    TIntRect test{a.Left - 1, a.Top - 1, a.Right + 1, a.Bottom + 1};
    if (out_.MetafileMode) test = {a.Left + 1, a.Top, a.Right - 1, a.Bottom};
    // A step below 1 puts a symbol on every point.
    const std::size_t step = curve.SymbolStep < 1 ? 1 : static_cast<std::size_t>(curve.SymbolStep);
    for (std::size_t i = 0; i < n; i += step) {
        const SurfacePoint p{PixelX(curve, curve.XData[i]), PixelY(curve, curve.YData[i])};
        if (Inside(test, p))
            DrawSymbol(p.X, p.Y, curve.Symbol, curve.Color, curve.SymbolSize, static_cast<int32_t>(n), a);
    }
    if (clip) surface_.ResetClip();
}

// Codes 1 to 7 are shapes filled with white, 8 to 14 the same shapes filled with colour, 15 is a
// cross, and 16 to 21 are bars in six patterns.
void PlotRenderer::DrawSymbol(int32_t x, int32_t y, int32_t code, int32_t color, int32_t size, int32_t barCount,
                              const TIntRect& rect) {
    if (code <= 0) return;
    // Higher codes start over: 21 stays 21 and 22 becomes 1.
    code = (code - 1) % 21 + 1;
    if (out_.PlotCopying && !out_.CopyPlotsInColor) color = 0;
    SetPlotPen(1, color);
    const uint32_t rgb = ColorIndexToRGB(color);
    // The size is halved in whole numbers before scaling, so 9 and 8 look the same.
    const int32_t r = Scaled(std::clamp<int32_t>(size, 0, 200) / 2);
    const int32_t h = Scaled(1);
    using Shape = std::vector<SurfacePoint>;
    auto shape = [&](int32_t form, int32_t s) -> Shape {
        switch (form) {
            case 2: return {{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}, {x - s, y - s}};
            case 3: return {{x, y - s}, {x - s, y + s}, {x + s, y + s}, {x, y - s}, {x, y - s}};
            case 4: return {{x - s, y + s}, {x + s, y - s}, {x + s, y + s}, {x - s, y - s}, {x - s, y + s}};
            case 5: return {{x, y + s}, {x - s, y - s}, {x + s, y - s}, {x, y + s}, {x, y + s}};
            case 6: return {{x - s, y - s}, {x + s, y + s}, {x - s, y + s}, {x + s, y - s}, {x - s, y - s}};
            default: return {{x, y + s}, {x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}};  // 7 diamond
        }
    };
    auto draw = [&](int32_t form, int32_t s) {
        if (form == 1) surface_.DrawEllipse(x - s, y + 1 - s, x + s, y + 1 + s);
        else surface_.DrawPolygon(shape(form, s));
    };
    if (code <= 7) {
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
        draw(code, r);
        return;
    }
    if (code <= 14) {
        const int32_t form = code - 7;
        if (form == 4 || form == 6) {  // filled bow tie and hourglass keep the pen
            surface_.SetBrush(rgb, platform::BrushStyle::Solid);
            draw(form, r);
            return;
        }
        // A white copy, larger by h, goes underneath and sets the symbol off from lines behind it.
        // It has to be drawn first.
        surface_.SetPen(RGBWhite, 1, platform::PenStyle::Solid);
        surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
        draw(form, r + h);
        surface_.SetPen(rgb, 1, platform::PenStyle::Solid);
        surface_.SetBrush(rgb, platform::BrushStyle::Solid);
        draw(form, r);
        return;
    }
    if (code == 15) {
        surface_.DrawLine(x - r, y - r, x + r + 1, y + r + 1);
        surface_.DrawLine(x + r, y - r, x - r - 1, y + r + 1);
        return;
    }
    static constexpr platform::BrushStyle patterns[] = {
        platform::BrushStyle::Solid,           platform::BrushStyle::DiagonalCross, platform::BrushStyle::BackDiagonal,
        platform::BrushStyle::ForwardDiagonal, platform::BrushStyle::Cross,         platform::BrushStyle::Hollow};
    surface_.SetPen(rgb, 1, platform::PenStyle::Solid);
    surface_.SetBrush(rgb, patterns[code - 16]);
    if (barCount > 0) {
        // This is half a bar's width; together the bars fill three quarters of the plot. A width
        // of 400 and 10 points give 15, so each bar is 30 wide.
        const int32_t w = static_cast<int32_t>(std::nearbyint((rect.Right - rect.Left) * 0.75 / (2.0 * barCount)));
        surface_.DrawRectangle(x - w, y, x + w, rect.Bottom);
    } else {
        // Without a bar count the pattern fills rect itself, and x and y are not used.
        surface_.DrawRectangle(rect.Left, rect.Top + 1, rect.Right, rect.Bottom - 1);
    }
    // Replaces the pattern, so that it does not stay selected for whatever is drawn next.
    surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
}

}  // namespace qel::plots
