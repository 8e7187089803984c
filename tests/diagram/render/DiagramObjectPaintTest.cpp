// The diagram's drawing objects go through the plots' object painter: every fill
// pattern its own brush, rounded corners, the scroll shift, black and white on a
// printout without colour that keeps white lines and whitens solid fills, and handles
// only in edit mode on screen.
#include <gtest/gtest.h>
#include "diagram/render/DiagramPainter.h"
#include "platform/RecordingSurface.h"
#include "plots/model/DrawObjectGeometry.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

using Kind = platform::RecordedDrawing::Kind;

class DiagramObjectPaintTest : public test::QelTest {
protected:
    TDiagramModel d_;
    void SetUp() override {
        QelTest::SetUp();
        d_.ShowsMessage = false;
        d_.Main.Picture.reset();
    }
    TDrawObject& Add(uint8_t kind, int32_t l, int32_t t, int32_t r, int32_t b) {
        TDrawObject o;
        o.Kind = kind;
        o.LineColor = 0x0000FF;  // red (red in the low byte)
        o.FillColor = 0xFF0000;  // blue
        SetSmallRect(o.Bounds, l, t, r, b);
        SetObjectHandles(o);
        d_.Objects.push_back(o);
        return d_.Objects.back();
    }
    std::vector<platform::RecordedDrawing> Paint(const TPaintRequest& q) {
        platform::RecordingSurface s;
        PaintDiagramWindow(s, d_, q);
        return s.Drawings;
    }
    static std::vector<platform::RecordedDrawing> OfKind(const std::vector<platform::RecordedDrawing>& all, Kind k) {
        std::vector<platform::RecordedDrawing> out;
        for (const auto& d : all)
            if (d.What == k) out.push_back(d);
        return out;
    }
};

TEST_F(DiagramObjectPaintTest, EveryFillPatternHasItsOwnBrush) {
    const std::vector<std::pair<int16_t, platform::BrushStyle>> cases = {
        {0, platform::BrushStyle::Hollow},       {1, platform::BrushStyle::Solid},
        {2, platform::BrushStyle::BackDiagonal}, {3, platform::BrushStyle::ForwardDiagonal},
        {4, platform::BrushStyle::Cross},        {5, platform::BrushStyle::DiagonalCross},
        {6, platform::BrushStyle::Vertical},     {7, platform::BrushStyle::Horizontal},
        {-3, platform::BrushStyle::Hollow},      {99, platform::BrushStyle::Hollow}};
    for (const auto& [code, brush] : cases) {
        d_.Objects.clear();
        Add(DrawRectangle, 10, 10, 60, 40).FillStyle = code;
        const auto boxes = OfKind(Paint({}), Kind::Rectangle);
        ASSERT_EQ(boxes.size(), 1u) << code;
        EXPECT_EQ(boxes[0].Brush, brush) << code;
        if (brush != platform::BrushStyle::Hollow) {
            EXPECT_EQ(boxes[0].BrushColor, 0x0000FFu) << code;
        }
    }
}

TEST_F(DiagramObjectPaintTest, RectanglesHaveTheirCornersAndEverythingFollowsTheScroll) {
    TDrawObject& box = Add(DrawRectangle, 110, 90, 60, 40);  // drawn from its far corner
    box.ArrowSize = 12;
    Add(DrawEllipse, 200, 200, 260, 230).DiagramWindow = 1;  // another window's
    TPaintRequest q;
    q.ScrollX = 10;
    q.ScrollY = 20;
    const auto drawn = Paint(q);
    const auto boxes = OfKind(drawn, Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Corner, 12);
    EXPECT_EQ(boxes[0].X1, 50);
    EXPECT_EQ(boxes[0].Y1, 20);
    EXPECT_EQ(boxes[0].X2, 100);
    EXPECT_EQ(boxes[0].Y2, 70);
    EXPECT_TRUE(OfKind(drawn, Kind::Ellipse).empty());
}

TEST_F(DiagramObjectPaintTest, PrintingWithoutColourKeepsWhiteLinesAndWhitensSolidFills) {
    TDrawObject& red = Add(DrawRectangle, 10, 10, 60, 40);
    red.FillStyle = 1;
    TDrawObject& white = Add(DrawEllipse, 70, 10, 120, 40);
    white.LineColor = 0xFFFFFF;
    white.FillStyle = 2;
    TPaintRequest q;
    q.Items.Printing = true;
    q.Items.PrintInColor = false;
    const auto drawn = Paint(q);
    const auto boxes = OfKind(drawn, Kind::Rectangle), ellipses = OfKind(drawn, Kind::Ellipse);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(boxes[0].Color, RGBBlack);
    EXPECT_EQ(boxes[0].BrushColor, RGBWhite);
    EXPECT_EQ(ellipses[0].Color, RGBWhite);
    EXPECT_EQ(ellipses[0].BrushColor, 0x0000FFu);  // a hatch keeps its colour
    q.Items.PrintInColor = true;
    const auto colour = OfKind(Paint(q), Kind::Rectangle);
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0].Color, 0xFF0000u);
}

TEST_F(DiagramObjectPaintTest, SelectedObjectsShowHandlesOnlyInEditModeOnScreen) {
    Add(DrawLine, 10, 10, 80, 50).Selected = 1;
    TPaintRequest q;
    EXPECT_TRUE(OfKind(Paint(q), Kind::FillRect).empty());
    q.EditMode = true;
    EXPECT_EQ(OfKind(Paint(q), Kind::FillRect).size(), 2u);
    q.Items.Printing = true;
    EXPECT_TRUE(OfKind(Paint(q), Kind::FillRect).empty());
}

// A picture given only by its shape is as wide as the client area, so it does not
// count in the content the scroll range covers (which would narrow the client area,
// then the picture, then the range again); a picture of its own size does.
TEST_F(DiagramObjectPaintTest, APictureThatFollowsTheClientAreaDoesNotWidenTheContent) {
    TPaintRequest q;
    q.ClientWidth = 400;
    q.ClientHeight = 300;
    d_.Main.Picture = TMetafilePicture{};
    d_.Main.Picture->XExt = -4;
    d_.Main.Picture->YExt = -3;
    platform::RecordingSurface s;
    const TIntRect shaped = PaintDiagramWindow(s, d_, q);
    EXPECT_LT(shaped.Right - shaped.Left, 400);
    d_.Main.Picture->XExt = 5080;  // 200 units wide, 100 high
    d_.Main.Picture->YExt = 2540;
    const TIntRect sized = PaintDiagramWindow(s, d_, q);
    EXPECT_GE(sized.Right - sized.Left, 200);
    EXPECT_GE(sized.Bottom - sized.Top, 100);
}

}  // namespace
}  // namespace qel::diagram
