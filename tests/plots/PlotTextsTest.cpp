// Plot texts on the recording surface (a character is half its size wide, a text is
// its size + 2 high, so a size-10 text measures 5 px a character and 12 * 96 / 72 =
// 16 px of height): markup runs, vertical and turned texts, boxes, frames and legends.
#include <gtest/gtest.h>
#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "plots/PlotTestSurface.h"
#include "windows/NameDisplayRuns.h"

namespace qel::test {
namespace {

struct TextRun {
    std::string Text;
    int X, Y, Size;
    bool operator==(const TextRun&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    return os << "{\"" << r.Text << "\", " << r.X << ", " << r.Y << ", " << r.Size << "}";
}

plots::TRenderText TextAt(const std::string& s, int left = 100, int top = 100) {
    plots::TRenderText t;
    t.Text = s;
    t.Extent = {left, top, 999, 999};
    return t;
}

std::vector<RecordedDrawing> Draw(plots::TRenderText& text, const plots::TRenderOutput& out = {},
                                  plots::TRenderPlot* plot = nullptr) {
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, out);
    if (plot) {
        plot->Texts = {text};
        renderer.DisplayPlot(*plot);
        text = plot->Texts[0];
    } else {
        renderer.DrawPlotText(text);
    }
    return surface.Drawings;
}

std::vector<TextRun> Runs(const std::vector<RecordedDrawing>& drawn) {
    std::vector<TextRun> out;
    for (const RecordedDrawing& d : drawn)
        if (d.What == Kind::Text) out.push_back({d.Text, d.X1, d.Y1, d.Size});
    return out;
}

TEST(PlotTexts, MarkupRunsAreLoweredRaisedOrWrittenAsTheyStand) {
    struct Case {
        const char* Name;
        std::string Text;
        char ListSeparator;
        bool ShowSubscripts;
        std::vector<TextRun> Runs;
    } cases[] = {
        // The subscript ends at the blank, which is written at full size.
        {"x_i = 5", "x_i = 5", ',', true,
         {{"x", 100, 100, 10}, {"i", 105, 106, 8}, {" ", 109, 100, 10}, {"=", 114, 100, 10}, {" ", 119, 100, 10}, {"5", 124, 100, 10}}},
        // With a decimal comma the parts of a subscript are joined by ";".
        {"T_1_2", "T_1_2", ';', true, {{"T", 100, 100, 10}, {"1", 105, 106, 8}, {";", 109, 106, 8}, {"2", 113, 106, 8}}},
        {"m\\u2\\", "m\\u2\\", ',', true, {{"m", 100, 100, 10}, {"2", 105, 96, 8}}},
        {"H\\d2\\O", "H\\d2\\O", ',', true, {{"H", 100, 100, 10}, {"2", 105, 106, 8}, {"O", 109, 100, 10}}},
        // A power after a subscripted name belongs to the whole name: the subscript
        // ends, the 2 is raised after it (not lowered with it), then the text goes on.
        {"P_hi\\u2\\ +", "P_hi\\u2\\ +", ',', true,
         {{"P", 100, 100, 10}, {"h", 105, 106, 8}, {"i", 109, 106, 8}, {"2", 113, 96, 8}, {" ", 117, 100, 10},
          {"+", 122, 100, 10}}},
        {"subscripts off", "x_i", ',', false, {{"x_i", 100, 100, 10}}},
    };
    for (const Case& c : cases) {
        plots::TRenderText t = TextAt(c.Text);
        plots::TRenderOutput out;
        out.ListSeparator = c.ListSeparator;
        out.ShowSubscripts = c.ShowSubscripts;
        EXPECT_EQ(Runs(Draw(t, out)), c.Runs) << c.Name;
    }
}

TEST(PlotTexts, AMarkupPassEndsTheExtentWhereThePenStopped) {
    plots::TRenderText t = TextAt("x_i = 5");
    Draw(t);
    EXPECT_EQ(t.Extent.Right, 129);
    EXPECT_EQ(t.Extent.Bottom, 117);
}

TEST(PlotTexts, AccentsSitOverTheTextWrittenSoFar) {
    plots::TRenderText dot = TextAt("x\\.");
    const auto circles = OfKind(Draw(dot), Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    // Halfway along the x, one pixel lower than over a capital, radius round(10 / 12).
    EXPECT_EQ(std::vector<int>({circles[0].X1, circles[0].Y1, circles[0].X2}), std::vector<int>({102, 101, 1}));
    plots::TRenderText bar = TextAt("AB\\_");
    EXPECT_TRUE(HasLine(Draw(bar), 100, 100, 110, 100));
}

TEST(PlotTexts, VerticalAndTurnedTextsAreMeasuredAndPlaced) {
    struct Case {
        const char* Name;
        uint8_t Orientation;
        int16_t Angle;
        TIntRect Extent;
        TextRun Drawn;
        int32_t FontAngle;
    } cases[] = {
        {"horizontal", 0, 0, {100, 100, 121, 117}, {"ABCD", 100, 100, 10}, 0},
        // 20 wide and 16 high: exchanged, written upwards from the bottom.
        {"vertical", 1, 0, {100, 100, 117, 121}, {"ABCD", 100, 121, 10}, 90},
        // Turned up by 30 degrees: the extent reaches upwards from its top.
        {"turned up", 2, 30, {100, 100, 134, 77}, {"ABCD", 100, 100, 10}, 30},
        {"turned down", 2, -30, {100, 100, 134, 127}, {"ABCD", 116, 100, 10}, -30},
    };
    for (const Case& c : cases) {
        plots::TRenderText t = TextAt("ABCD");
        t.Orientation = c.Orientation;
        t.Angle = c.Angle;
        const auto drawn = Draw(t);
        EXPECT_EQ(t.Extent, c.Extent) << c.Name;
        const auto runs = Runs(drawn);
        ASSERT_EQ(runs.size(), 1u) << c.Name;
        EXPECT_EQ(runs[0], c.Drawn) << c.Name;
        EXPECT_EQ(OfKind(drawn, Kind::Text)[0].Angle, c.FontAngle) << c.Name;
    }
}

TEST(PlotTexts, OpaqueTextsStandOnAWhiteBoxAndFramedOnesInAFrame) {
    plots::TRenderText t = TextAt("ABCD");
    t.Opaque = 1;
    t.Framed = 1;
    const auto drawn = Draw(t);
    ASSERT_GE(drawn.size(), 3u);
    const auto fills = OfKind(drawn, Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(std::vector<int>({fills[0].X1, fills[0].Y1, fills[0].X2, fills[0].Y2}), std::vector<int>({98, 99, 123, 118}));
    EXPECT_EQ(fills[0].Color, RGBWhite);
    // The box comes before the text, the frame after it.
    const auto first = std::find_if(drawn.begin(), drawn.end(), [](const RecordedDrawing& d) { return d.What == Kind::FillRect; });
    const auto text = std::find_if(drawn.begin(), drawn.end(), [](const RecordedDrawing& d) { return d.What == Kind::Text; });
    EXPECT_LT(first, text);
    const auto frames = OfKind(drawn, Kind::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::vector<int>({frames[0].X1, frames[0].Y1, frames[0].X2, frames[0].Y2}), std::vector<int>({97, 99, 124, 118}));
    EXPECT_EQ(frames[0].Brush, platform::BrushStyle::Hollow);
    EXPECT_EQ(frames[0].Color, RGBBlack);
}

TEST(PlotTexts, ALegendTextShowsItsCurvesSample25PixelsLongInFront) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].Symbol = 2;
    plots::TRenderText t = TextAt("Load 1", 200, 100);
    t.LegendCurve = 1;
    t.Framed = 1;
    const auto drawn = Draw(t, {}, &plot);
    // Extent (200, 100, 231, 117): the sample's row is 107.
    EXPECT_TRUE(HasLine(drawn, 175, 107, 198, 107));
    const auto polygons = OfKind(drawn, Kind::Polygon);
    EXPECT_TRUE(std::any_of(polygons.begin(), polygons.end(),
                            [](const RecordedDrawing& d) { return d.Points[0] == platform::SurfacePoint{184, 103}; }));
    // The frame takes the sample in.
    const auto frames = OfKind(drawn, Kind::Rectangle);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().X1, 200 - 25 - 3);

    // A legend number that names no curve: the text alone.
    plots::TRenderText alone = TextAt("Load 9", 200, 100);
    alone.LegendCurve = 9;
    alone.Framed = 1;
    const auto lone = Draw(alone, {}, &plot);
    EXPECT_FALSE(HasLine(lone, 175, 107, 198, 107));
    EXPECT_EQ(OfKind(lone, Kind::Rectangle).back().X1, 197);
}

TEST(PlotTexts, DashedLegendSamplesAndSamplesOnPaperScale) {
    plots::TRenderPlot plot = SimplePlot();
    plot.Curves[0].LineStyle = 4;
    plots::TRenderText t = TextAt("Load 1", 200, 100);
    t.LegendCurve = 1;
    plots::TRenderOutput print;
    print.Printing = true;
    print.PrintScale = 2;
    const auto drawn = Draw(t, print, &plot);
    // Extent (200, 100, 261, 130) at size 20: row 114; 50 px of dashes 24 on, 8 off.
    EXPECT_TRUE(HasLine(drawn, 150, 114, 174, 114));
    EXPECT_TRUE(HasLine(drawn, 182, 114, 196, 114));
}

TEST(PlotTexts, PendingTextsAreNotDrawnAndLongTextsAreCut) {
    plots::TRenderPlot plot = SimplePlot();
    plots::TRenderText pending = TextAt("New Text");
    pending.Pending = -1;
    const auto runs_of_plot = Runs(Draw(pending, {}, &plot));
    EXPECT_TRUE(std::none_of(runs_of_plot.begin(), runs_of_plot.end(), [](const TextRun& r) { return r.Text == "New Text"; }));
    plots::TRenderText longer = TextAt(std::string(120, 'a'));
    const auto runs = Runs(Draw(longer));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, std::string(80, 'a'));
}

// A run of characters drawn alike: on the base line, lowered or raised, small, in the
// Symbol face.
struct Look {
    std::string Text;
    TNameLevel Level = TNameLevel::Base;
    bool Symbol = false, Small = false;
    bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "{\"" << l.Text << "\" " << static_cast<int>(l.Level) << (l.Symbol ? " symbol" : "")
              << (l.Small ? " small" : "") << "}";
}

void Append(std::vector<Look>& looks, const Look& l) {
    if (!looks.empty() && looks.back().Level == l.Level && looks.back().Symbol == l.Symbol &&
        looks.back().Small == l.Small)
        looks.back().Text += l.Text;
    else
        looks.push_back(l);
}

// A name in a plot text (an axis title, a legend, a fitted equation) reads as the
// Solution window shows it: the same characters on the same levels, in the same faces
// and sizes, with the same accent over the base; and the text after it is written on
// the base line again.
TEST(PlotTexts, ANameReadsAsTheSolutionWindowShowsIt) {
    Preferences.ShowSubscripts = 1;
    for (const char* name : {"W_dot_net", "T[3]", "T_in_out", "omega_dot", "alpha_1", "DELTAT", "x_bar", "h_hat_2",
                             "m_dot", "P_high", "eta", "X[2,3]", "T_infinity"}) {
        SCOPED_TRACE(name);
        const TNameLayout solution = NameDisplayRuns(name);
        std::vector<Look> expected;
        for (const TNameRun& r : solution.Runs) Append(expected, {r.Text, r.Level, r.Symbol, r.Small});
        Append(expected, {")  [kW]"});

        plots::TRenderText t = TextAt(NamePlotText(name) + ")  [kW]");
        const auto drawn = Draw(t);
        std::vector<Look> looks;
        for (const RecordedDrawing& d : OfKind(drawn, Kind::Text)) {
            const TNameLevel level =
                d.Y1 == 100 ? TNameLevel::Base : d.Y1 > 100 ? TNameLevel::Lowered : TNameLevel::Raised;
            Append(looks, {d.Text, level, d.Face == FontFaceName(SymbolFaceCode), d.Size < 10});
        }
        EXPECT_EQ(looks, expected);
        // The accent over the base, and none where the name has none.
        const std::size_t circles = OfKind(drawn, Kind::Circle).size(), lines = OfKind(drawn, Kind::Line).size();
        switch (solution.Accent) {
            case TNameAccent::Dot: EXPECT_EQ(circles, 1u); break;
            case TNameAccent::Bar: EXPECT_EQ(lines, 1u); break;
            case TNameAccent::Hat: EXPECT_EQ(lines, 2u); break;
            case TNameAccent::None: EXPECT_EQ(circles + lines, 0u); break;
        }
        if (solution.Accent == TNameAccent::Dot) {
            // Over the base letter, not over text before it.
            const RecordedDrawing base = OfKind(drawn, Kind::Text).front();
            const RecordedDrawing dot = OfKind(drawn, Kind::Circle).front();
            EXPECT_GE(dot.X1, base.X1);
            EXPECT_LE(dot.X1, base.X1 + 10);
        }
    }
}

// In a fitted equation the subscript of a name ends where the name does: a closing
// parenthesis, an operator or a power after it stands on the base line.
TEST(PlotTexts, ASubscriptEndsWithItsName) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lowered;
    } cases[] = {
        {"y = 2\xB7" "exp(0.5\xB7" "T_1)", {"1"}},
        {"y = 3 + 4\xB7" "ln(T_in)", {"i", "n"}},
        {"y = a\xB7" "T_1\xB7" "b", {"1"}},
        {"W_net = 1 \x96 T_1", {"n", "e", "t", "1"}},
        {"y = P_hi\\u2\\ + 1", {"h", "i"}},
    };
    for (const Case& c : cases) {
        plots::TRenderText t = TextAt(c.Text);
        std::vector<std::string> lowered;
        for (const RecordedDrawing& d : OfKind(Draw(t), Kind::Text))
            if (d.Y1 > 100) lowered.push_back(d.Text);
        EXPECT_EQ(lowered, c.Lowered) << c.Text;
    }
}

}  // namespace
}  // namespace qel::test
