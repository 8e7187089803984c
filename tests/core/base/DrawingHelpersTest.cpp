/*
 * Checks the drawing calculations as plain values: colours, font names and heights, arrow heads,
 * accents and line samples come back as numbers and point lists, so no window or canvas is needed.
 * The calls don't depend on each other. Coordinates are whole numbers with y growing downwards, so
 * the expected values also fix the rounding and the order of the points.
 */
#include <gtest/gtest.h>
#include "core/base/DrawingHelpers.h"

namespace qel {
namespace {

TEST(DrawingHelpersTest, PaletteGivesTheProgramColours) {
    struct Case {
        int32_t index;
        uint32_t rgb;
    };
    // Values read as red, green, blue from the high byte down, so index 1 is blue and 2 is red.
    // Both 17 and -1 give black, as 0 does.
    const Case cases[] = {{0, 0x000000},  {1, 0x0000FF},  {2, 0xFF0000},  {3, 0x008000}, {4, 0x800080},
                          {5, 0x800000},  {6, 0xFFFF00},  {7, 0x00FF00},  {8, 0x808000}, {9, 0x00FFFF},
                          {10, 0x808080}, {11, 0xFF00FF}, {12, 0x000080}, {13, 0x008080}, {14, 0xC0C0C0},
                          {15, 0xFF8040}, {16, 0xFFFFFF}, {17, 0x000000}, {-1, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ColorIndexToRGB(c.index), c.rgb);
    }
}

TEST(DrawingHelpersTest, FontTables) {
    EXPECT_EQ(FontFaceName(0), "Arial");
    EXPECT_EQ(FontFaceName(1), "Arial");
    EXPECT_EQ(FontFaceName(2), "Times New Roman");
    EXPECT_EQ(FontFaceName(3), "Courier New");
    EXPECT_EQ(FontFaceName(4), "Symbol");
    EXPECT_EQ(FontFaceName(5), "Century SchoolBk");
    EXPECT_EQ(FontFaceName(6), "Bookman Old Style");
    EXPECT_EQ(FontFaceName(7), "MS Sans Serif");
    EXPECT_EQ(FontFaceName(8), "Symbol");
    // A code without a face of its own falls back to Arial.
    EXPECT_EQ(FontFaceName(99), "Arial");
    // Code 8 in either argument is enough. Code 4 is not, although FontFaceName gives Symbol for
    // both.
    EXPECT_TRUE(UsesSymbolFace(8, 0));
    EXPECT_TRUE(UsesSymbolFace(0, 8));
    EXPECT_FALSE(UsesSymbolFace(4, 1));

    struct Case {
        int32_t code, ppi, height;
    };
    // -round(points x ppi / 72)
    const Case heights[] = {{1, 96, -11}, {3, 96, -13}, {4, 96, -15}, {5, 96, -16},
                            {6, 96, -19}, {2, 96, -12}, {0, 72, -9},  {5, 120, -20}};
    // Code 5 fits 12 points: 12 x 96 / 72 = 16, and 12 x 120 / 72 = 20. Code 1 fits 8 points:
    // 10.67 rounds to 11.
    for (const auto& c : heights) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FontHeightForSize(c.code, c.ppi), c.height);
    }
}

TEST(DrawingHelpersTest, FontStylesRoundTrip) {
    for (int32_t code = 0; code < 8; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(EncodeFontStyle(DecodeFontStyle(code)), code);
    }
    // The style code is a sum of bits, 1, 2 and 4 for the three flags in order: 3 = 1 + 2 sets the
    // first two, 6 = 2 + 4 the last two.
    EXPECT_EQ(DecodeFontStyle(3), (TFontStyle{true, true, false}));
    EXPECT_EQ(DecodeFontStyle(6), (TFontStyle{false, true, true}));
}

TEST(DrawingHelpersTest, SmallRectsHoldAtTheSixteenBitLimits) {
    TSmallRect r;
    // Values outside 16 bits are held at the nearest limit instead of wrapping: -40000 becomes
    // -32768 and 40000 becomes 32767.
    SetSmallRect(r, -40000, 5, 40000, 32767);
    EXPECT_EQ(r, (TSmallRect{-32768, 5, 32767, 32767}));
    OffsetSmallRect(r, 10, 1);
    // The offset is limited for each side on its own: left moves to -32758 while right stays at
    // 32767, so the rectangle gets narrower here.
    EXPECT_EQ(r, (TSmallRect{-32758, 6, 32767, 32767}));
    EXPECT_EQ(SmallRectToRect(TSmallRect{1, 2, 3, 4}), (TIntRect{1, 2, 3, 4}));
}

TEST(DrawingHelpersTest, ArrowHeadSitsAtTheEndPointingAlongTheLine) {
    // Horizontal line to the right, size 2, scale 1: L = 6, W = 2, notch L/2 back.
    TArrowHead filled = ComputeArrowHead({0, 10}, {20, 10}, 2, 1, 1, 2);
    // The tip comes first, then the two base corners. The base lies 6 back at x = 14, and the
    // corners 2 to either side at y = 12 and 8.
    EXPECT_EQ(filled.Polygon, (std::vector<TPoint>{{20, 10}, {14, 12}, {14, 8}}));
    EXPECT_EQ(filled.FillRGB, 0xFF0000u);

    TArrowHead notched = ComputeArrowHead({0, 10}, {20, 10}, 2, 1, 4, 2);
    // Style 4 puts the notch between the base corners, at 20 - 3 = 17 on the line itself.
    EXPECT_EQ(notched.Polygon, (std::vector<TPoint>{{20, 10}, {14, 12}, {17, 10}, {14, 8}}));

    // Diagonal: notch 0.7 L back. size 5: L = 15, W = 5; unit (0.6, 0.8).
    TArrowHead diagonal = ComputeArrowHead({0, 0}, {30, 40}, 5, 1, 4, 1);
    // Base centre: (30 - 9, 40 - 12) = (21, 28); the corners are (4, -3) and (-4, 3) away from it.
    // Notch: 10.5 back gives (23.7, 31.6), rounded to (24, 32).
    EXPECT_EQ(diagonal.Polygon, (std::vector<TPoint>{{30, 40}, {17, 31}, {24, 32}, {25, 25}}));

    TArrowHead white = ComputeArrowHead({0, 0}, {0, 10}, 2, 1, 2, 2);
    // Style 2 is filled white but keeps the line colour for its outline, here palette index 2.
    EXPECT_EQ(white.FillRGB, 0xFFFFFFu);
    EXPECT_EQ(white.LineRGB, 0xFF0000u);

    TArrowHead circle = ComputeArrowHead({0, 0}, {5, 5}, 2.4, 1.5, 3, 1);
    EXPECT_TRUE(circle.Circle);
    // 2.4 x 1.5 = 3.6, rounded to 4. The circle is centred on the end of the line, not set behind
    // it.
    EXPECT_EQ(circle.Radius, 4);
    EXPECT_EQ(circle.Center, (TPoint{5, 5}));

    // An unknown style gives no points.
    EXPECT_TRUE(ComputeArrowHead({0, 0}, {5, 5}, 2, 1, 7, 1).Polygon.empty());
    // A line of no length gives a head shrunk to its tip, not a division by zero.
    TArrowHead point = ComputeArrowHead({3, 3}, {3, 3}, 2, 1, 1, 1);
    EXPECT_EQ(point.Polygon, (std::vector<TPoint>{{3, 3}, {3, 3}, {3, 3}}));
}

TEST(DrawingHelpersTest, AccentsSitOverTheCharacter) {
    TStroke capital = OverbarStroke(true, 100, 10, 50, 2);
    EXPECT_EQ(capital.From, (TPoint{100, 50}));
    // Over a capital the bar is as wide as the character: 100 to 100 + 10.
    EXPECT_EQ(capital.To, (TPoint{110, 50}));
    EXPECT_EQ(capital.PenWidth, 1);
    // A narrow small letter: the bar is round(5 x scale) long, centred, and lower.
    TStroke narrow = OverbarStroke(false, 100, 4, 50, 2);
    // The character's centre is 100 + 4 / 2 = 102 and the bar is 10 long, so it runs from 97 to
    // 107 and sticks out on both sides.
    EXPECT_EQ(narrow.From, (TPoint{97, 52}));
    EXPECT_EQ(narrow.To, (TPoint{107, 52}));

    auto hat = HatStrokes(true, 10, 8, 30, 20, 1);
    ASSERT_EQ(hat.size(), 2u);
    EXPECT_EQ(hat[0].From, (TPoint{10, 30}));
    // Both strokes meet above the middle of the character, 10 + 8 / 2 = 14.
    EXPECT_EQ(hat[0].To, (TPoint{14, 26}));
    EXPECT_EQ(hat[1].To, (TPoint{18, 30}));
    EXPECT_TRUE(IsCapitalCharacter('Q'));
    EXPECT_FALSE(IsCapitalCharacter('q'));
}

TEST(DrawingHelpersTest, LineStyleSamples) {
    const TIntRect rect{0, 0, 40, 10};
    TLineStyleSample none = DescribeLineStyleSample(0, rect, 17);
    EXPECT_TRUE(none.ShowNoneText);
    EXPECT_EQ(none.TextX, 10);
    EXPECT_FALSE(none.FillWhite);

    TLineStyleSample thick = DescribeLineStyleSample(3, rect, 17);
    EXPECT_TRUE(thick.FillWhite);
    EXPECT_TRUE(thick.FrameBlack);
    EXPECT_EQ(thick.PenWidth, 2);
    // The line keeps 5 clear at either end of the 40 wide rectangle.
    EXPECT_EQ(thick.Segments, (std::vector<std::pair<int32_t, int32_t>>{{5, 35}}));

    TLineStyleSample shortDash = DescribeLineStyleSample(2, rect, 0);
    EXPECT_FALSE(shortDash.FrameBlack);
    EXPECT_EQ(shortDash.PenWidth, 1);
    // Dashes of 5 with gaps of 3 start every 8. The next would start at 37, past the end at 35,
    // and is left out.
    EXPECT_EQ(shortDash.Segments,
              (std::vector<std::pair<int32_t, int32_t>>{{5, 10}, {13, 18}, {21, 26}, {29, 34}}));

    TLineStyleSample longDash = DescribeLineStyleSample(6, rect, 0);
    EXPECT_EQ(longDash.PenWidth, 2);
    // Dashes of 12 with gaps of 4 start every 16, so two fit before 35.
    EXPECT_EQ(longDash.Segments, (std::vector<std::pair<int32_t, int32_t>>{{5, 17}, {21, 33}}));
}

}  // namespace
}  // namespace qel
