// The rules behind the object dialogs and the Format Text Item dialog: what OK gives
// the edited object and the other selected ones, the fill-style choices, Apply, OK
// and Cancel of new texts, several texts taking only what changed, the angle choice
// with markup and the symbol grids.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "plots/model/DrawObjectDialogRules.h"
#include "plots/model/DrawObjectGeometry.h"
#include "plots/model/FormatTextDialogModel.h"

namespace qel {
namespace {

TDrawObject Shape(uint8_t kind, bool selected) {
    TDrawObject o;
    o.Kind = kind;
    o.Selected = selected;
    SetSmallRect(o.Bounds, 60, 40, 10, 20);  // drawn from lower right to upper left
    SetObjectHandles(o);
    return o;
}

TEST(ObjectDialogRules, ALinesSettingsGiveASelectedRectangleItsHeadSizeAsRoundness) {
    std::vector<TDrawObject> objects = {Shape(DrawRectangle, true), Shape(DrawLine, true), Shape(DrawEllipse, false)};
    objects[1].LineType = 9;  // clamped into 1..3 when shown
    const int32_t edited = LineDialogObject(objects);
    ASSERT_EQ(edited, 1);
    TLineDialogSettings s = LineDialogSettingsOf(objects[1]);
    EXPECT_EQ(objects[1].LineType, 3);
    s.LineColor = 0x0000FF;
    s.ArrowType = 2;
    s.ArrowSize = 6;
    s.DoubleArrow = true;
    s.Moveable = false;
    ApplyLineDialog(objects, edited, s);
    EXPECT_EQ(objects[1].SingleArrow, 0);
    EXPECT_EQ(objects[1].Fixed, 1);
    EXPECT_EQ(objects[0].LineColor, 0x0000FF);
    EXPECT_EQ(objects[0].LineType, 3);
    EXPECT_EQ(objects[0].ArrowType, 2);
    EXPECT_EQ(objects[0].ArrowSize, 6);  // the rectangle's corner roundness
    EXPECT_EQ(objects[0].Fixed, 1);
    EXPECT_EQ(objects[2].LineColor, 0);  // not selected: untouched
    for (const TDrawObject& o : objects) EXPECT_EQ(o.Selected, 0);
}

TEST(ObjectDialogRules, ARectanglesSettingsGiveASelectedLineNoHeadAndTheRoundness) {
    std::vector<TDrawObject> objects = {Shape(DrawLine, true), Shape(DrawRectangle, true)};
    objects[0].ArrowType = 1;
    const int32_t edited = BoxDialogObject(objects);
    ASSERT_EQ(edited, 1);
    TBoxDialogSettings s = BoxDialogSettingsOf(objects[1], 2);
    EXPECT_EQ(objects[1].Bounds, (TSmallRect{10, 20, 60, 40}));  // normalised and kept
    EXPECT_FALSE(s.LocationEnabled);                               // two selected
    s.Roundness = 5;
    s.FillStyle = 4;
    s.FillColor = 0x00FF00;
    s.Left = 500;  // ignored while the location is off
    ApplyBoxDialog(objects, edited, s);
    EXPECT_EQ(objects[1].Bounds, (TSmallRect{10, 20, 60, 40}));
    EXPECT_EQ(objects[0].ArrowType, 0);
    EXPECT_EQ(objects[0].ArrowSize, 5);
    EXPECT_EQ(objects[0].FillStyle, 4);
    // One object alone takes its location and size, with new handles.
    std::vector<TDrawObject> one = {Shape(DrawEllipse, true)};
    TBoxDialogSettings e = BoxDialogSettingsOf(one[0], 1);
    EXPECT_TRUE(e.LocationEnabled);
    EXPECT_EQ(e.Width, 50);
    e.Left = 100;
    e.Top = 100;
    e.Width = 40;
    e.Height = 20;
    e.Roundness = 30;
    ApplyBoxDialog(one, 0, e);
    EXPECT_EQ(one[0].Bounds, (TSmallRect{100, 100, 140, 120}));
    EXPECT_EQ(one[0].Handles[3], (TSmallRect{117, 117, 123, 123}));
    EXPECT_EQ(one[0].ArrowSize, 0);  // an ellipse has no corners
}

TEST(ObjectDialogRules, DeleteRemovesOnlyTheSelectedOfItsKindAndFillChoicesFollowEachOther) {
    std::vector<TDrawObject> objects = {Shape(DrawLine, true), Shape(DrawRectangle, true), Shape(DrawLine, false)};
    DeleteSelectedLines(objects);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Kind, DrawRectangle);
    DeleteSelectedBoxes(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Kind, DrawLine);
    EXPECT_EQ(FillColorForStyle(0, 0x123456), 0xFFFFFF);
    EXPECT_EQ(FillColorForStyle(3, 0x123456), 0x123456);
    EXPECT_EQ(FillStyleForColor(0, 0x0000FF), 1);
    EXPECT_EQ(FillStyleForColor(0, 0xFFFFFF), 0);
    EXPECT_EQ(FillStyleForColor(5, 0x0000FF), 5);
}

class FormatTextDialogModelTest : public ::testing::Test {
protected:
    void SetUp() override { CreatePlotWindows(DefaultPreferences); }
    void TearDown() override { DisposeAllPlotWindows(); }
    TPlotWindow& W() { return *PlotWindow(1); }
};

TEST_F(FormatTextDialogModelTest, ApplyTwiceReappliesOkDropsTheUntouchedNewTextCancelRemovesAll) {
    W().NewText("kept", 0, 0, 0, 10, 0, 0, 0);
    {
        TFormatTextDialogModel d(W(), -1, -1);
        ASSERT_EQ(W().Texts.size(), 2u);
        EXPECT_EQ(W().Texts[1].Text, "New Text");
        EXPECT_LT(W().Texts[1].Pending, 0);
        TTextDialogSettings s = d.Initial();
        s.Text = "first";
        d.TextTyped();
        ASSERT_TRUE(d.Apply(s));
        ASSERT_EQ(W().Texts.size(), 3u);
        EXPECT_EQ(W().Texts[1].Text, "first");
        EXPECT_EQ(W().Texts[1].Pending, 0);
        EXPECT_EQ(W().Texts[2].Extent[1], W().Texts[1].Extent[1] + 20);
        // Apply again without typing: the settings go to "first", nothing is added.
        s.Size = "14";
        ASSERT_TRUE(d.Apply(s));
        EXPECT_EQ(W().Texts.size(), 3u);
        EXPECT_EQ(W().Texts[1].Size, 14);
        // OK now drops the untouched "New Text".
        ASSERT_TRUE(d.Ok(s));
        ASSERT_EQ(W().Texts.size(), 2u);
        EXPECT_EQ(W().Texts[1].Text, "first");
    }
    {
        TFormatTextDialogModel d(W(), -1, -1);
        TTextDialogSettings s = d.Initial();
        d.TextTyped();
        s.Text = "second";
        ASSERT_TRUE(d.Apply(s));
        d.TextTyped();
        s.Text = "third";
        ASSERT_TRUE(d.Apply(s));
        EXPECT_EQ(W().Texts.size(), 5u);
        d.Cancel();
        EXPECT_EQ(W().Texts.size(), 2u);  // everything since the dialog opened
    }
}

TEST_F(FormatTextDialogModelTest, ASizeThatIsNotAWholeNumberStoresNothing) {
    W().NewText("note", 0, 0, 0, 10, 0, 0, 0);
    TFormatTextDialogModel d(W(), 0, -1);
    TTextDialogSettings s = d.Initial();
    s.Text = "changed";
    for (const char* bad : {"12.5", "", "x", "0", "1000"}) {
        s.Size = bad;
        EXPECT_FALSE(d.Ok(s)) << bad;
        EXPECT_EQ(W().Texts[0].Text, "note") << bad;
    }
    s.Size = " 12 ";
    EXPECT_TRUE(d.Ok(s));
    EXPECT_EQ(W().Texts[0].Size, 12);
    EXPECT_EQ(W().Texts[0].Text, "changed");
}

TEST_F(FormatTextDialogModelTest, SeveralSelectedTextsTakeOnlyWhatChanged) {
    for (int16_t k = 0; k < 3; ++k) {
        TPlotTextItem& t = W().NewText("t" + std::to_string(k), 0, 0, 0, static_cast<int16_t>(10 + k), 0, k, 0);
        t.Selected = k < 2;
        t.Angle = 120;  // beyond 90: reset when edited
    }
    TFormatTextDialogModel d(W(), 1, 0);
    EXPECT_TRUE(d.SeveralTexts());
    EXPECT_EQ(d.Edited(), 0);
    EXPECT_EQ(W().Texts[0].Angle, 0);
    TTextDialogSettings s = d.Initial();
    s.Color = 4;       // changed: given to the other selected text
    s.Style = 1;       // always given
    s.Text = "ignored";
    ASSERT_TRUE(d.Ok(s));
    EXPECT_EQ(W().Texts[0].Text, "t0");
    EXPECT_EQ(W().Texts[1].Color, 4);
    EXPECT_EQ(W().Texts[1].Size, 11);  // the size was not changed: its own stays
    EXPECT_EQ(W().Texts[1].Style, 1);
    EXPECT_EQ(W().Texts[2].Color, 2);  // not selected
}

TEST(FormatTextRules, AngleChoiceAndSymbolGrids) {
    EXPECT_TRUE(AngleChoiceAllowed("Pressure [kPa]"));
    EXPECT_FALSE(AngleChoiceAllowed("x_i = 5"));
    EXPECT_FALSE(AngleChoiceAllowed("m\\u2\\"));
    EXPECT_EQ(SymbolGridChars(1)[0], 'a');
    EXPECT_EQ(SymbolGridChars(1)[23], 'w');
    EXPECT_EQ(SymbolGridChars(2)[7], 'Q');
    EXPECT_EQ(SymbolGridChars(3)[6], 176);
    EXPECT_EQ(SymbolGridInsertion(3, 7).Text, std::string(1, static_cast<char>(176)));
    EXPECT_EQ(SymbolGridInsertion(3, 22).Text, "\\.");
    EXPECT_EQ(SymbolGridInsertion(3, 23).Text, "\\_");
    EXPECT_EQ(SymbolGridInsertion(3, 24).Text, "\\^");
    const TSymbolInsertion omega = SymbolGridInsertion(1, 24);
    EXPECT_EQ(omega.Text, "\\sw\\");
    EXPECT_EQ(omega.Caret, 3u);
    EXPECT_TRUE(SymbolGridInsertion(2, 25).Text.empty());
}

// In diagram mode the dialogs see only the objects of their diagram window: the
// object shown, what OK gives to the other selected ones, Delete, and a line's
// "Moveable" given to every object of the window.
TEST(DrawObjectDialogRules, DiagramModeKeepsToItsWindow) {
    auto on = [](uint8_t kind, bool selected, int16_t window) {
        TDrawObject o = Shape(kind, selected);
        o.DiagramWindow = window;
        o.Fixed = 1;
        return o;
    };
    std::vector<TDrawObject> objects = {on(DrawLine, true, 0), on(DrawLine, true, 1), on(DrawRectangle, true, 1),
                                        on(DrawRectangle, false, 1), on(DrawEllipse, true, 0)};
    EXPECT_EQ(LineDialogObject(objects, 1), 1);
    EXPECT_EQ(LineDialogObject(objects, 2), -1);
    EXPECT_EQ(BoxDialogObject(objects, 0), 4);
    TLineDialogSettings s;
    s.LineColor = 0x0000FF;
    s.LineType = 2;
    s.Moveable = true;
    ApplyLineDialog(objects, 1, s, 1);
    EXPECT_EQ(objects[1].LineColor, 0x0000FF);
    EXPECT_EQ(objects[2].LineType, 2);
    EXPECT_EQ(objects[0].LineType, 1);      // window 0 untouched
    EXPECT_EQ(objects[4].LineColor, 0);
    EXPECT_EQ(objects[3].Fixed, 0);         // every object of window 1
    EXPECT_EQ(objects[0].Fixed, 1);
    objects[0].Selected = objects[1].Selected = 1;
    DeleteSelectedLines(objects, 1);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].DiagramWindow, 0);
    EXPECT_EQ(objects[1].Kind, DrawRectangle);
}

}  // namespace
}  // namespace qel
