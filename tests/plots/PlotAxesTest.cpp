// The frame of a plot on the recording surface: tick columns and rows, labels, grid
// lines, the border and what a window without curves paints.
#include <gtest/gtest.h>
#include "plots/PlotTestSurface.h"
#include "plots/render/TickLabelText.h"

namespace qel::test {
namespace {

struct TextAt {
    std::string Text;
    int X, Y, Size;
    bool operator==(const TextAt&) const = default;
};

std::vector<TextAt> TextsAt(const std::vector<RecordedDrawing>& all) {
    std::vector<TextAt> out;
    for (const RecordedDrawing& d : all)
        if (d.What == Kind::Text) out.push_back({d.Text, d.X1, d.Y1, d.Size});
    return out;
}

bool HasText(const std::vector<RecordedDrawing>& all, const TextAt& t) {
    const std::vector<TextAt> texts = TextsAt(all);
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(PlotAxes, LinearTicksStandAtTheirColumnsAndRowsOnBothBorders) {
    plots::TRenderPlot plot = SimplePlot();
    const auto drawn = Paint(plot);
    for (int x : {50, 130, 210, 290, 370, 450}) {
        EXPECT_TRUE(HasLine(drawn, x, 320, x, 315)) << "bottom tick at " << x;
        EXPECT_TRUE(HasLine(drawn, x, 20, x, 25)) << "top tick at " << x;
    }
    // All curves on the left: Y ticks on the left and on the right border.
    for (int y : {320, 260, 200, 140, 80, 20}) {
        EXPECT_TRUE(HasLine(drawn, 50, y, 55, y)) << "left tick at " << y;
        EXPECT_TRUE(HasLine(drawn, 450, y, 445, y)) << "right tick at " << y;
    }
    // X labels centred under their ticks (width + 4 centred), bottom at row 336;
    // Y labels right-aligned at column 49 and centred on the row above the tick.
    EXPECT_TRUE(HasText(drawn, {"2", 126, 324, 10}));
    EXPECT_TRUE(HasText(drawn, {"10", 443, 324, 10}));
    EXPECT_TRUE(HasText(drawn, {"20", 35, 253, 10}));
    EXPECT_TRUE(HasText(drawn, {"100", 30, 13, 10}));
    // The border and the white plot area.
    EXPECT_FALSE(OfKind(drawn, Kind::FillRect).empty());
    const auto border = OfKind(drawn, Kind::Polyline);
    EXPECT_TRUE(std::any_of(border.begin(), border.end(), [](const RecordedDrawing& d) {
        return d.Points == std::vector<platform::SurfacePoint>{{50, 320}, {450, 320}, {450, 20}};
    }));
}

TEST(PlotAxes, TheLowestYLabelStandsClearAboveTheFirstXLabel) {
    // Both scales start at 0: the two "0" labels meet at the lower left corner unless
    // the Y label rises; the X label stays centred under its tick.
    plots::TRenderPlot plot = SimplePlot();
    const std::vector<TextAt> texts = TextsAt(Paint(plot));
    const TextAt* yZero = nullptr;
    const TextAt* xZero = nullptr;
    for (const TextAt& t : texts)
        if (t.Text == "0") (t.Y < 320 ? yZero : xZero) = &t;
    ASSERT_NE(yZero, nullptr);
    ASSERT_NE(xZero, nullptr);
    EXPECT_EQ(*xZero, (TextAt{"0", 46, 324, 10}));
    // A size-10 label is 12 pixels high on the recording surface.
    EXPECT_LE(yZero->Y + 12 + 2, xZero->Y) << "2 pixels apart";
    EXPECT_GE(yZero->Y + 12, 320 - 2) << "and still beside its tick";
}

TEST(PlotAxes, ACornerLabelRisesOnlyAsFarAsItsNeighbourNeeds) {
    struct Case {
        const char* what;
        TIntRect y, x;
        int32_t rise;
    } cases[] = {
        {"boxes that meet", {40, 313, 45, 325}, {46, 324, 51, 336}, 3},
        {"the X label further right", {40, 313, 45, 325}, {60, 324, 70, 336}, 0},
        {"the Y label above already", {40, 300, 45, 312}, {46, 324, 51, 336}, 0},
        {"no X label", {40, 313, 45, 325}, {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plots::CornerLabelRise(c.y, c.x, 2), c.rise) << c.what;
}

TEST(PlotAxes, OutwardTicksPointAwayAndMoveTheLabelsOut) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Frame.MajorTickSize = -5;
    const auto drawn = Paint(plot);
    EXPECT_TRUE(HasLine(drawn, 130, 320, 130, 325));
    EXPECT_TRUE(HasLine(drawn, 130, 20, 130, 15));
    EXPECT_TRUE(HasLine(drawn, 50, 260, 45, 260));
    EXPECT_TRUE(HasLine(drawn, 450, 260, 455, 260));
    // The X label row moves down by half the tick, the Y label column left by all of it.
    EXPECT_TRUE(HasText(drawn, {"2", 126, 326, 10}));
    EXPECT_TRUE(HasText(drawn, {"20", 30, 253, 10}));
}

TEST(PlotAxes, GridLinesReplaceMajorTicksUnlessTheyPointOutwards) {
    for (int tick : {5, -5}) {
        plots::TRenderPlot plot = SimplePlot();
        plot.Frame.MajorTickSize = static_cast<int16_t>(tick);
        plot.Curves[0].Axis[1].GridLines = 1;
        plot.Curves[0].Axis[2].GridLines = 1;
        const auto drawn = Paint(plot);
        // Grid lines inside the area only, never over the border.
        for (int x : {130, 210, 290, 370}) EXPECT_TRUE(HasLine(drawn, x, 20, x, 319)) << x;
        EXPECT_FALSE(HasLine(drawn, 50, 20, 50, 319));
        EXPECT_FALSE(HasLine(drawn, 450, 20, 450, 319));
        for (int y : {260, 200, 140, 80}) EXPECT_TRUE(HasLine(drawn, 449, y, 51, y)) << y;
        EXPECT_EQ(HasLine(drawn, 130, 320, 130, 320 - tick), tick < 0) << tick;
        EXPECT_EQ(HasLine(drawn, 50, 260, 50 + tick, 260), tick < 0) << tick;
        // A Y grid takes the right border's ticks away.
        EXPECT_FALSE(HasLine(drawn, 450, 260, 450 - tick, 260)) << tick;
    }
}

TEST(PlotAxes, MinorTicksAndMinorGridLines) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].Axis[1].MinorTicks = 3;
    plot.Curves[0].Axis[2].MinorTicks = -1;
    const auto drawn = Paint(plot);
    // Three minor ticks between 50 and 130: 70, 90, 110 (length 3).
    for (int x : {70, 90, 110}) {
        EXPECT_TRUE(HasLine(drawn, x, 320, x, 317)) << x;
        EXPECT_TRUE(HasLine(drawn, x, 20, x, 23)) << x;
    }
    // One minor grid line halfway between the Y ticks 320 and 260.
    EXPECT_TRUE(HasLine(drawn, 449, 290, 51, 290));
}

TEST(PlotAxes, ACurveOnTheRightHasItsOwnAxisDrawnOnce) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve right = SimpleCurve();
    right.CurveNumber = 2;
    right.AxisSide = 2;
    right.Axis[2].AxisMax = 50;
    right.Axis[2].Intervals = 2;
    plots::TRenderCurve third = right;
    third.CurveNumber = 3;
    third.Axis[2].AxisMax = 8;
    third.Axis[2].Intervals = 4;
    plot.Curves.push_back(right);
    plot.Curves.push_back(third);
    const auto drawn = Paint(plot);
    for (int y : {320, 170, 20}) EXPECT_TRUE(HasLine(drawn, 450, y, 445, y)) << y;
    // The left axis's rows are no longer ticked on the right, nor the third curve's.
    EXPECT_FALSE(HasLine(drawn, 450, 260, 445, 260));
    EXPECT_FALSE(HasLine(drawn, 450, 245, 445, 245));
    // Right labels left-aligned at column 453.
    EXPECT_TRUE(HasText(drawn, {"25", 453, 163, 10}));
    EXPECT_TRUE(HasText(drawn, {"50", 453, 13, 10}));
    const auto texts = Texts(drawn);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "50"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "4"), 1);  // the X label only, not the third axis
}

TEST(PlotAxes, ExponentLabelsRaiseTheExponentOverTen) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderAxis& x = plot.Curves[0].Axis[1];
    x.AxisMin = 1;
    x.AxisMax = 1000;
    x.LogAxis = 1;
    x.LabelFormat = 0;
    x.LabelDigits = 0;
    plots::TRenderAxis& y = plot.Curves[0].Axis[2];
    y.AxisMin = 2.5E12L;
    y.AxisMax = 3E12L;
    y.LabelFormat = 0;
    y.LabelDigits = 2;
    const auto drawn = Paint(plot);
    const std::vector<TextAt> texts = TextsAt(drawn);
    // 1E+03 at column 450: "10" (10 px wide) and "3" (4 px wide at size 8), 14 wide
    // in all, starting at 443; the exponent's foot stands 3/8 of 12 less the scale
    // higher than the label row 336: 333, its top 10 above.
    EXPECT_TRUE(HasText(drawn, {"10", 443, 324, 10}));
    EXPECT_TRUE(HasText(drawn, {"3", 453, 323, 8}));
    // 2.50E+12 at the bottom left: "2.50", a small "x", "10" and "12".
    std::vector<std::string> sequence;
    for (const TextAt& t : texts) sequence.push_back(t.Text);
    const std::vector<std::string> label{"2.50", "x", "10", "12"};
    EXPECT_NE(std::search(sequence.begin(), sequence.end(), label.begin(), label.end()), sequence.end());
    // No plain "1E+03" text anywhere.
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "1E+03"), 0);
}

TEST(PlotAxes, NegativeExponentLabelShowsAMinusSignTenAndTheExponent) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderAxis& y = plot.Curves[0].Axis[2];
    y.AxisMin = -1E-5L;
    y.AxisMax = 0;
    y.LabelFormat = 0;
    const auto texts = Texts(Paint(plot));
    const std::vector<std::string> label{"-", "10", "-5"};
    EXPECT_NE(std::search(texts.begin(), texts.end(), label.begin(), label.end()), texts.end());
}

TEST(PlotAxes, CrowdedXLabelsAreSkippedExceptInAVectorCopy) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].Axis[1].Intervals = 20;
    plot.Curves[0].Axis[1].LabelDigits = 3;  // "0.500" is 25 px wide, ticks 20 px apart
    auto count = [](const std::vector<RecordedDrawing>& drawn) {
        int n = 0;
        for (const std::string& t : Texts(drawn)) n += t.find('.') != std::string::npos && t.size() >= 5;
        return n;
    };
    EXPECT_EQ(count(Paint(plot)), 11);
    plots::TRenderOutput copy;
    copy.MetafileMode = true;
    EXPECT_EQ(count(Paint(plot, copy)), 21);

    // Exponent labels 38 px wide ("0.00", "x", "10", "0"), 20 px apart: one drawn in
    // three, since a label must start half its width right of where the last exponent
    // began; a vector copy skips them alike.
    plot.Curves[0].Axis[1].LabelFormat = 0;
    plot.Curves[0].Axis[1].LabelDigits = 2;
    auto tens = [](const std::vector<RecordedDrawing>& drawn) {
        const auto texts = Texts(drawn);
        return std::count(texts.begin(), texts.end(), "10");
    };
    EXPECT_EQ(tens(Paint(plot)), 7);
    EXPECT_EQ(tens(Paint(plot, copy)), 7);
}

TEST(PlotAxes, HiddenScaleDrawsTicksButNoLabels) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].Axis[1].LabelFormat = 2;
    plot.Curves[0].Axis[2].LabelFormat = 2;
    const auto drawn = Paint(plot);
    EXPECT_TRUE(Texts(drawn).empty());
    EXPECT_TRUE(HasLine(drawn, 130, 320, 130, 315));
}

TEST(PlotAxes, ZeroLinesCrossThePlotWhereZeroLies) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.Axis[1].AxisMin = -5;
    c.Axis[1].AxisMax = 5;
    c.Axis[2].AxisMin = -50;
    c.Axis[2].AxisMax = 50;
    c.Axis[1].ZeroLine = 1;
    c.Axis[2].ZeroLine = 1;
    const auto drawn = Paint(plot);
    EXPECT_TRUE(HasLine(drawn, 250, 320, 250, 20));
    EXPECT_TRUE(HasLine(drawn, 50, 170, 450, 170));
    // Zero outside the scale: no line.
    c.Axis[1].AxisMin = 1;
    const auto outside = Paint(plot);
    EXPECT_FALSE(std::any_of(outside.begin(), outside.end(), [](const RecordedDrawing& d) {
        return d.What == Kind::Line && d.X1 == d.X2 && d.Y1 == 320 && d.Y2 == 20;
    }));
}

TEST(PlotAxes, AWindowWithoutCurvesPaintsNothingNotEvenItsTexts) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves.clear();
    plots::TRenderText text;
    text.Text = "Title";
    text.Extent = {100, 100, 999, 999};
    plot.Texts.push_back(text);
    EXPECT_TRUE(Paint(plot).empty());
    EXPECT_EQ(plot.Texts[0].Extent.Right, 999);
}

}  // namespace
}  // namespace qel::test
