// The frame of a curve: the X axis (first curve only) and its Y axis with ticks,
// labels, minor ticks and grid lines, the border and the zero lines.
#include <cmath>
#include <cstdlib>
#include <vector>
#include "plots/render/PlotRenderer.h"
#include "plots/render/PlotScale.h"
#include "plots/render/TickLabelText.h"

namespace qel::plots {

namespace {

// The pixels of |n| minor ticks evenly between the major ticks at a and b.
std::vector<int32_t> MinorPositions(int32_t a, int32_t b, int32_t n) {
    // The sign of n only chooses between ticks and grid lines, so it is dropped here. Each
    // position is worked out from a, so truncation does not add up: a = 100, b = 150 and n = 4
    // give 110, 120, 130 and 140. When a equals b, every position is a.
    const int32_t count = std::min(std::abs(n), 1000);
    std::vector<int32_t> positions;
    for (int32_t k = 1; k <= count; ++k) positions.push_back(a + k * (b - a) / (count + 1));
    return positions;
}

}  // namespace

// Sets 1, 2 and 3 are the X axis, the left Y axis and the right Y axis. Text is measured in the
// font selected last, so this must run before any TextWidth or TextHeight that is meant for the
// set. The height is kept at 1 pixel or more.
void PlotRenderer::SelectLabelFont(int32_t set, int32_t size) {
    platform::FontRequest font;
    const int32_t face = frame_.AxisTextFont[set];
    font.Face = UsesSymbolFace(face, frame_.AxisTextStyle[set]) ? FontFaceName(SymbolFaceCode) : FontFaceName(face);
    font.HeightPixels = std::max(1, Scaled(size));
    font.StyleBits = frame_.AxisTextStyle[set] & 7;
    surface_.SelectFont(font);
    surface_.SetColor(PenRgb(frame_.AxisTextColor[set]));
}

// Walks the ticks from left to right, drawing label, tick marks, grid line and minor ticks for
// each. It also records the boxes of the first and last labels drawn, which YAxisPass needs for
// its corner labels, so this pass has to come first.
void PlotRenderer::XAxisPass(const TRenderCurve& curve) {
    const TIntRect& a = frame_.PlotArea;
    SelectLabelFont(1, frame_.AxisTextSize[1]);
    // A text height of 14 gives an offset of 17 and, with the 8/7 below, a label row 19 pixels
    // under the frame. A negative MajorTickSize adds half its scaled size.
    int32_t offset = static_cast<int32_t>(std::nearbyint(1.2 * surface_.TextHeight("TEST")));
    if (frame_.MajorTickSize < 0) offset += std::abs(Scaled(frame_.MajorTickSize / 2.0));
    const int32_t labelY = a.Bottom + offset * 8 / 7;
    const TRenderAxis& axis = curve.Axis[1];
    const bool grid = axis.GridLines != 0;
    lastXLabelEnd_ = 0;
    firstXLabel_ = lastXLabel_ = {};
    TickWalk walk(axis, a.Left, a.Right - a.Left);
    int32_t previous = a.Left;
    for (;;) {
        const TTick tick = walk.Next();
        const int32_t x = tick.Pixel;
        if (tick.Labelled) {
            int32_t endRow = 0;
            TIntRect box;
            if (DrawTickLabel(1, x, labelY, tick.Label, endRow, true, &box)) {
                // An empty box means that no label has been drawn yet, so only the first one is
                // stored here.
                if (firstXLabel_.Right <= firstXLabel_.Left) firstXLabel_ = box;
                lastXLabel_ = box;
            }
        }
        // Set again at each tick, because labels and grid lines leave another colour selected.
        SetPlotPen(1, frame_.BorderColor);
        if (!grid || frame_.MajorTickSize < 0) {
            surface_.DrawLine(x, a.Bottom, x, a.Bottom - tickLength_);
            surface_.DrawLine(x, a.Top, x, a.Top + tickLength_);
        }
        if (grid) DrawVerticalGridLine(x);
        DrawXMinorTicks(curve, previous, x);
        previous = x;
        if (tick.Last) break;
    }
}

// Walks the ticks upward from the bottom, hence the negative span. Labels on the left come from
// curve 1 only, and those on the right only while rightAxisDrawn_ is false. Neither
// rightAxisDrawn_ nor yGridDrawn_ is set here, so the caller has to keep them up to date between
// curves.
void PlotRenderer::YAxisPass(const TRenderCurve& curve) {
    const TIntRect& a = frame_.PlotArea;
    const bool onRight = !allLeft_ && curve.AxisSide == 2;
    int32_t leftColumn = a.Left - Scaled(1), rightColumn = a.Right + Scaled(3);
    if (frame_.MajorTickSize < 0) {
        leftColumn += tickLength_;
        rightColumn -= tickLength_;
    }
    const TRenderAxis& axis = curve.Axis[2];
    const bool grid = axis.GridLines != 0;
    TickWalk walk(axis, a.Bottom, a.Top - a.Bottom);
    int32_t previous = a.Bottom;
    // Far enough outside the plot that the first label always passes the distance tests.
    int32_t lastLabelRow = -1000;
    for (;;) {
        const TTick tick = walk.Next();
        const int32_t y = tick.Pixel;
        if (tick.Labelled) {
            int32_t row = static_cast<int32_t>(std::nearbyint(y - out_.PrintScale));
            int32_t endRow = row;
            const int32_t set = onRight ? 3 : 2;
            if (y == a.Bottom && (onRight ? !rightAxisDrawn_ : curve.CurveNumber == 1)) {
                // The label at the bottom corner stands above the X label there.
                SelectLabelFont(set, frame_.AxisTextSize[set]);
                TIntRect box;
                // Measures without drawing, to learn the box that must clear the X label at this
                // corner: the last one for the right axis, the first one for the left.
                DrawTickLabel(set, onRight ? rightColumn : leftColumn, row, tick.Label, endRow, false, &box);
                row -= CornerLabelRise(box, onRight ? lastXLabel_ : firstXLabel_, Scaled(2));
                endRow = row;
            }
            if (!onRight && curve.CurveNumber == 1) {
                SelectLabelFont(2, frame_.AxisTextSize[2]);
                // Labels 10 pixels or less from the last one drawn are skipped. endRow is the row
                // of the exponent where there is one, so the distance counts from there.
                if (std::abs(y - lastLabelRow) > 10 && DrawTickLabel(2, leftColumn, row, tick.Label, endRow))
                    lastLabelRow = endRow;
            } else if (onRight && !rightAxisDrawn_) {
                SelectLabelFont(3, frame_.AxisTextSize[3]);
                if ((std::abs(y - lastLabelRow) > 20 || out_.MetafileMode) &&
                    DrawTickLabel(3, rightColumn, row, tick.Label, endRow))
                    lastLabelRow = endRow;
            }
        }
        SetPlotPen(1, frame_.BorderColor);
        if (curve.CurveNumber == 1 && (!grid || frame_.MajorTickSize < 0))
            surface_.DrawLine(a.Left, y, a.Left + tickLength_, y);
        if (((onRight && !rightAxisDrawn_) || allLeft_) && !grid && !yGridDrawn_)
            surface_.DrawLine(a.Right, y, a.Right - tickLength_, y);
        if ((curve.CurveNumber == 1 || (onRight && !rightAxisDrawn_)) && grid) DrawHorizontalGridLine(y);
        DrawYMinorTicks(curve, onRight, previous, y);
        previous = y;
        if (tick.Last) break;
    }
}

// A positive count draws short ticks at the bottom and top, a negative one full grid lines.
// Logarithmic axes get none, and curves after the first would only repeat them.
void PlotRenderer::DrawXMinorTicks(const TRenderCurve& curve, int32_t a, int32_t b) {
    const int32_t n = curve.Axis[1].MinorTicks;
    if (n == 0 || curve.Axis[1].LogAxis == 1 || curve.CurveNumber > 1) return;
    const TIntRect& r = frame_.PlotArea;
    const int32_t length = Scaled(frame_.MinorTickSize);
    SetPlotPen(1, frame_.BorderColor);
    for (const int32_t x : MinorPositions(a, b, n)) {
        if (n > 0) {
            surface_.DrawLine(x, r.Bottom, x, r.Bottom - length);
            surface_.DrawLine(x, r.Top, x, r.Top + length);
        } else {
            DrawVerticalGridLine(x);
        }
    }
}

void PlotRenderer::DrawYMinorTicks(const TRenderCurve& curve, bool onRight, int32_t a, int32_t b) {
    const int32_t n = curve.Axis[2].MinorTicks;
    if (n == 0 || curve.Axis[2].LogAxis == 1) return;
    if (!onRight && curve.CurveNumber > 1) return;
    // A right axis adds its minor ticks once, and not over a Y grid that is already there.
    if (onRight && (rightAxisDrawn_ || yGridDrawn_)) return;
    const TIntRect& r = frame_.PlotArea;
    const int32_t length = Scaled(frame_.MinorTickSize);
    SetPlotPen(1, frame_.BorderColor);
    for (const int32_t y : MinorPositions(a, b, n)) {
        if (n < 0) {
            DrawHorizontalGridLine(y);
            continue;
        }
        if (onRight) {
            surface_.DrawLine(r.Right, y, r.Right - length, y);
            continue;
        }
        surface_.DrawLine(r.Left, y, r.Left + length, y);
        if (allLeft_) surface_.DrawLine(r.Right, y, r.Right - length, y);
    }
}

// Lines on the frame itself are left out, so the grid does not paint over the border. Afterwards
// the pen has axisPenColor_, the colour of the last label drawn, and not the border colour;
// callers that go on with the border must set their pen again.
void PlotRenderer::DrawVerticalGridLine(int32_t x) {
    const TIntRect& r = frame_.PlotArea;
    if (!(r.Left < x && x < r.Right)) return;
    SetPlotPen(gridPen_, frame_.GridColor);
    surface_.DrawLine(x, r.Top, x, r.Bottom - 1);
    SetPlotPen(1, axisPenColor_);
}

void PlotRenderer::DrawHorizontalGridLine(int32_t y) {
    const TIntRect& r = frame_.PlotArea;
    if (!(r.Top < y && y < r.Bottom)) return;
    SetPlotPen(gridPen_, frame_.GridColor);
    surface_.DrawLine(r.Right - 1, y, r.Left + 1, y);
    SetPlotPen(1, axisPenColor_);
}

void PlotRenderer::DrawPlotBorder() {
    const TIntRect& r = frame_.PlotArea;
    // The first argument is a line style code, as DrawCurveLine passes it, and not a width in
    // pixels.
    SetPlotPen(frame_.ThickBorder ? 3 : 1, frame_.BorderColor);
    surface_.DrawPolyline({{r.Left, r.Bottom}, {r.Right, r.Bottom}, {r.Right, r.Top}});
    surface_.DrawPolyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
}

// Draws with whatever pen the caller has selected. A zero outside the frame gives no line; one
// exactly on the frame does.
void PlotRenderer::DrawZeroLines(const TRenderCurve& curve) {
    const TIntRect& r = frame_.PlotArea;
    if (curve.Axis[1].ZeroLine) {
        const int32_t x = PixelX(curve, 0);
        if (r.Left <= x && x <= r.Right)
            surface_.DrawLine(x, PixelY(curve, curve.Axis[2].AxisMin), x, PixelY(curve, curve.Axis[2].AxisMax));
    }
    if (curve.Axis[2].ZeroLine) {
        const int32_t y = PixelY(curve, 0);
        if (r.Top <= y && y <= r.Bottom)
            surface_.DrawLine(PixelX(curve, curve.Axis[1].AxisMin), y, PixelX(curve, curve.Axis[1].AxisMax), y);
    }
}

// Draws a tick label, or only measures it when draw is false, and returns false if an X label
// would crowd the one before it. Measuring leaves lastXLabelEnd_ and axisPenColor_ alone but may
// change the alignment. A label with an exponent is put together from pieces in two font sizes.
// The caller must have selected the font of the set at its full size, and gets it back that way.
bool PlotRenderer::DrawTickLabel(int32_t set, int32_t x, int32_t y, const std::string& text, int32_t& endRow, bool draw,
                                 TIntRect* box) {
    if (draw) {
        axisPenColor_ = frame_.AxisTextColor[set];
        surface_.SetColor(PenRgb(axisPenColor_));
    }
    const int32_t size = frame_.AxisTextSize[set];
    endRow = y;
    const TickLabelParts parts = SplitTickLabel(text);
    const int32_t height = surface_.TextHeight(parts.Exponential ? std::string("10") : text);
    if (!parts.Exponential) {
        const int32_t width = surface_.TextWidth(text);
        if (set == 1) {
            // Labels are centred on x and lastXLabelEnd_ is the last centre plus its width. After
            // a label 30 wide at 100, one at 125 is dropped and one at 130 is drawn.
            if (lastXLabelEnd_ > 0 && x < lastXLabelEnd_ && !out_.MetafileMode) return false;
            alignH_ = 2;
            alignV_ = 3;
        } else {
            // Left axis labels end at x and right axis labels begin there; both are centred on the
            // row.
            alignH_ = set == 2 ? 3 : 1;
            alignV_ = 2;
        }
        // The box of the ink: OutText aligns a box 4 pixels wider than the text.
        const int32_t left = set == 1 ? x - (width + 4) / 2 : set == 2 ? x - width - 4 : x;
        const int32_t top = set == 1 ? y - height : y - height / 2;
        if (box) *box = {left, top, left + width, top + height};
        if (!draw) return true;
        OutText(x, y, text);
        if (set == 1) lastXLabelEnd_ = x + width;
        return true;
    }
    // Size 18 gives an exponent of 12, size 10 one of 8.
    const int32_t expSize = size > 15 ? 2 * size / 3 : size - 2;
    const int32_t mantissaWidth = surface_.TextWidth(parts.Mantissa);
    const int32_t tenWidth = surface_.TextWidth("10");
    const int32_t tenHeight = height;
    // The exponent, the "x" and the small "10" are measured in the small font, and the full size
    // is put back before any return.
    SelectLabelFont(set, expSize);
    const int32_t expWidth = surface_.TextWidth(parts.Exponent);
    const int32_t timesWidth = parts.Times ? surface_.TextWidth("x") : 0;
    const int32_t smallTenHeight = surface_.TextHeight("10");
    SelectLabelFont(set, size);
    const int32_t total = mantissaWidth + tenWidth + expWidth + timesWidth;
    int32_t start = x;
    if (set == 1) {
        start = x - total / 2;
        // Asks for a gap of half the label's own width: with a total of 40 and a last end of 200,
        // the label must start at 220 or later.
        if (lastXLabelEnd_ > 0 && start - lastXLabelEnd_ < total / 2) return false;
    } else if (set == 2) {
        start = x - total;
    }
    // Raises the exponent by three eighths of the height of the "10": for 16 pixels at scale 1, to
    // y - 5.
    const int32_t expRow = y - (3 * tenHeight) / 8 + Scaled(1);
    if (box) {
        const int32_t bottom = set == 1 ? y : y + tenHeight / 2;
        *box = {start, std::min(expRow - smallTenHeight / 2, bottom - tenHeight), start + total, bottom};
    }
    if (!draw) return true;
    // The pieces are set from left to right, each starting where pen has got to, so all of them
    // align left whatever the axis.
    alignH_ = 1;
    alignV_ = set == 1 ? 3 : 2;
    int32_t pen = start;
    if (!parts.Mantissa.empty()) {
        OutText(pen, y, parts.Mantissa);
        pen += mantissaWidth;
    }
    if (parts.Times) {
        SelectLabelFont(set, expSize);
        OutText(pen, y - smallTenHeight / 10, "x");
        pen += timesWidth;
        SelectLabelFont(set, size);
    }
    OutText(pen, y, "10");
    pen += tenWidth;
    SelectLabelFont(set, expSize);
    OutText(pen, expRow, parts.Exponent);
    SelectLabelFont(set, size);
    if (set == 1) lastXLabelEnd_ = pen;
    endRow = expRow;
    return true;
}

}  // namespace qel::plots
