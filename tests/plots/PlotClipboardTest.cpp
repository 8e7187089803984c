// The plot windows' own clipboard of texts and drawing objects: what Copy, Cut and
// Paste take, where the pasted records land and which marks they keep.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/model/PlotClipboard.h"
#include "plots/model/PlotWindowModel.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PlotClipboardTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{}, TScreenSize{1280, 1024});
        PlotClipboard() = {};
    }
    void TearDown() override {
        PlotClipboard() = {};
        QelTest::TearDown();
    }
    static TPlotWindow& W(int32_t n) { return *PlotWindow(n); }
    static TPlotTextItem& Text(int32_t window, const std::string& text, int16_t left, int16_t top, bool selected) {
        TPlotTextItem& t = W(window).NewText(text, 0, 0, 1, 12, 0, 2, 1);
        t.Extent = {left, top, static_cast<int16_t>(left + 40), static_cast<int16_t>(top + 14)};
        t.Selected = selected ? 1 : 0;
        return t;
    }
    static TDrawObject& Box(int32_t window, int16_t top, bool fixed, bool selected) {
        TDrawObject o;
        o.Kind = DrawRectangle;
        o.Bounds = {100, top, 160, static_cast<int16_t>(top + 30)};
        o.Fixed = fixed ? 1 : 0;
        o.Selected = selected ? 1 : 0;
        SetObjectHandles(o);
        W(window).Objects.push_back(o);
        return W(window).Objects.back();
    }
};

TEST_F(PlotClipboardTest, TwoCopiedTextsPastedTwiceGiveFourTextsFifteenPixelsLower) {
    Text(1, "a", 200, 40, true);
    Text(1, "b", 200, 80, true);
    Text(1, "left alone", 200, 120, false);
    ASSERT_TRUE(CopyPlotItems(W(1)));
    EXPECT_EQ(W(1).Texts.size(), 3u);  // copying takes nothing away
    ASSERT_TRUE(PastePlotItems(W(2)));
    ASSERT_TRUE(PastePlotItems(W(2)));
    ASSERT_EQ(W(2).Texts.size(), 4u);
    const int16_t tops[] = {55, 95, 55, 95};
    const char* texts[] = {"a", "b", "a", "b"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(W(2).Texts[k].Text, texts[k]);
        EXPECT_EQ(W(2).Texts[k].Extent[1], tops[k]);
        EXPECT_EQ(W(2).Texts[k].Extent[3], tops[k] + 14);
        EXPECT_EQ(W(2).Texts[k].Extent[0], 200);
        EXPECT_EQ(W(2).Texts[k].Selected, 0);
        EXPECT_EQ(W(2).Texts[k].Size, 12);
    }
}

TEST_F(PlotClipboardTest, CutTextsLeaveTheirWindowAndComeBackInTheirPlaces) {
    Text(1, "keep", 10, 10, false);
    Text(1, "move", 200, 40, true);
    CutPlotItems(W(1));
    ASSERT_EQ(W(1).Texts.size(), 1u);
    EXPECT_EQ(W(1).Texts[0].Text, "keep");
    EXPECT_EQ(PlotClipboardTexts(), 1);
    ASSERT_TRUE(PastePlotItems(W(3)));
    ASSERT_EQ(W(3).Texts.size(), 1u);
    EXPECT_EQ(W(3).Texts[0].Text, "move");
    EXPECT_EQ(W(3).Texts[0].Extent[1], 40);
    // An unmeasured text stays unmeasured when it is pasted lower.
    W(1).Texts[0].Extent = {10, 10, UnmeasuredExtent, UnmeasuredExtent};
    W(1).Texts[0].Selected = 1;
    ASSERT_TRUE(CopyPlotItems(W(1)));
    ASSERT_TRUE(PastePlotItems(W(1)));
    EXPECT_EQ(W(1).Texts[1].Extent, (TSmallRectArray{10, 25, UnmeasuredExtent, UnmeasuredExtent}));
}

TEST_F(PlotClipboardTest, CopiedObjectsLoseTheirFixedMarkCutOnesKeepItAndBothPasteLower) {
    struct Case {
        bool cut;
        uint8_t fixedAfterPaste;
        std::size_t leftInWindow;
    };
    for (const Case c : {Case{false, 0, 1}, Case{true, 1, 0}}) {
        W(1).DisposeAll();
        W(2).DisposeAll();
        Box(1, 50, true, true);
        if (c.cut) CutPlotItems(W(1));
        else ASSERT_TRUE(CopyPlotItems(W(1)));
        EXPECT_EQ(W(1).Objects.size(), c.leftInWindow) << c.cut;
        ASSERT_TRUE(PastePlotItems(W(2)));
        ASSERT_TRUE(PastePlotItems(W(2)));
        ASSERT_EQ(W(2).Objects.size(), 2u);
        for (const TDrawObject& o : W(2).Objects) {
            EXPECT_EQ(o.Bounds, (TSmallRect{100, 65, 160, 95})) << c.cut;
            EXPECT_EQ(o.Fixed, c.fixedAfterPaste) << c.cut;
            EXPECT_EQ(o.Selected, 0);
            // The grab squares follow the box: the top side's middle.
            EXPECT_EQ(o.Handles[1], HandleAround(130, 65));
        }
    }
}

TEST_F(PlotClipboardTest, TextsGoBeforeObjectsAndTheClipboardHoldsOneKindOnly) {
    Box(1, 50, false, true);
    ASSERT_TRUE(CopyPlotItems(W(1)));
    EXPECT_EQ(PlotClipboardObjects(), 1);
    // Texts and objects selected together: the texts are taken, the objects dropped
    // from the clipboard.
    Text(1, "t", 20, 20, true);
    ASSERT_TRUE(CopyPlotItems(W(1)));
    EXPECT_EQ(PlotClipboardTexts(), 1);
    EXPECT_EQ(PlotClipboardObjects(), 0);
    // Cut takes the texts only; the selected box stays in the window.
    CutPlotItems(W(1));
    EXPECT_TRUE(W(1).Texts.empty());
    ASSERT_EQ(W(1).Objects.size(), 1u);
    EXPECT_EQ(W(1).Objects[0].Selected, 0);
    // Nothing selected: nothing is copied and the clipboard keeps what it had.
    EXPECT_FALSE(CopyPlotItems(W(1)));
    EXPECT_EQ(PlotClipboardTexts(), 1);
    ASSERT_TRUE(PastePlotItems(W(4)));
    EXPECT_EQ(W(4).Texts.size(), 1u);
    EXPECT_EQ(PlotClipboardTexts(), 1);  // pasting keeps the clipboard
    PlotClipboard() = {};
    EXPECT_FALSE(PastePlotItems(W(5)));
    EXPECT_TRUE(W(5).Texts.empty());
}

}  // namespace
}  // namespace qel
