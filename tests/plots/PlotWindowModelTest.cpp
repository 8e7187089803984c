// The ten plot windows apart from any widget: made at start-up from the preferences,
// emptied by DisposeAll and the model reset, and given new texts.
#include <gtest/gtest.h>
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/MainWindowState.h"
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// Sizes come as width, height, left, top, while a plot area is left, top, right, bottom, so this
// PlotSize becomes {50, 20, 450, 320}. Within each text array the first three values differ, so a
// test can tell which axis received which entry.
TPreferences PlotPreferences() {
    TPreferences p;
    p.PlotSize = {400, 300, 50, 20};  // width, height, left, top
    p.PlotTextColors = {1, 2, 3, 4};
    p.PlotTextStyles = {1, 2, 4, 0};
    p.PlotTextFonts = {2, 3, 5, 0};
    p.PlotTextSizes = {8, 9, 11, 0};
    p.PlotBorderThick = 1;
    p.PlotBorderColor = 12;
    p.PlotGridlines = 1;
    p.PlotGridColor = 10;
    p.TickSizes = {7, 4};
    return p;
}

class PlotWindowModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // The screen is larger than the 520 x 380 window these preferences give, so no size is cut
        // here; the screen limit has its own test.
        CreatePlotWindows(PlotPreferences(), TScreenSize{1280, 1024});
    }
    // A window holding one line of two points, a text and a drawing object.
    static TPlotWindow& Filled(int32_t n) {
        // PlotWindow gives a null pointer outside 1 to 10 and nothing checks for it here, so n
        // must lie in that range.
        TPlotWindow& w = *PlotWindow(n);
        TPlotCurve c;
        c.PointCount = 2;
        c.XData = {1, 2};
        c.YData = {3, 4};
        w.Curves.push_back(c);
        w.NewText("label", 0, 0, 1, 10, 0, 0, 0);
        w.Objects.push_back(TDrawObject{});
        TPlotTextItem title;
        title.Text = "Efficiency";
        // The caption is moved away from the default "Plot Window n", otherwise the tests could
        // not see that emptying the window puts the default back.
        w.SetCaption(title);
        // The window must be shown first, or the later check that it is hidden would pass without
        // DisposeAll doing anything.
        w.Show();
        return w;
    }
};

TEST_F(PlotWindowModelTest, TenHiddenEmptyWindowsOfKindsNineToEighteen) {
    for (int32_t n = 1; n <= 10; ++n) {
        const TPlotWindow* w = PlotWindow(n);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->Number(), n);
        // Plot windows take the kinds after 8: window 1 is kind 9 and window 10 is kind 18.
        EXPECT_EQ(w->Kind(), 8 + n);
        EXPECT_EQ(w->Caption(), "Plot Window " + std::to_string(n));
        EXPECT_FALSE(w->Shown());
        EXPECT_FALSE(w->HasPlot());
    }
    // Windows count from 1, so both 0 and 11 lie outside and give a null pointer instead of a
    // neighbouring window.
    EXPECT_EQ(PlotWindow(0), nullptr);
    EXPECT_EQ(PlotWindow(11), nullptr);
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(PlotWindowModelTest, ANewWindowTakesItsSettingsFromThePreferences) {
    const TPlotWindow& w = *PlotWindow(3);
    const TPlotSettings& s = w.Settings;
    // Right is left plus width, 50 + 400 = 450, and bottom is top plus height, 20 + 300 = 320. The
    // old right and bottom below start equal to these.
    EXPECT_EQ(s.PlotArea, (TSmallRectArray{50, 20, 450, 320}));
    EXPECT_EQ(w.OldPlotRight, 450);
    EXPECT_EQ(w.OldPlotBottom, 320);
    // With this area the window reaches 70 past the plot's right edge at 450 and 60 below its
    // bottom at 320.
    EXPECT_EQ(w.ClientWidth(), 520);
    EXPECT_EQ(w.ClientHeight(), 380);
    // [1] X, [2] left Y, [3] right Y.
    EXPECT_EQ(s.AxisTextColor[1], 1);
    // Preference arrays count from 0 and the settings from 1, so the right Y axis at [3] takes
    // PlotTextColors[2], which is 3.
    EXPECT_EQ(s.AxisTextColor[3], 3);
    EXPECT_EQ(s.AxisTextStyle[2], 2);
    EXPECT_EQ(s.AxisTextStyle[3], 4);
    EXPECT_EQ(s.AxisTextFont[1], 2);
    EXPECT_EQ(s.AxisTextFont[3], 5);
    EXPECT_EQ(s.AxisTextSize[2], 9);
    EXPECT_EQ(s.ThickBorder, 1);
    EXPECT_EQ(s.BorderColor, 12);
    EXPECT_EQ(s.GridLineStyle, 1);
    EXPECT_EQ(s.GridColor, 10);
    EXPECT_EQ(s.MajorTickSize, 7);
    EXPECT_EQ(s.MinorTickSize, 4);
    // PlotPreferences sets none of these last four; they are the state a window has before
    // anything is plotted in it.
    EXPECT_EQ(s.InitFlag, 1);
    EXPECT_EQ(s.ShowBandKey, 1);
    EXPECT_EQ(s.ToolBarVisible, 0);
    EXPECT_EQ(s.PropertySubstance, 0);
}

TEST_F(PlotWindowModelTest, AWindowWiderThanTheScreenFitsTheScreen) {
    // This replaces the windows made in SetUp. The plot would need 520 x 380, so both directions
    // exceed 500 x 350 and both are cut.
    CreatePlotWindows(PlotPreferences(), TScreenSize{500, 350});
    EXPECT_EQ(PlotWindow(1)->ClientWidth(), 500);
    EXPECT_EQ(PlotWindow(1)->ClientHeight(), 350);
}

TEST_F(PlotWindowModelTest, DisposeAllEmptiesAndHidesButKeepsTheSettings) {
    TPlotWindow& w = Filled(4);
    // 3 differs from the preferred grid colour 10, so a DisposeAll that went back to the
    // preferences would fail the comparison at the end.
    w.Settings.GridColor = 3;
    ASSERT_EQ(PlotWindowsWithPlots(), 1);
    // This has to be a copy: a reference would compare the settings with themselves after
    // DisposeAll.
    const TPlotSettings settings = w.Settings;
    w.DisposeAll();
    EXPECT_TRUE(w.Curves.empty());
    EXPECT_TRUE(w.Texts.empty());
    EXPECT_TRUE(w.Objects.empty());
    EXPECT_FALSE(w.Shown());
    EXPECT_EQ(w.Caption(), "Plot Window 4");
    EXPECT_EQ(w.Settings, settings);
}

TEST_F(PlotWindowModelTest, ANewTextStandsBelowTheMiddleOfThePlotAreaUnmeasured) {
    TPlotWindow& w = *PlotWindow(1);
    // Of the arguments after the text, the second is the legend curve (2), the third the font (3),
    // the fourth the size (14) and the sixth the colour (5). The text is 10 characters longer than
    // an item keeps.
    const TPlotTextItem& t = w.NewText(std::string(90, 'a'), 1, 2, 3, 14, 1, 5, 1);
    // Left and top are already placed, while 999 fills right and bottom until the text is
    // measured. The saved extent starts out the same.
    EXPECT_EQ(t.Extent, (TSmallRectArray{225, 35, 999, 999}));
    EXPECT_EQ(t.SavedExtent, (TSmallRectArray{225, 35, 999, 999}));
    EXPECT_EQ(t.Text.size(), 80u);
    EXPECT_EQ(t.Orientation, 1);
    EXPECT_EQ(t.LegendCurve, 2);
    EXPECT_EQ(t.Font, 3);
    EXPECT_EQ(t.Size, 14);
    EXPECT_EQ(t.Style, 1);
    EXPECT_EQ(t.Color, 5);
    EXPECT_EQ(t.Opaque, 1);
    EXPECT_EQ(t.Framed, 0);
    EXPECT_EQ(t.Angle, 0);
    EXPECT_EQ(t.Pending, 0);
    // NewText adds the item to the window itself, so a caller must not push it a second time.
    EXPECT_EQ(w.Texts.size(), 1u);
}

TEST_F(PlotWindowModelTest, ACaptionIsCutToEightyCharacters) {
    // SetCaption takes a whole text item, but the cut shows in its text: 100 characters go in and
    // the first 80 remain.
    TPlotTextItem title;
    title.Text = std::string(100, 'c');
    PlotWindow(2)->SetCaption(title);
    EXPECT_EQ(PlotWindow(2)->Caption(), std::string(80, 'c'));
}

TEST_F(PlotWindowModelTest, TheModelResetEmptiesEveryWindow) {
    // The main module has to exist before the model is reset, and ASSERT ends the test here if it
    // could not be made.
    ASSERT_NE(CreateMainModule(), nullptr);
    Filled(2);
    // Two windows that are not neighbours are filled, so a reset that stopped after the first
    // filled one would leave a count of 1.
    Filled(7);
    ResetModel();
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
    EXPECT_EQ(PlotWindow(7)->Caption(), "Plot Window 7");
    DestroyModelStore();
}

using PlotWindowStartupTest = test::SolvedTextTest;

TEST_F(PlotWindowStartupTest, TheProgramStartMakesTheWindowsFromTheStoredPreferences) {
    // The fixture started the program once; windows made since are made again.
    CreatePlotWindows(PlotPreferences());
    // The windows now standing come from PlotPreferences. Only a start that makes them anew from
    // the stored Preferences can give the area expected below.
    DestroyMainWindowState();
    ASSERT_TRUE(CreateMainWindowState());
    for (int32_t n = 1; n <= 10; ++n) {
        ASSERT_NE(PlotWindow(n), nullptr);
        EXPECT_FALSE(PlotWindow(n)->Shown());
    }
    // The area is worked out from the stored preferences, so the test holds for whatever sizes
    // they contain. The sums are int, and braces refuse to narrow a non-constant int to 16 bits
    // without the casts.
    const TSmallRectArray expected{Preferences.PlotSize[2], Preferences.PlotSize[3],
                                   static_cast<int16_t>(Preferences.PlotSize[2] + Preferences.PlotSize[0]),
                                   static_cast<int16_t>(Preferences.PlotSize[3] + Preferences.PlotSize[1])};
    EXPECT_EQ(PlotWindow(10)->Settings.PlotArea, expected);
}

}  // namespace
}  // namespace qel
