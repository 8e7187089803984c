/*
 * Checks how two preference numbers become a font face, a point size, a table of six font
 * descriptions and the character metrics. Each test sets Preferences first and then calls
 * CreateScreenFonts, which fills the globals and measures the first font through a replaceable
 * hook. The last test swaps that hook to cover a measured font, a failed measurement and no hook
 * at all.
 */
#include <gtest/gtest.h>
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class ScreenFontsTest : public test::QelTest {};

TEST_F(ScreenFontsTest, FaceAndSizeFollowThePreferences) {
    struct Case { int16_t font, size; const char* face; int32_t points, height; };
    // Heights are points x 96 / 72, negated and with the fraction dropped: 8 points give 10.67 and
    // so -10, 14 give 18.67 and so -18. Size settings 0 and 2 both mean 10 points.
    const Case cases[] = {
        {0, 0, "MS Sans Serif", 10, -13},
        {1, 1, "Arial", 8, -10},
        {2, 2, "Times New Roman", 10, -13},
        {3, 3, "Courier New", 12, -16},
        {4, 4, "MS LineDraw", 14, -18},
        {5, 5, "Century SchoolBook", 18, -24},
        {6, 6, "Bookman Old Style", 24, -32},
        {7, 0, "System", 10, -13},
        // Values no dialog offers fall back instead of indexing past the lists.
        {99, 42, "MS Sans Serif", 10, -13},
        {-1, -1, "MS Sans Serif", 10, -13},
    };
    for (const auto& c : cases) {
        Preferences.ScreenFont = c.font;
        Preferences.ScreenFontSize = c.size;
        CreateScreenFonts();
        EXPECT_EQ(ScreenFontName, c.face) << c.font;
        EXPECT_EQ(ScreenFontPoints, c.points) << c.size;
        EXPECT_EQ(ScreenFontTable[0], (TScreenFontDesc{c.face, c.height, 400, false})) << c.size;
    }
}

TEST_F(ScreenFontsTest, TheSixFontsOfOneSetting) {
    Preferences.ScreenFont = 1;
    Preferences.ScreenFontSize = 3;  // 12 points: 16 pixels
    CreateScreenFonts();
    // The order of the entries counts, since the whole table is compared. At 16 pixels the two
    // small fonts take 14, while the full-size Symbol font takes 17.
    const std::array<TScreenFontDesc, 6> expected = {{
        {"Arial", -16, 400, false},
        {"Arial", -16, 700, false},
        {"Arial", -16, 400, true},
        {"Arial", -14, 400, false},
        {"Symbol", -17, 400, false},
        {"Symbol", -14, 400, false},
    }};
    EXPECT_EQ(ScreenFontTable, expected);
}

TEST_F(ScreenFontsTest, MetricsComeFromTheMeasuringHookScaledToTheScreen) {
    TScreenFontDesc measured;
    MeasureScreenFontHook = [&](const TScreenFontDesc& font, TScreenFontMetrics& m) {
        measured = font;
        // At 120 dots per inch the width 8.75 must come out as 8, so scaling drops the fraction
        // instead of rounding.
        m = TScreenFontMetrics{7, 16, 1, 3, 120};
        return true;
    };
    Preferences.ScreenFont = 2;
    Preferences.ScreenFontSize = 0;
    CreateScreenFonts();
    EXPECT_EQ(measured, ScreenFontTable[0]);
    EXPECT_EQ(ScreenCharWidth, 8);    // 7 x 120 / 96
    EXPECT_EQ(ScreenLineHeight, 25);  // (16 + 1 + 3) x 120 / 96

    // A font the display cannot measure, and the program without a display: the fixed
    // proportions stand in.
    MeasureScreenFontHook = [](const TScreenFontDesc&, TScreenFontMetrics&) { return false; };
    // The globals still hold 8 and 25 here, so a failed measurement has to overwrite them, not
    // leave them alone.
    MeasureScreenFont();
    EXPECT_EQ(ScreenCharWidth, 6);
    EXPECT_EQ(ScreenLineHeight, 16);
    MeasureScreenFontHook.Reset();
    MeasureScreenFont();
    EXPECT_EQ(ScreenCharWidth, 6);
    EXPECT_EQ(ScreenLineHeight, 16);
}

}  // namespace
}  // namespace qel
