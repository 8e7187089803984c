// Drawing display names and signs on the recording surface.
#include "FormattedFixture.h"
#include "core/settings/Settings.h"

namespace qel::test {

namespace {

using Kind = platform::RecordedDrawing::Kind;

// Copies the matching drawings in the order they were recorded. Because the result is a copy, a
// test can keep it while a later DrawName clears the surface, as the bar test does with its two
// lines.
std::vector<platform::RecordedDrawing> Of(const platform::RecordingSurface& s, Kind kind) {
    std::vector<platform::RecordedDrawing> out;
    for (const auto& d : s.Drawings)
        if (d.What == kind) out.push_back(d);
    return out;
}

}  // namespace

class DrawingPrimitivesTest : public FormattedFixture {
protected:
    // Draws a variable name as the view shows it, from x = 0, y = 0.
    void DrawName(const std::string& name) {
        // Each call starts from an empty recording, so the counts a test checks belong to the last
        // name drawn alone.
        surface_.Drawings.clear();
        state_.Y = 0;
        const TFormatBox box = MakeNameBox(state_, name);
        TPen pen;
        int32_t brackets = 0;
        DrawFormattedEqn(state_, pen, TBoxList{box}, 0, 0, brackets);
    }
};

TEST_F(DrawingPrimitivesTest, SizesAreHeldBetweenSixAndTwentyEight) {
    // One request below the range, one above it and one inside: 3 is raised to 6, 40 is cut to 28,
    // and 13 passes unchanged.
    SelectBoxFont(state_, 3, 0);
    EXPECT_EQ(surface_.Size(), 6);
    SelectBoxFont(state_, 40, 0);
    EXPECT_EQ(surface_.Size(), 28);
    SelectBoxFont(state_, 13, 0);
    EXPECT_EQ(surface_.Size(), 13);
}

TEST_F(DrawingPrimitivesTest, DotIsCentredOverTheName) {
    DrawName("x_dot");
    const auto texts = Of(surface_, Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "x");
    const auto dots = Of(surface_, Kind::Circle);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].X1, 3);  // the middle of the 6-pixel x
    EXPECT_EQ(dots[0].Y1, 0);
}

TEST_F(DrawingPrimitivesTest, BarStandsOnePixelLowerOverALowerCaseLetter) {
    DrawName("x_bar");
    const auto lower = Of(surface_, Kind::Line);
    DrawName("X_bar");
    const auto capital = Of(surface_, Kind::Line);
    ASSERT_EQ(lower.size(), 1u);
    ASSERT_EQ(capital.size(), 1u);
    EXPECT_EQ(lower[0].X1, 0);
    EXPECT_EQ(lower[0].X2, 6);
    // Y grows downwards, so the larger Y1 is the lower bar.
    EXPECT_EQ(lower[0].Y1, capital[0].Y1 + 1);
}

TEST_F(DrawingPrimitivesTest, DeltaPrefixAndDeltaWithSubscript) {
    DrawName("DELTAT");
    auto texts = Of(surface_, Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The D is drawn in the symbol style, where that letter shows as a Greek capital delta.
    EXPECT_EQ(texts[0].Text, "D");
    EXPECT_EQ(texts[0].Style, platform::tsSymbol);
    EXPECT_EQ(texts[1].Text, "T");
    EXPECT_EQ(texts[1].Size, 13);  // full size, on the base line
    EXPECT_EQ(texts[1].Y1, texts[0].Y1);

    DrawName("DELTA_T");
    texts = Of(surface_, Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "D");
    EXPECT_EQ(texts[0].Style, platform::tsSymbol);
    EXPECT_EQ(texts[1].Text, "T");
    EXPECT_EQ(texts[1].Size, 11);  // a subscript, lowered
    EXPECT_GT(texts[1].Y1, texts[0].Y1);
}

TEST_F(DrawingPrimitivesTest, WithoutSubscriptsNamesAreDrawnAsWritten) {
    // The setting is held both in the global Preferences and in the layout state; both are cleared
    // so that they agree before the name box is made.
    Preferences.ShowSubscripts = 0;
    state_.ShowSubscripts = false;
    DrawName("T_1");
    const auto texts = Of(surface_, Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "T_1");
}

TEST_F(DrawingPrimitivesTest, PowerOfTenDrawsTimesTenAndARaisedExponent) {
    Compile("y = 10000000\r\n");
    surface_.Drawings.clear();
    const TBoxList list = Format();
    TPen pen;
    int32_t brackets = 0;
    // Cleared again after Format, so that nothing recorded while laying out can mix with the texts
    // of the drawing itself.
    surface_.Drawings.clear();
    DrawFormattedEqn(state_, pen, list, 0, 0, brackets);
    std::vector<std::string> shown;
    for (const auto& d : Of(surface_, Kind::Text)) shown.push_back(d.Text);
    // The order counts: the checks below take the 10 at index 4 and the raised 7 at index 5.
    const std::vector<std::string> want = {"y", "  =  ", "1", "x", "10", "7"};
    EXPECT_EQ(shown, want);
    const auto texts = Of(surface_, Kind::Text);
    EXPECT_LT(texts[5].Y1, texts[4].Y1);  // the 7 raised over the 10
    EXPECT_LT(texts[5].Size, texts[4].Size);
}

// The preference's size index gives the base font in pixels (points x 96 / 72): on
// the screen 10, 9, 10, 12, 14, 16, 18 points, in print 9, 8, 9, 10, 11, 12, 14; an
// index out of the table takes the first entry's size.
TEST_F(DrawingPrimitivesTest, BaseFontSizesOfTheScreenAndPrintTables) {
    // Fractions of a pixel are dropped, not rounded: 14 points give 14 x 96 / 72 = 18.67, expected
    // as 18, and 8 points in print give 10.67, expected as 10. Indexes 7 and -1 lie just outside
    // the table's 0 to 6 and repeat the row of index 0.
    const struct {
        int32_t index, screen, print;
    } cases[] = {{0, 13, 12}, {1, 12, 10}, {2, 13, 12}, {3, 16, 13}, {4, 18, 14},
                 {5, 21, 16}, {6, 24, 18}, {7, 13, 12}, {-1, 13, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenBaseFontSize(c.index), c.screen) << c.index;
        EXPECT_EQ(PrintBaseFontSize(c.index), c.print) << c.index;
    }
}

}  // namespace qel::test
