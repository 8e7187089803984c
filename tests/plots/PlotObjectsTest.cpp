// The object pass of a plot's paint: lines with their heads at the right ends,
// rounded rectangles and hatched fills, black on a monochrome printout, handles of
// selected objects on screen only, and hostile records drawn soundly.
#include <gtest/gtest.h>
#include "plots/PlotTestSurface.h"
#include "plots/model/DrawObjectGeometry.h"

namespace qel::test {
namespace {

TDrawObject Object(uint8_t kind, int32_t l, int32_t t, int32_t r, int32_t b) {
    TDrawObject o;
    o.Kind = kind;
    o.ArrowSize = kind == DrawLine ? 3 : 0;
    o.LineColor = 0x0000FF;  // red, red in the low byte
    SetSmallRect(o.Bounds, l, t, r, b);
    SetObjectHandles(o);
    return o;
}

// The drawings after the last curve-frame drawing: those of the object pass.
std::vector<RecordedDrawing> ObjectPass(std::vector<TDrawObject> objects, const plots::TRenderOutput& out = {}) {
    plots::TRenderPlot plot = SimplePlot();
    const auto before = Paint(plot, out).size();
    plot.Objects = std::move(objects);
    auto all = Paint(plot, out);
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

TEST(PlotObjectPass, ALineWithTwoHeadsAndARoundedHatchedRectangle) {
    TDrawObject arrow = Object(DrawLine, 100, 100, 200, 100);
    arrow.ArrowType = 1;
    arrow.SingleArrow = 0;
    arrow.LineType = 2;
    TDrawObject box = Object(DrawRectangle, 60, 40, 160, 90);
    box.ArrowSize = 20;
    box.FillStyle = 2;
    box.FillColor = 0xFF0000;  // blue
    const auto drawn = ObjectPass({arrow, box});
    const auto lines = OfKind(drawn, Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].X1, 100);
    EXPECT_EQ(lines[0].X2, 200);
    EXPECT_EQ(lines[0].Color, 0xFF0000u);  // drawn in red
    EXPECT_EQ(lines[0].PenWidth, 2);      // thick
    const auto heads = OfKind(drawn, Kind::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    // The first head points at the end (200, 100), the second at the start.
    auto tip = [](const RecordedDrawing& d) {
        return std::any_of(d.Points.begin(), d.Points.end(), [](const platform::SurfacePoint& p) { return p.X == 200; });
    };
    EXPECT_TRUE(tip(heads[0]));
    EXPECT_FALSE(tip(heads[1]));
    const auto boxes = OfKind(drawn, Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Corner, 20);
    EXPECT_EQ(boxes[0].Brush, platform::BrushStyle::BackDiagonal);
    EXPECT_EQ(boxes[0].BrushColor, 0x0000FFu);
}

TEST(PlotObjectPass, HandlesShowOnScreenOnlyAndPrintingInBlackAndWhiteIsBlack) {
    TDrawObject ellipse = Object(DrawEllipse, 300, 100, 400, 160);
    ellipse.Selected = 1;
    ellipse.FillStyle = 1;
    ellipse.FillColor = 0x00FF00;
    const auto screen = ObjectPass({ellipse});
    EXPECT_EQ(OfKind(screen, Kind::FillRect).size(), 4u);
    ASSERT_EQ(OfKind(screen, Kind::Ellipse).size(), 1u);
    EXPECT_EQ(OfKind(screen, Kind::Ellipse)[0].Brush, platform::BrushStyle::Solid);
    plots::TRenderOutput print;
    print.Printing = true;
    print.PrintScale = 4;
    const auto paper = ObjectPass({ellipse}, print);
    EXPECT_TRUE(OfKind(paper, Kind::FillRect).empty());
    ASSERT_EQ(OfKind(paper, Kind::Ellipse).size(), 1u);
    EXPECT_EQ(OfKind(paper, Kind::Ellipse)[0].Color, RGBBlack);
    EXPECT_EQ(OfKind(paper, Kind::Ellipse)[0].BrushColor, RGBBlack);
    EXPECT_EQ(OfKind(paper, Kind::Ellipse)[0].PenWidth, 2);  // Round(4 / 2) on paper
}

TEST(PlotObjectPass, HostileRecordsAndZeroLengthLinesDrawSoundly) {
    TDrawObject odd = Object(DrawRectangle, 10, 10, 10, 10);
    odd.FillStyle = 300;
    odd.ArrowSize = -5;
    odd.LineType = 77;
    TDrawObject dot = Object(DrawLine, 50, 50, 50, 50);
    dot.ArrowType = 1;
    TDrawObject huge = Object(DrawLine, 0, 0, 100, 100);
    huge.ArrowType = 2;
    huge.ArrowSize = 30000;
    const auto drawn = ObjectPass({odd, dot, huge});
    const auto boxes = OfKind(drawn, Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Brush, platform::BrushStyle::Hollow);
    EXPECT_EQ(boxes[0].Corner, 0);
    const auto heads = OfKind(drawn, Kind::Polygon);
    ASSERT_EQ(heads.size(), 1u);  // none for the line of no length
    for (const auto& p : heads[0].Points) EXPECT_LE(std::abs(p.X - 100) + std::abs(p.Y - 100), 100);
}

}  // namespace
}  // namespace qel::test
