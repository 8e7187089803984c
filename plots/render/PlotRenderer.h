// Draws a plot window's curves, axes and texts onto a drawing surface: the window,
// the printer, a copied picture or, in tests, the recording surface. One renderer
// serves one paint; it keeps the state that a paint carries from curve to curve.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/DrawingSurface.h"
#include "plots/render/DashedLine.h"
#include "plots/render/PlotRenderInputs.h"

namespace qel::plots {

class MarkupTextWriter;

class PlotRenderer {
public:
    PlotRenderer(platform::DrawingSurface& surface, const TRenderOutput& output);

    // Paints the whole plot: nothing at all for a window without curves. Texts get
    // their measured extents.
    void DisplayPlot(TRenderPlot& plot);
    // The box around everything drawn (the plot area, texts), for printing and copies.
    const TIntRect& DrawnExtent() const { return drawnExtent_; }

    // The parts of a paint, open to the plot window's other drawing (the text dialog's
    // preview, the legend list) and to tests.
    // Measures a text (when draw is false) or measures and draws it, with its legend
    // sample and frame.
    void DrawPlotText(TRenderText& text, bool draw = true);
    // One symbol or bar at (x, y); barCount above 0 stands bars on rect's bottom.
    void DrawSymbol(int32_t x, int32_t y, int32_t code, int32_t color, int32_t size, int32_t barCount,
                    const TIntRect& rect);
    // A curve's line style from left to right on one row: the legend's sample and the
    // samples of the line-style lists; nothing for style 0.
    void DrawLineSample(int32_t left, int32_t right, int32_t row, int32_t style, int32_t color);
    // The pens of curve lines (kinds 1..6), the solid grid (15) and dotted grid (16).
    void SetPlotPen(int32_t kind, int32_t color);
    // The pixel points of a smoothed curve over the plot area, as drawn (every second
    // one for a thin dotted line).
    std::vector<platform::SurfacePoint> SplinePoints(const TRenderCurve& curve, const TIntRect& area);

private:
    // Axis passes and frame.
    void DrawPlotCurve(const TRenderCurve& curve);
    void XAxisPass(const TRenderCurve& curve);
    void YAxisPass(const TRenderCurve& curve);
    void DrawXMinorTicks(const TRenderCurve& curve, int32_t a, int32_t b);
    void DrawYMinorTicks(const TRenderCurve& curve, bool onRight, int32_t a, int32_t b);
    void DrawVerticalGridLine(int32_t x);
    void DrawHorizontalGridLine(int32_t y);
    void DrawPlotBorder();
    void DrawZeroLines(const TRenderCurve& curve);
    // Writes a label of set 1..3 and returns the row where it ended; false when an X
    // label was skipped for crowding.
    // Writes one scale label (with draw false only measures it); box receives the
    // rectangle it covers. False when an X label would run into the one before.
    bool DrawTickLabel(int32_t set, int32_t x, int32_t y, const std::string& text, int32_t& endRow, bool draw = true,
                       TIntRect* box = nullptr);
    void SelectLabelFont(int32_t set, int32_t size);

    // Curves.
    void DrawCurveLine(const TRenderCurve& curve);
    void DrawDataLine(const TRenderCurve& curve, int32_t style);
    void DrawSplineLine(const TRenderCurve& curve, int32_t style);
    void DrawSegmentPairs(const TRenderCurve& curve);
    // A grid curve's colour bands (ContourBands).
    void DrawContourBands(const TRenderCurve& curve);
    // Its colour key right of the plot area, outside the clip.
    void DrawBandKey(const TRenderCurve& curve);
    void DrawErrorBars(const TRenderCurve& curve);
    void DrawCurveSymbols(const TRenderCurve& curve);
    // A run of points as one plain line or as dashes sharing one pattern state.
    void DrawRun(const std::vector<platform::SurfacePoint>& points, bool plain, DashState& dash);

    // Drawing objects: the pass between the curves and the texts.
    void DrawPlotObjects(const std::vector<TDrawObject>& objects);

    // Texts.
    friend class MarkupTextWriter;
    // A text's measured width and height, and for a turned text its unturned height.
    struct TTextSize {
        int32_t Width, Height, TurnedHeight;
    };
    void DrawPlotTexts(std::vector<TRenderText>& texts);
    // Measures the text and fills its box white when it is opaque (a turned text draws
    // its own background).
    void ClearTextBox(TRenderText& text, int32_t orientation);
    // Sets the text's extent from the selected font's measures.
    TTextSize MeasurePlotText(TRenderText& text, const std::string& s, int32_t orientation, int32_t angle);
    void WritePlainText(const TRenderText& text, const std::string& s, int32_t orientation, int32_t angle,
                        int32_t turnedHeight);
    void DrawTextLegendAndFrame(const TRenderText& text, int32_t orientation);
    void DrawLegendSample(const TRenderText& text, const TIntRect& box);
    // The length of a legend sample: 25 screen pixels, scaled on paper and in bitmaps.
    int32_t LegendLength() const;
    void SelectTextFont(const TRenderText& text, int32_t face, int32_t size);
    // Writes text with the alignment in force (1 left/top, 2 centre, 3 right/bottom).
    void OutText(int32_t x, int32_t y, const std::string& text);
    void FillPlotMinMax(int32_t x, int32_t y);

    int32_t PixelX(const TRenderCurve& curve, Extended v) const;
    int32_t PixelY(const TRenderCurve& curve, Extended v) const;
    bool Monochrome() const;
    uint32_t PenRgb(int32_t color) const;
    int32_t Scaled(double pixels) const;

    platform::DrawingSurface& surface_;
    TRenderOutput out_;
    TRenderPlot* plot_ = nullptr;
    TRenderFrame frame_;
    // The state of one paint.
    bool rightAxisDrawn_ = false, yGridDrawn_ = false, allLeft_ = true;
    int32_t axisPenColor_ = 0;
    int32_t tickLength_ = 0, gridPen_ = 15;
    int32_t lastXLabelEnd_ = 0;
    // The first and last X labels written, which the lowest Y labels keep clear of.
    TIntRect firstXLabel_{}, lastXLabel_{};
    TIntRect drawnExtent_{};
    // The pen of the last SetPlotPen.
    platform::PenStyle penStyle_ = platform::PenStyle::Solid;
    uint32_t penRgb_ = RGBBlack;
    int32_t penWidth_ = 1;
    int32_t alignH_ = 1, alignV_ = 1;
    bool clipToPlot_ = false;
};

}  // namespace qel::plots
