// Drawing objects: the stored record at its offsets, the reader's conversions of
// older documents and of hostile records, the Shift rules of new objects, the hit
// test with its 2-pixel rule, dragging handles, and remapping with the plot area.
#include <gtest/gtest.h>
#include "core/base/BinaryCodec.h"
#include "plots/model/DrawObject.h"
#include "plots/model/DrawObjectGeometry.h"
#include "plots/model/PlotSectionCodec.h"

namespace qel {
namespace {

TDrawObject Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TDrawObject o;
    o.Kind = DrawLine;
    o.ArrowSize = DefaultArrowSize;
    SetSmallRect(o.Bounds, x1, y1, x2, y2);
    SetObjectHandles(o);
    return o;
}

TDrawObject Box(uint8_t kind, int32_t l, int32_t t, int32_t r, int32_t b, int16_t roundness = 0) {
    TDrawObject o;
    o.Kind = kind;
    o.ArrowSize = roundness;
    SetSmallRect(o.Bounds, l, t, r, b);
    SetObjectHandles(o);
    return o;
}

int16_t At16(const std::vector<uint8_t>& b, std::size_t i) { return static_cast<int16_t>(b[i] | (b[i + 1] << 8)); }
int32_t At32(const std::vector<uint8_t>& b, std::size_t i) {
    return static_cast<int32_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24));
}

TEST(DrawObjectRecord, StoresSixtySevenBytesAtTheirOffsetsAndReadsThemBack) {
    TDrawObject o = Box(DrawRectangle, 10, 20, 110, 70, 12);
    o.LineType = 2;
    o.OldLineColorIndex = 5;
    o.LineColor = 0x0000FF;  // red, as documents keep colours
    o.FillColor = 0x112233;
    o.ArrowType = 4;
    o.Selected = 1;
    o.Fixed = 1;
    o.SingleArrow = 0;
    o.DiagramWindow = -2;
    o.ObjectAligned = 7;
    o.OldFillColorIndex = 9;
    o.FillStyle = 5;
    o.SavedPoints = {1, 2, 3, 4};
    ByteWriter w;
    EncodeDrawObject(w, o);
    const std::vector<uint8_t>& b = w.Data();
    ASSERT_EQ(b.size(), DrawObjectStoredSize);
    EXPECT_EQ(b[0], DrawRectangle);
    EXPECT_EQ(At16(b, 1), 2);
    EXPECT_EQ(At16(b, 3), 5);
    EXPECT_EQ(At16(b, 5), 10);
    EXPECT_EQ(At16(b, 11), 70);
    EXPECT_EQ(At32(b, 13), 0x0000FF);
    EXPECT_EQ(At32(b, 17), 0x112233);
    EXPECT_EQ(At16(b, 21), 7);       // left handle around (10, 45)
    EXPECT_EQ(At16(b, 23), 42);
    EXPECT_EQ(At16(b, 51), 73);      // bottom handle's bottom: 70 + 3
    EXPECT_EQ(b[53], 4);
    EXPECT_EQ(b[54], 1);
    EXPECT_EQ(b[55], 1);
    EXPECT_EQ(b[56], 0);
    EXPECT_EQ(At16(b, 57), -2);
    EXPECT_EQ(At16(b, 59), 12);
    EXPECT_EQ(At16(b, 61), 7);
    EXPECT_EQ(At16(b, 63), 9);
    EXPECT_EQ(At16(b, 65), 5);
    TDrawObject back;
    ByteReader r(b);
    ASSERT_TRUE(DecodeDrawObject(r, back));
    o.SavedPoints = {};  // kept in memory only
    EXPECT_EQ(back, o);
    ByteReader shortRecord(b.data(), b.size() - 1);
    EXPECT_FALSE(DecodeDrawObject(shortRecord, back));
}

// One window whose only content is the given objects, as a document of a version.
TPlotWindowImage ReadBack(const std::vector<TDrawObject>& objects, double version) {
    TPlotSectionImage section;
    TPlotWindowImage image;
    TPlotCurve c;
    c.PointCount = 1;
    c.XData = {1};
    c.YData = {2};
    image.Curves = {c};
    image.Objects = objects;
    section.Windows = {image};
    ByteWriter w;
    EncodePlotSection(w, section);
    ByteReader r(w.Data());
    TPlotSectionVersion v;
    v.Number = version;
    TPlotSectionImage out;
    EXPECT_TRUE(DecodePlotSection(r, v, out));
    return out.Windows.empty() ? TPlotWindowImage{} : out.Windows[0];
}

struct ConversionCase {
    double version;
    uint8_t kind;
    int16_t storedSize;       // ArrowSize as stored
    uint8_t storedSingle;
    int16_t colourIndex;      // stored in the old index fields
    int16_t wantSize;
    uint8_t wantSingle;
    int32_t wantLineColor;    // colour value, red in the low byte
    int32_t wantFillColor;
};

class DrawObjectConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DrawObjectConversion, OlderDocumentsAndOddRecordsReadAsTheReaderSays) {
    const ConversionCase& c = GetParam();
    TDrawObject o = c.kind == DrawLine ? Line(5, 5, 50, 50) : Box(c.kind, 5, 5, 50, 50);
    o.ArrowSize = c.storedSize;
    o.SingleArrow = c.storedSingle;
    o.OldLineColorIndex = c.colourIndex;
    o.OldFillColorIndex = c.colourIndex;
    o.LineColor = 0x00FF00;
    o.FillColor = 0x00FF00;
    const TPlotWindowImage w = ReadBack({o}, c.version);
    ASSERT_EQ(w.Objects.size(), 1u);
    const TDrawObject& got = w.Objects[0];
    EXPECT_EQ(got.ArrowSize, c.wantSize);
    EXPECT_EQ(got.SingleArrow, c.wantSingle);
    EXPECT_EQ(got.LineColor, c.wantLineColor);
    EXPECT_EQ(got.FillColor, c.wantFillColor);
    if (c.version < 5.042) {
        EXPECT_EQ(got.OldLineColorIndex, 0);
        EXPECT_EQ(got.OldFillColorIndex, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DrawObjectConversion,
    ::testing::Values(
        // Before arrow settings: every line gets head size 3 and one head.
        ConversionCase{5.01, DrawLine, 9, 0, 1, 3, 1, 0xFF0000, 0xFF0000},
        // Colour indexes become colour values for lines and closed shapes alike (2 red).
        ConversionCase{5.03, DrawLine, 7, 0, 2, 7, 0, 0x0000FF, 0x0000FF},
        ConversionCase{5.03, DrawRectangle, 40, 0, 2, 40, 0, 0x0000FF, 0x0000FF},
        ConversionCase{5.03, DrawEllipse, 0, 1, 16, 0, 1, 0xFFFFFF, 0xFFFFFF},
        // A current line with a head size outside 1..10 gets 3; a rectangle's roundness stays.
        ConversionCase{5.2, DrawLine, 0, 0, 0, 3, 0, 0x00FF00, 0x00FF00},
        ConversionCase{5.2, DrawLine, -300, 0, 0, 3, 0, 0x00FF00, 0x00FF00},
        ConversionCase{5.2, DrawRectangle, 100, 1, 0, 100, 1, 0x00FF00, 0x00FF00}));

TEST(DrawObjectTemplates, ANewLineOrBoxCopiesTheLastOfItsKind) {
    std::vector<TDrawObject> objects;
    const TDrawObject first = NewLineTemplate(objects);
    EXPECT_EQ(first.Kind, DrawLine);
    EXPECT_EQ(first.LineType, 1);
    EXPECT_EQ(first.LineColor, 0);
    EXPECT_EQ(first.ArrowSize, 3);
    EXPECT_EQ(first.SingleArrow, 1);
    TDrawObject red = Line(0, 0, 10, 10);
    red.LineColor = 0x0000FF;
    red.LineType = 2;
    red.ArrowType = 2;
    red.ArrowSize = 6;
    red.Selected = 1;
    TDrawObject blue = red;
    blue.LineColor = 0xFF0000;
    objects = {red, blue, Box(DrawRectangle, 0, 0, 5, 5, 20)};
    const TDrawObject second = NewLineTemplate(objects);
    EXPECT_EQ(second.LineColor, 0xFF0000);  // the last line, not the first
    EXPECT_EQ(second.LineType, 2);
    EXPECT_EQ(second.ArrowType, 2);
    EXPECT_EQ(second.ArrowSize, 6);
    EXPECT_EQ(second.Selected, 0);
    EXPECT_EQ(second.Bounds, TSmallRect{});
    EXPECT_EQ(NewBoxTemplate(objects, DrawRectangle).ArrowSize, 20);
    const TDrawObject ellipse = NewBoxTemplate(objects, DrawEllipse);
    EXPECT_EQ(ellipse.Kind, DrawEllipse);
    EXPECT_EQ(ellipse.ArrowSize, 0);
    EXPECT_EQ(ellipse.FillStyle, 0);
}

struct ShiftCase {
    TPoint offset;
    TPoint wantEnd;
};

class NewLineWithShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(NewLineWithShift, StaysHorizontalVerticalOrAtFortyFiveDegrees) {
    const TPoint start{100, 100};
    const ShiftCase& c = GetParam();
    const TPoint end = ConstrainNewLineEnd(start, {start.X + c.offset.X, start.Y + c.offset.Y});
    EXPECT_EQ(end, (TPoint{start.X + c.wantEnd.X, start.Y + c.wantEnd.Y}));
}

INSTANTIATE_TEST_SUITE_P(Offsets, NewLineWithShift,
                         ::testing::Values(ShiftCase{{30, 10}, {30, 0}}, ShiftCase{{10, 30}, {0, 30}},
                                           ShiftCase{{20, 25}, {20, 20}}, ShiftCase{{20, -25}, {20, -20}},
                                           ShiftCase{{-20, -18}, {-20, -20}}, ShiftCase{{0, 0}, {0, 0}}));

TEST(NewBoxWithShift, GivesASquareOnTheMouseSide) {
    EXPECT_EQ(ConstrainNewBoxCorner({10, 10}, {40, 70}), (TPoint{40, 40}));
    EXPECT_EQ(ConstrainNewBoxCorner({10, 10}, {70, 40}), (TPoint{40, 40}));
    // Towards the lower left the signed offsets mirror the square.
    EXPECT_EQ(ConstrainNewBoxCorner({50, 50}, {20, 90}), (TPoint{20, 20}));
}

TEST(DrawObjectHitTest, APressThreePixelsBesideANearVerticalLineSoundsAndSelectsNothing) {
    // A near-vertical line: its box is widened to take in a press 3 pixels beside it.
    std::vector<TDrawObject> objects = {Line(100, 20, 102, 220)};
    int unselects = 0;
    const auto unselect = [&] {
        ++unselects;
        for (TDrawObject& o : objects) o.Selected = 0;
    };
    TObjectHit hit = OnObject(objects, {103, 120}, false, unselect);
    EXPECT_EQ(hit.Index, -1);
    EXPECT_TRUE(hit.Beep);
    EXPECT_EQ(objects[0].Selected, 0);
    hit = OnObject(objects, {98, 120}, false, unselect);
    EXPECT_EQ(hit.Index, 0);
    EXPECT_EQ(hit.HitPart, HitLineBody);
    EXPECT_FALSE(hit.Beep);
    EXPECT_EQ(objects[0].Selected, 1);
    EXPECT_EQ(unselects, 1);  // the unselected line's body unselected everything first
    // With Shift a second press toggles it off, without unselecting the rest.
    hit = OnObject(objects, {100, 60}, true, unselect);
    EXPECT_EQ(hit.Index, 0);
    EXPECT_EQ(objects[0].Selected, 0);
    EXPECT_EQ(unselects, 1);
}

TEST(DrawObjectHitTest, PartsOfLinesAndShapesTopmostFirst) {
    std::vector<TDrawObject> objects = {Box(DrawRectangle, 50, 50, 150, 150, 40), Line(0, 0, 200, 100),
                                        Box(DrawEllipse, 300, 50, 400, 150)};
    const auto none = [] {};
    struct Case {
        TPoint p;
        int32_t index;
        uint8_t part;
    } cases[] = {
        {{200, 100}, 1, HitLineEnd},      {{1, 2}, 1, HitLineStart},        {{100, 50}, 1, HitLineBody},
        {{100, 53}, 1, HitLineBody},      // within 4 pixels of the line's height there
        {{100, 100}, 0, HitRectBody},     {{52, 100}, 0, HitLeftHandle},    {{100, 148}, 0, HitBottomHandle},
        {{53, 53}, -1, 0},                // outside the rounded corner
        {{350, 100}, 2, HitEllipseBody},  {{305, 55}, -1, 0},               // outside the ellipse
        {{350, 50}, 2, HitTopHandle},     {{400, 100}, 2, HitRightHandle},
    };
    for (const Case& c : cases) {
        const TObjectHit hit = OnObject(objects, c.p, false, none);
        EXPECT_EQ(hit.Index, c.index) << c.p.X << "," << c.p.Y;
        if (c.index >= 0) {
            EXPECT_EQ(hit.HitPart, c.part) << c.p.X << "," << c.p.Y;
        }
    }
}

TEST(DrawObjectHitTest, ZeroSizedObjectsAreFoundWithoutFailing) {
    std::vector<TDrawObject> objects = {Line(40, 40, 40, 40), Box(DrawEllipse, 80, 80, 80, 80)};
    EXPECT_EQ(OnObject(objects, {41, 40}, false, [] {}).Index, 0);
    EXPECT_EQ(OnObject(objects, {80, 80}, false, [] {}).Index, 1);
    EXPECT_EQ(OnObject(objects, {60, 60}, false, [] {}).Index, -1);
}

TEST(DrawObjectDrag, ShiftOnATopHandleKeepsTheRectangleSquare) {
    TDrawObject o = Box(DrawRectangle, 10, 10, 60, 40);
    DragObjectPart(o, HitTopHandle, {35, -20}, {0, -30}, true);
    EXPECT_EQ(o.Bounds, (TSmallRect{10, -20, 70, 40}));  // width follows the height of 60
    DragObjectPart(o, HitRightHandle, {90, 0}, {20, 0}, false);
    EXPECT_EQ(o.Bounds, (TSmallRect{10, -20, 90, 40}));
    TDrawObject line = Line(100, 100, 200, 100);
    DragObjectPart(line, HitLineStart, {60, 90}, {}, true);  // nearly level with the end
    EXPECT_EQ(line.Bounds, (TSmallRect{60, 100, 200, 100}));
    DragObjectPart(line, HitLineEnd, {65, 300}, {}, true);  // nearly straight down from the start
    EXPECT_EQ(line.Bounds, (TSmallRect{60, 100, 60, 300}));
    TDrawObject body = Line(5, 5, 50, 20);
    MoveObjectClamped(body, -20, 3);  // stops at the left edge, keeps its size
    EXPECT_EQ(body.Bounds, (TSmallRect{0, 8, 45, 23}));
}

TEST(DrawObjectMapping, HalvingThePlotAreaHalvesPlacesAndHeadsButNotRoundness) {
    const TIntRect oldArea{100, 50, 500, 350}, newArea{100, 50, 300, 200};
    TDrawObject line = Line(300, 250, 500, 350);
    line.ArrowSize = 5;
    TDrawObject small = Line(100, 50, 140, 50);
    small.ArrowSize = 1;
    TDrawObject box = Box(DrawRectangle, 140, 90, 340, 290, 30);
    std::vector<TDrawObject> objects = {line, small, box};
    MapObjects(objects, newArea, oldArea);
    EXPECT_EQ(objects[0].Bounds, (TSmallRect{200, 150, 300, 200}));
    EXPECT_EQ(objects[0].ArrowSize, 2);  // Round(2.5) to the even neighbour
    EXPECT_EQ(objects[0].Handles[1], (TSmallRect{297, 197, 303, 203}));
    EXPECT_EQ(objects[1].ArrowSize, 1);  // never below 1
    EXPECT_EQ(objects[2].Bounds, (TSmallRect{120, 70, 220, 170}));
    EXPECT_EQ(objects[2].ArrowSize, 30);
    EXPECT_EQ(objects[2].Handles[0], (TSmallRect{117, 117, 123, 123}));
    // An old area of no width or height divides nothing: the objects stay.
    std::vector<TDrawObject> kept = {line};
    MapObjects(kept, newArea, TIntRect{100, 50, 100, 50});
    EXPECT_EQ(kept[0].Bounds, line.Bounds);
    EXPECT_EQ(kept[0].ArrowSize, 5);
}

}  // namespace
}  // namespace qel
