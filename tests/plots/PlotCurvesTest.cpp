// What a curve draws on the recording surface: dotted and dashed lines that run on
// across segments, the smoothed line, segment pairs, error bars, symbols, bars and
// the monochrome rules.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "plots/PlotTestSurface.h"
#include "plots/render/ContourBands.h"
#include "plots/render/PlotSpline.h"

namespace qel::test {
namespace {

using platform::SurfacePoint;
using Interval = std::pair<int, int>;

// One data unit is one pixel: X 0..400 over (0, 0, 400, 300), Y 0..300.
plots::TRenderPlot PixelPlot() {
    // Values rise upwards while rows count downwards, so a value y lies on row 300 - y. The tests
    // that need no conversion use y = 150, which is row 150 either way.
    plots::TRenderPlot plot;
    plot.Frame.PlotArea = {0, 0, 400, 300};
    plots::TRenderCurve c;
    c.Axis[1].AxisMin = 0;
    c.Axis[1].AxisMax = 400;
    c.Axis[2].AxisMin = 0;
    c.Axis[2].AxisMax = 300;
    plot.Curves.push_back(c);
    return plot;
}

// The x ranges covered by the lines drawn along row y, joined where they touch.
std::vector<Interval> CoveredAlongRow(const std::vector<RecordedDrawing>& drawn, int y, int maxX) {
    // Pieces are taken whichever way they were drawn: the smaller end goes first. Lines with an
    // end beyond maxX are left out, so whatever the frame draws further right cannot join the
    // result.
    std::vector<Interval> pieces;
    for (const RecordedDrawing& d : drawn)
        if (d.What == Kind::Line && d.Y1 == y && d.Y2 == y && d.X1 <= maxX && d.X2 <= maxX)
            pieces.push_back({std::min(d.X1, d.X2), std::max(d.X1, d.X2)});
    std::sort(pieces.begin(), pieces.end());
    std::vector<Interval> joined;
    for (const Interval& p : pieces) {
        // Pieces are sorted by their start, so comparing with the last joined range is enough.
        // Sharing an end counts as touching: {0, 2} and {2, 4} give {0, 4}, while {0, 12} and {16,
        // 28} stay apart. The max keeps a longer range when a shorter piece lies inside it.
        if (!joined.empty() && p.first <= joined.back().second) joined.back().second = std::max(joined.back().second, p.second);
        else joined.push_back(p);
    }
    return joined;
}

// The points stand 2 pixels apart, so one dash spans several segments and a pattern that began
// anew at each point would never reach its gap. Styles 4 and 6 give 12 on and 4 off, style 2 gives
// 5 on and 3 off. A scale of 2 doubles both parts: style 4 becomes 24 on and 8 off, hence {0, 24}
// and {32, 56}.
TEST(PlotCurves, DotsAndDashesRunOnAcrossShortSegmentsAndScaleWithTheOutput) {
    struct Case {
        int16_t Style;
        double Scale;
        std::vector<Interval> Covered;
    } cases[] = {
        {4, 1, {{0, 12}, {16, 28}, {32, 44}, {48, 60}}},
        {6, 1, {{0, 12}, {16, 28}, {32, 44}, {48, 60}}},
        {2, 1, {{0, 5}, {8, 13}, {16, 21}, {24, 29}, {32, 37}, {40, 45}, {48, 53}, {56, 61}}},
        {2, 2, {{0, 10}, {16, 26}, {32, 42}, {48, 58}}},
        {4, 2, {{0, 24}, {32, 56}}},
    };
    for (const Case& c : cases) {
        plots::TRenderPlot plot = PixelPlot();
        plots::TRenderCurve& curve = plot.Curves[0];
        // The line ends at 64, a whole number of periods at either scale (8, 16 or 32 pixels), so
        // the last range is a full dash followed by its gap.
        for (int x = 0; x <= 64; x += 2) {
            curve.XData.push_back(x);
            curve.YData.push_back(150);
        }
        curve.LineStyle = c.Style;
        plots::TRenderOutput out;
        out.PrintScale = c.Scale;
        const auto drawn = Paint(plot, out);
        EXPECT_EQ(CoveredAlongRow(drawn, 150, 64), c.Covered) << "style " << c.Style << " scale " << c.Scale;
        // The renderer cuts the pattern into solid pieces itself. A styled pen on top of that
        // would break up the pieces and depend on the output device for its lengths.
        for (const RecordedDrawing& d : drawn) {
            if (d.What == Kind::Line && d.Y1 == 150 && d.Y2 == 150) {
                EXPECT_EQ(d.Pen, platform::PenStyle::Solid);
            }
        }
    }
}

// One X unit is 40 pixels from column 50 and one Y unit 3 pixels up from row 320, so (2.5, 50)
// falls on 50 + 100 = 150 and 320 - 150 = 170. The frame draws polylines too, which is why the
// test looks for one match among them.
TEST(PlotCurves, SolidLinesAreOnePolylineThroughThePixelsOfThePoints) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].XData = {0, 2.5L, 10};
    plot.Curves[0].YData = {0, 50, 100};
    const auto lines = OfKind(Paint(plot), Kind::Polyline);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const RecordedDrawing& d) {
        return d.Points == std::vector<SurfacePoint>{{50, 320}, {150, 170}, {450, 20}};
    }));
}

// X = 15 lies outside the scale of 0 to 10 and maps to column 50 + 40 * 15 = 650, well past the
// right border at 450. The two outputs treat that point differently: the screen keeps it and
// relies on the clip, the copy has no clip and must leave it out.
TEST(PlotCurves, OnScreenLinesAreClippedWhileVectorCopiesDropSegmentsThatLeaveThePlot) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].XData = {5, 15, 5, 6};
    plot.Curves[0].YData = {50, 50, 60, 70};
    const auto screen = Paint(plot);
    const auto clip = std::find_if(screen.begin(), screen.end(), [](const RecordedDrawing& d) { return d.What == Kind::Clip; });
    ASSERT_NE(clip, screen.end());
    EXPECT_EQ(std::vector<int>({clip->X1, clip->Y1, clip->X2, clip->Y2}), std::vector<int>({50, 20, 450, 320}));
    const std::vector<SurfacePoint> all{{250, 170}, {650, 170}, {250, 140}, {290, 110}};
    auto lines = OfKind(screen, Kind::Polyline);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecordedDrawing& d) { return d.Points == all; }));

    plots::TRenderOutput copy;
    copy.MetafileMode = true;
    const auto vector = Paint(plot, copy);
    EXPECT_TRUE(OfKind(vector, Kind::Clip).empty());
    lines = OfKind(vector, Kind::Polyline);
    // Out to (15, 50) and back from it are both dropped; the last segment stays.
    const std::vector<SurfacePoint> kept{{250, 140}, {290, 110}};
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecordedDrawing& d) { return d.Points == kept; }));
    // Finding the kept segment is not enough, since another polyline could still run out to column
    // 650; no polyline of the copy may contain that point.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const RecordedDrawing& d) {
        return std::find(d.Points.begin(), d.Points.end(), SurfacePoint{650, 170}) != d.Points.end();
    }));
}

// 200 points from 0 to 99.5 must shrink to about 50 knots. The first and last points have to
// survive, or the smoothed line would stop short of the data.
TEST(PlotCurves, LongSmoothedCurvesTakeOneKnotPerXBin) {
    std::vector<Extended> x, y;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i * 0.5L);
        y.push_back(std::sin(i * 0.1L));
    }
    const plots::SplineKnots many = plots::SelectSplineKnots(x, y, 0, 100);
    EXPECT_LE(many.X.size(), 51u);
    EXPECT_GE(many.X.size(), 40u);
    EXPECT_EQ(many.X.front(), 0);
    EXPECT_EQ(many.X.back(), 99.5L);
    // Sorted and without equal neighbours together mean strictly rising. A spline divides by the
    // distance between neighbouring knots, so two knots at the same X would divide by zero.
    EXPECT_TRUE(std::is_sorted(many.X.begin(), many.X.end()));
    EXPECT_EQ(std::adjacent_find(many.X.begin(), many.X.end()), many.X.end());

    // Up to 50 points every point is a knot, in data order.
    std::vector<Extended> x40, y40;
    // 17 and 40 share no factor, so i * 17 modulo 40 visits each X from 0 to 39 once in scrambled
    // order: 0, 17, 34, 11 and so on. Any sorting of such a short curve would show up in the
    // comparison.
    for (int i = 0; i < 40; ++i) {
        x40.push_back((i * 17) % 40);
        y40.push_back(i);
    }
    const plots::SplineKnots all = plots::SelectSplineKnots(x40, y40, 0, 40);
    EXPECT_EQ(all.X, x40);
    EXPECT_EQ(all.Y, y40);
}

// The curve is x^3 - 2x. Its second derivative is 6x, which is 30 at the last knot, so a natural
// spline, which forces it to zero at the ends, would fail here. The end conditions must let a true
// cubic through.
TEST(PlotCurves, TheSplineReproducesACubicInEitherKnotOrder) {
    plots::SplineKnots knots;
    for (int i = 0; i <= 5; ++i) {
        knots.X.push_back(i);
        knots.Y.push_back(Extended(i) * i * i - 2 * i);
    }
    plots::SplineKnots reversed = knots;
    std::reverse(reversed.X.begin(), reversed.X.end());
    std::reverse(reversed.Y.begin(), reversed.Y.end());
    const plots::CubicSpline s(knots), r(reversed);
    // 0.5 and 4.75 lie in the first and last intervals, where wrong end conditions show most; 0
    // and 5 are knots at the very ends. At 2.5 the expected value is 15.625 - 5 = 10.625.
    for (Extended u : {0.0L, 0.5L, 2.5L, 4.75L, 5.0L}) {
        const Extended expected = u * u * u - 2 * u;
        EXPECT_NEAR(static_cast<double>(s(u)), static_cast<double>(expected), 1E-12) << static_cast<double>(u);
        EXPECT_NEAR(static_cast<double>(r(u)), static_cast<double>(expected), 1E-12) << static_cast<double>(u);
    }
    // Two knots: a straight line; one knot: that value everywhere.
    EXPECT_NEAR(static_cast<double>(plots::CubicSpline({{0, 4}, {1, 9}})(1)), 3, 1E-15);
    // The braces list the X values before the Y values, so this is the single knot (3, 7). With no
    // interval to work from, even a position as far away as 100 must give 7.
    EXPECT_EQ(plots::CubicSpline({{3}, {7}})(100), 7);
}

// The dotted line takes points 0, 2, 4 up to 48 of the solid one. Point 49, the end at (450, 20),
// is therefore not among them.
TEST(PlotCurves, ADottedSplineKeepsEverySecondOfItsFiftyPoints) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.XData = {0, 2, 4, 6, 8, 10};
    c.YData = {0, 30, 45, 60, 80, 100};
    c.Spline = 1;
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, {});
    // SplinePoints is called directly, without painting, so that the pixel positions can be
    // compared before a line style cuts them into pieces.
    const std::vector<SurfacePoint> solid = renderer.SplinePoints(c, plot.Frame.PlotArea);
    ASSERT_EQ(solid.size(), 50u);
    EXPECT_EQ(solid.front(), (SurfacePoint{50, 320}));
    EXPECT_EQ(solid.back(), (SurfacePoint{450, 20}));
    c.LineStyle = 2;
    const std::vector<SurfacePoint> dotted = renderer.SplinePoints(c, plot.Frame.PlotArea);
    ASSERT_EQ(dotted.size(), 25u);
    for (std::size_t i = 0; i < dotted.size(); ++i) EXPECT_EQ(dotted[i], solid[2 * i]) << i;
}

TEST(PlotCurves, ASplineOnLogarithmicAxesLivesInTheirLogarithms) {
    // y = 3 log10 x is a straight line on a log X axis: the smoothed line must be too.
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.Axis[1].AxisMin = 1;
    c.Axis[1].AxisMax = 1000;
    c.Axis[1].LogAxis = 1;
    c.Axis[2].AxisMax = 9;
    c.XData.clear();
    c.YData.clear();
    // X runs from 1 to 1000 in equal steps of its logarithm while Y runs from 0 to 9. These are 61
    // points, more than the 50 up to which each point is a knot, so the choice of knots has to
    // work in logarithms as well.
    for (int i = 0; i <= 60; ++i) {
        c.XData.push_back(std::pow(10.0L, i / 20.0L));
        c.YData.push_back(3 * i / 20.0L);
    }
    c.Spline = 1;
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, {});
    const std::vector<SurfacePoint> points = renderer.SplinePoints(c, plot.Frame.PlotArea);
    ASSERT_EQ(points.size(), 50u);
    // Three decades take 400 columns and nine Y units take 300 rows, which makes the slope 300 /
    // 400 = 0.75. Rounding X and Y to whole pixels can cost up to 0.5 * 0.75 + 0.5 = 0.875 rows,
    // so a tolerance of 1 is just wide enough.
    for (const SurfacePoint& p : points) EXPECT_NEAR(p.Y, 320 - 0.75 * (p.X - 50), 1.0) << p.X;
    EXPECT_EQ(points.back(), (SurfacePoint{450, 20}));
}

// Points are joined as first with second and third with fourth. The fifth, (4, 40) at pixel (210,
// 200), has no partner and must not start or end a line.
TEST(PlotCurves, SegmentPairsJoinOnlyTheirOwnTwoPoints) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.Kind = 4;
    c.XData = {0, 1, 2, 3, 4};
    c.YData = {0, 10, 20, 30, 40};
    const auto drawn = Paint(plot);
    EXPECT_TRUE(HasLine(drawn, 50, 320, 90, 290));
    EXPECT_TRUE(HasLine(drawn, 130, 260, 170, 230));
    EXPECT_FALSE(HasLine(drawn, 90, 290, 130, 260));
    // The axis ticks at column 210 and at row 200 do not match, because they never have both
    // coordinates; only a line ending at the unpaired point would.
    EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), [](const RecordedDrawing& d) {
        return d.What == Kind::Line && (d.X1 == 210 || d.X2 == 210) && (d.Y1 == 200 || d.Y2 == 200);
    }));
}

// Index 1 of the error lists is X and index 2 is Y. The point sits at (250, 170). A Y error of 10
// is 30 rows, giving 140 to 200, and an X error of 1 is 40 columns, giving 210 to 290. At scale 2
// the X caps reach 4 pixels to either side and the Y caps still 2.
TEST(PlotCurves, ErrorBarCapsOfYStayTwoPixelsWhileThoseOfXScale) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.XData = {5};
    c.YData = {50};
    c.ErrorBars = {0, 1, 1};
    c.ErrorData[1] = {1};
    c.ErrorData[2] = {10};
    plots::TRenderOutput print;
    print.PrintScale = 2;
    print.Printing = true;
    const auto drawn = Paint(plot, print);
    EXPECT_TRUE(HasLine(drawn, 250, 140, 250, 200));
    EXPECT_TRUE(HasLine(drawn, 248, 140, 252, 140));
    EXPECT_TRUE(HasLine(drawn, 248, 200, 252, 200));
    EXPECT_TRUE(HasLine(drawn, 290, 170, 210, 170));
    EXPECT_TRUE(HasLine(drawn, 290, 166, 290, 174));
    EXPECT_TRUE(HasLine(drawn, 210, 166, 210, 174));
    // Only Parametric-table curves with their uncertainties have bars.
    c.TableKind = 2;
    EXPECT_FALSE(HasLine(Paint(plot, print), 250, 140, 250, 200));
    c.TableKind = 1;
    // The switch ErrorBars[2] is still on here. It is not enough by itself: without a value for
    // the point no bar may be drawn.
    c.ErrorData[2].clear();
    EXPECT_FALSE(HasLine(Paint(plot, print), 250, 140, 250, 200));
}

// A fresh surface for each call means the result holds the drawings of one symbol and nothing of a
// frame, so two codes can be compared drawing by drawing. The centre is (100, 100) and the size 8.
std::vector<RecordedDrawing> Symbol(int code, int color = 2, const plots::TRenderOutput& out = {}) {
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, out);
    renderer.DrawSymbol(100, 100, code, color, 8, 0, {80, 90, 120, 130});
    return surface.Drawings;
}

// Order matters, since a later drawing covers an earlier one. Fill colours are not part of the
// comparison; the tests read BrushColor themselves.
bool SameDrawings(const std::vector<RecordedDrawing>& a, const std::vector<RecordedDrawing>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].What != b[i].What || a[i].X1 != b[i].X1 || a[i].Y1 != b[i].Y1 || a[i].X2 != b[i].X2 ||
            a[i].Y2 != b[i].Y2 || a[i].Points != b[i].Points || a[i].Brush != b[i].Brush || a[i].Color != b[i].Color)
            return false;
    }
    return true;
}

// The wrap keeps 21 as a code of its own: 22 becomes 1, but 42 becomes 21 and not 0, which would
// draw nothing. Zero and negative codes are not wrapped and stay empty.
TEST(PlotCurves, SymbolsByCodeWithHigherCodesWrappingBy21) {
    const auto circle = Symbol(1);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].What, Kind::Ellipse);
    // The circle is 8 pixels wide like the square, but its box runs from row 97 to 105, one row
    // lower than the square's 96 to 104.
    EXPECT_EQ(std::vector<int>({circle[0].X1, circle[0].Y1, circle[0].X2, circle[0].Y2}), std::vector<int>({96, 97, 104, 105}));
    EXPECT_EQ(circle[0].BrushColor, RGBWhite);
    const auto square = Symbol(2);
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0].Points, (std::vector<SurfacePoint>{{96, 96}, {104, 96}, {104, 104}, {96, 104}, {96, 96}}));
    // A disc with rim: white and one pixel larger first, then filled in the colour.
    const auto disc = Symbol(8);
    ASSERT_EQ(disc.size(), 2u);
    EXPECT_EQ(disc[0].X1, 95);
    EXPECT_EQ(disc[0].BrushColor, RGBWhite);
    EXPECT_EQ(disc[1].X1, 96);
    EXPECT_EQ(disc[1].BrushColor, ColorIndexToRGB(2));
    const auto cross = Symbol(15);
    EXPECT_EQ(OfKind(cross, Kind::Line).size(), 2u);
    EXPECT_TRUE(SameDrawings(Symbol(22), Symbol(1)));
    EXPECT_TRUE(SameDrawings(Symbol(42), Symbol(21)));
    // The comparison above would also pass if both codes drew the same wrong thing, so the hollow
    // brush is checked on its own.
    EXPECT_EQ(Symbol(42)[0].Brush, platform::BrushStyle::Hollow);
    EXPECT_TRUE(Symbol(0).empty());
    EXPECT_TRUE(Symbol(-7).empty());
    // A colour out of the palette draws black.
    EXPECT_EQ(Symbol(9, 99).back().BrushColor, RGBBlack);
}

// 7.5 percent of the 400 pixel width is 30, or 15 to either side of the point. Y = 50 puts the top
// at row 170 and the bottom stays on the border at 320. The last bar, around column 450, is
// recorded at its full width from 435 to 465; cutting it is left to the clip.
TEST(PlotCurves, BarsOfATenPointPlotAre7Point5PercentWideAndStandOnTheBottom) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.XData.clear();
    c.YData.clear();
    for (int i = 1; i <= 10; ++i) {
        c.XData.push_back(i);
        c.YData.push_back(50);
    }
    c.LineStyle = 0;
    c.Symbol = 16;
    const auto bars = OfKind(Paint(plot), Kind::Rectangle);
    ASSERT_EQ(bars.size(), 10u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int x = 50 + 40 * static_cast<int>(i + 1);
        EXPECT_EQ(std::vector<int>({bars[i].X1, bars[i].Y1, bars[i].X2, bars[i].Y2}), std::vector<int>({x - 15, 170, x + 15, 320}));
        EXPECT_EQ(bars[i].Brush, platform::BrushStyle::Solid);
    }
}

// The bar covers rows 170 to 320 and the error bar rows 140 to 200, so a bar painted later would
// hide the lower half. Positions in the recorded list are the order of painting.
TEST(PlotCurves, ABarsErrorBarIsDrawnOverTheBar) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.XData = {5};
    c.YData = {50};
    c.LineStyle = 0;
    c.Symbol = 16;
    c.ErrorBars = {0, 0, 1};
    c.ErrorData[2] = {10};
    const auto drawn = Paint(plot);
    const auto bar = std::find_if(drawn.begin(), drawn.end(), [](const RecordedDrawing& d) { return d.What == Kind::Rectangle; });
    const auto error = std::find_if(drawn.begin(), drawn.end(), [](const RecordedDrawing& d) {
        return d.What == Kind::Line && d.X1 == 250 && d.Y1 == 140 && d.X2 == 250 && d.Y2 == 200;
    });
    ASSERT_NE(bar, drawn.end());
    ASSERT_NE(error, drawn.end());
    EXPECT_GT(error - drawn.begin(), bar - drawn.begin()) << "the bar would hide it";
}

// A point on the frame (the plot's corner, the end of a scale) shows its whole symbol,
// over the frame: the clip in force holds every symbol drawn. Bars stay inside the plot.
TEST(PlotCurves, APointOnTheFrameShowsItsWholeSymbol) {
    for (const int16_t symbol : {1, 8, 16}) {
        plots::TRenderPlot plot = SimplePlot();  // points (50, 320) and (450, 20): two corners
        plot.Curves[0].Symbol = symbol;
        plot.Curves[0].SymbolSize = 10;
        plot.Curves[0].LineStyle = 0;
        // The loop replays the recording and keeps the clip that is in force at each drawing. A
        // rectangle far larger than the plot stands for no clip at all.
        TIntRect clip{-100000, -100000, 100000, 100000};
        int32_t drawn = 0;
        for (const RecordedDrawing& d : Paint(plot)) {
            if (d.What == Kind::Clip) clip = {d.X1, d.Y1, d.X2, d.Y2};
            if (d.What == Kind::Unclip) clip = {-100000, -100000, 100000, 100000};
            if (d.What != Kind::Ellipse && d.What != Kind::Rectangle) continue;
            ++drawn;
            const int32_t left = std::min(d.X1, d.X2), right = std::max(d.X1, d.X2);
            const int32_t top = std::min(d.Y1, d.Y2), bottom = std::max(d.Y1, d.Y2);
            if (symbol == 16) {
                EXPECT_EQ(clip, (TIntRect{50, 20, 450, 320})) << "a bar";
            } else {
                // The clip must reach one pixel beyond the right and bottom edges of the symbol,
                // because a clip rectangle does not include its own right column and bottom row.
                EXPECT_LE(clip.Left, left) << symbol;
                EXPECT_LE(clip.Top, top) << symbol;
                EXPECT_GE(clip.Right, right + 1) << symbol;
                EXPECT_GE(clip.Bottom, bottom + 1) << symbol;
            }
        }
        // Without this count the test would pass if the corner points drew nothing.
        EXPECT_GE(drawn, 2) << symbol;
    }
}

// A step of 0 or -3 must neither stop the loop over the points nor run it backwards. With a step
// of 2, five points give marks at the first, third and fifth, so three polygons.
TEST(PlotCurves, SymbolStepsBelowOneMarkEveryPoint) {
    for (int16_t step : {1, 0, -3}) {
        plots::TRenderPlot plot = SimplePlot();
        plots::TRenderCurve& c = plot.Curves[0];
        c.XData = {1, 2, 3, 4};
        c.YData = {10, 20, 30, 40};
        c.Symbol = 2;
        c.SymbolStep = step;
        EXPECT_EQ(OfKind(Paint(plot), Kind::Polygon).size(), 4u) << step;
    }
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].XData = {1, 2, 3, 4, 5};
    plot.Curves[0].YData = {10, 20, 30, 40, 50};
    plot.Curves[0].Symbol = 2;
    plot.Curves[0].SymbolStep = 2;
    EXPECT_EQ(OfKind(Paint(plot), Kind::Polygon).size(), 3u);
}

// Printing and copying differ: a monochrome print keeps the colour inside filled symbols, a
// monochrome copy makes them black as well.
TEST(PlotCurves, MonochromeOutputDrawsLinesBlackButFillsFilledSymbolsInColour) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.Color = 2;
    c.Symbol = 8;
    plots::TRenderOutput print;
    print.Printing = true;
    // The frame's border also starts at (50, 320) but has three points; asking for exactly two
    // singles out the curve.
    auto curveLine = [](const std::vector<RecordedDrawing>& drawn) {
        for (const RecordedDrawing& d : OfKind(drawn, Kind::Polyline))
            if (d.Points.size() == 2 && d.Points[0] == SurfacePoint{50, 320}) return d;
        return RecordedDrawing{};
    };
    const auto printed = Paint(plot, print);
    EXPECT_EQ(curveLine(printed).Color, RGBBlack);
    // Symbol 8 paints a white disc first and the coloured one over it, so the last ellipse is the
    // one that carries the fill colour.
    EXPECT_EQ(OfKind(printed, Kind::Ellipse).back().BrushColor, ColorIndexToRGB(2));
    print.PrintInColor = true;
    EXPECT_EQ(curveLine(Paint(plot, print)).Color, ColorIndexToRGB(2));
    plots::TRenderOutput copy;
    copy.PlotCopying = true;
    copy.CopyPlotsInColor = false;
    const auto copied = Paint(plot, copy);
    EXPECT_EQ(curveLine(copied).Color, RGBBlack);
    EXPECT_EQ(OfKind(copied, Kind::Ellipse).back().BrushColor, RGBBlack);
}

// A band grid of z = x over the pixel plot: 2 cells a side, levels 0 to 10 by 2.
plots::TRenderPlot BandPlot(bool key) {
    plots::TRenderPlot plot = PixelPlot();
    plots::TRenderCurve& c = plot.Curves[0];
    c.Kind = 5;
    // The two lists are not points here. Each begins with the number of cells and the range of its
    // axis. In X the nine grid values follow, three equal ones for each column: 0, 5 and 10. In Y
    // the levels follow as lowest, highest and step, and zeros fill the list to the same length.
    c.XData = {2, 0, 400, 0, 0, 0, 5, 5, 5, 10, 10, 10};
    c.YData = {2, 0, 300, 0, 10, 2, 0, 0, 0, 0, 0, 0};
    plot.Frame.ShowBandKey = key ? 1 : 0;
    // The third size differs from the others so that the key's labels reveal which axis font they
    // use.
    plot.Frame.AxisTextSize = {10, 10, 12, 10};
    return plot;
}

TEST(PlotCurves, TheBandKeyStacksItsBoxesBesideThePlotOutsideTheClip) {
    plots::TRenderPlot plot = BandPlot(true);
    const auto drawn = Paint(plot);
    // The key comes after the bands' clip is lifted, so it may lie outside the plot.
    std::size_t unclip = 0;
    while (unclip < drawn.size() && drawn[unclip].What != Kind::Polygon) ++unclip;
    while (unclip < drawn.size() && drawn[unclip].What != Kind::Unclip) ++unclip;
    std::vector<RecordedDrawing> boxes, labels;
    // The search above passes the first band polygon and then the Unclip after it. If either were
    // missing it would run to the end, this loop would find nothing and the count of boxes would
    // fail.
    for (std::size_t k = unclip; k < drawn.size(); ++k) {
        if (drawn[k].What == Kind::Polygon) boxes.push_back(drawn[k]);
        if (drawn[k].What == Kind::Text && drawn[k].X1 >= 400) labels.push_back(drawn[k]);
    }
    // Levels 0 to 10 by 2 make five bands, and one more on each side takes the values below 0 and
    // above 10. Seven boxes have six boundaries between them, hence six labels.
    ASSERT_EQ(boxes.size(), 7u) << "band 0 .. N + 1 with N = 5";
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(boxes[m].Points, (std::vector<SurfacePoint>{{420, 20 * m}, {440, 20 * m}, {440, 20 * m + 20},
                                                             {420, 20 * m + 20}}))
            << m;
        EXPECT_EQ(boxes[m].BrushColor, plots::BandColour(m, 5, false)) << m;
        EXPECT_EQ(boxes[m].Color, boxes[m].BrushColor) << "outlined in its own colour";
    }
    EXPECT_EQ(boxes[0].BrushColor, 0x000080u) << "navy at the top";
    EXPECT_EQ(boxes[6].BrushColor, 0xFF0001u) << "red at the bottom";
    ASSERT_EQ(labels.size(), 6u);
    const std::vector<std::string> expected{"10", "8", "6", "4", "2", "0"};
    // Labels are drawn from the bottom up: "10" at row 120, "8" at row 100 and finally "0" at row
    // 20. Values therefore grow downwards in the key.
    for (std::size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k].Text, expected[k]);
        EXPECT_EQ(labels[k].X1, 450);
        // Centred on the boundary between box m - 1 and m, m = 6 down to 1, in the
        // left Y axis's label font.
        const int boundary = 20 * (6 - static_cast<int>(k));
        EXPECT_EQ(labels[k].Y1, boundary - platform::RecordingSurface::LineHeightOf(12) / 2) << labels[k].Text;
        EXPECT_EQ(labels[k].Size, 12);
    }
}

TEST(PlotCurves, TheBandKeyFollowsItsSwitchAndTurnsGreyOnMonochromePaper) {
    plots::TRenderPlot off = BandPlot(false);
    for (const RecordedDrawing& d : Paint(off))
        for (const SurfacePoint& p : d.Points) EXPECT_LE(p.X, 400) << "no key drawn";
    plots::TRenderPlot on = BandPlot(true);
    plots::TRenderOutput paper;
    paper.Printing = true;
    paper.PrintInColor = false;
    std::vector<uint32_t> keyColours;
    // Key boxes start at column 420, beyond the plot's right edge at 400, which separates them
    // from the bands inside the plot.
    for (const RecordedDrawing& d : Paint(on, paper))
        if (d.What == Kind::Polygon && d.Points.front().X >= 400) keyColours.push_back(d.BrushColor);
    ASSERT_EQ(keyColours.size(), 7u);
    EXPECT_EQ(keyColours.front(), 0x000000u);
    EXPECT_EQ(keyColours.back(), 0xFFFFFFu);
    // Compares the highest and the lowest colour byte, which are equal in a grey.
    for (uint32_t c : keyColours) EXPECT_EQ(c >> 16, c & 0xFF) << "grey";
}

// The key lies right of the plot, so an extent that ended at the plot's edge of 400 would cut it
// off a copy. Labels start at column 450 and need some width beyond that. The extent is read after
// DisplayPlot has drawn.
TEST(PlotCurves, TheBandKeyBelongsToTheDrawnExtentOfCopies) {
    plots::TRenderPlot plot = BandPlot(true);
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, {});
    renderer.DisplayPlot(plot);
    EXPECT_GE(renderer.DrawnExtent().Right, 450 + 30);
    EXPECT_GE(renderer.DrawnExtent().Bottom, 7 * 20);
}

// Nothing is compared with an expected picture. The test demands that painting returns and that
// what reaches the surface stays within bounds, whatever a stored plot contains.
TEST(PlotCurves, StoredCurvesWithNonsenseStillPaintSoundly) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    plots::TRenderPlot plot = SimplePlot();
    plot.Frame.AxisTextSize = {0, -5, 2000, 0};
    plot.Frame.MajorTickSize = -30000;
    plots::TRenderCurve bad = SimpleCurve();
    // Each value has its own danger: NaN and infinity have no pixel, 1E300 is finite but fits no
    // integer, and the three equal X values would leave a spline with intervals of zero width.
    // 1E4000 in the Y values is beyond the range of a double and turns infinite when converted to
    // one.
    bad.XData = {nan, inf, -inf, 1E300L, 3, 3, 3, 1E-300L};
    bad.YData = {1, nan, 5, -inf, 7, 8, 9, 1E4000L};
    bad.Axis[1].Intervals = 0;
    bad.Axis[2].LogAxis = 1;
    // A logarithmic axis that starts at -5 has no logarithm for its lower end, so the scale itself
    // is unusable as well as the data.
    bad.Axis[2].AxisMin = -5;
    bad.Axis[2].MinorTicks = -32000;
    bad.Axis[1].MinorTicks = 32000;
    bad.Spline = 1;
    bad.LineStyle = 99;
    bad.Symbol = 500;
    bad.SymbolSize = -20;
    bad.SymbolStep = 0;
    bad.Color = 4000;
    bad.ErrorBars = {0, 1, 1};
    bad.ErrorData[1] = {nan};  // shorter than the curve: not drawn
    plot.Curves.push_back(bad);
    // The same bad data again without smoothing, so that the dotted line has to step through the
    // raw points, this time on the right axis and with a negative colour index.
    plots::TRenderCurve dotted = bad;
    dotted.CurveNumber = 2;
    dotted.AxisSide = 2;
    dotted.LineStyle = 5;
    dotted.Spline = 0;
    dotted.Color = -3;
    plot.Curves.push_back(dotted);
    plots::TRenderText long_text;
    // Far longer than the 80 characters allowed below, and it ends in a backslash with nothing
    // after it, so reading the character behind a backslash must stop at the end of the text.
    long_text.Text = std::string(200, 'w') + "_\\u\\d\\";
    long_text.Extent = {100, 100, 999, 999};
    long_text.Orientation = 7;
    long_text.Size = -4;
    long_text.LegendCurve = 2;
    plot.Texts.push_back(long_text);
    plots::TRenderOutput out;
    // Comparisons with NaN are false, so a plain test for too small or too large lets it through;
    // it needs a check that expects this.
    out.PrintScale = std::numeric_limits<double>::quiet_NaN();
    const auto drawn = Paint(plot, out);
    for (const RecordedDrawing& d : drawn) {
        for (int v : {d.X1, d.Y1, d.X2, d.Y2}) EXPECT_LE(std::abs(v), 70000);
        // Points of lines and polygons have the tighter limit, which keeps them inside the 16-bit
        // range that ends at 32767.
        for (const SurfacePoint& p : d.Points) EXPECT_LE(std::max(std::abs(p.X), std::abs(p.Y)), 32600);
        if (d.What == Kind::Text) {
            EXPECT_LE(d.Text.size(), 80u);
        }
    }
}

}  // namespace
}  // namespace qel::test
