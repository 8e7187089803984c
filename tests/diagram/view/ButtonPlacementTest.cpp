// Where new buttons go and how buttons are dragged in edit mode: never onto another
// button, a text item or the tool bar, always in view; a drag moves a button by the
// mouse's movement and keeps it inside the window's corner.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "diagram/view/ButtonDrag.h"
#include "diagram/view/ButtonPlacement.h"
#include "diagram/view/DiagramScrollExtent.h"

namespace qel::diagram {
namespace {

// Edges go in as left, top, right, bottom, not as a width and height: Rect(10, 10, 90, 35) is 80
// wide and 25 high.
TSmallRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    TSmallRect s;
    SetSmallRect(s, l, t, r, b);
    return s;
}

// Right and Bottom count as just outside the rectangle, so two that only touch, one ending at 90
// and the other starting there, do not overlap.
bool Overlap(const TSmallRect& a, const TSmallRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Window 0 is the main diagram window; a higher number puts the button on a child window.
TPlotButton ButtonAt(const TSmallRect& r, int32_t window = 0) {
    TPlotButton b;
    b.Bounds = r;
    b.WindowNumber = window;
    return b;
}

// Each row asks for an 80 x 25 button on window 0 and names the exact rectangle expected, so a
// change to the margin, the spacing or the search order shows up here.
TEST(NewButtonPlace, GoesWhereNothingStandsInView) {
    struct Case {
        const char* what;
        // Fills an empty model with whatever already stands in the window before the place is
        // sought.
        std::function<void(TDiagramModel&)> setUp;
        TIntRect view;
        std::optional<TIntRect> toolBar;
        TSmallRect expected;
    };
    // The first choice is 10 in from the corner of the view, so a view starting at 200, 100 gives
    // 210, 110. The other expected places lie at multiples of 5 past what blocks them: a button
    // ending at 90 gives 95, a tool bar ending at 45 gives 50.
    const Case cases[] = {
        {"an empty window: the standard corner", [](TDiagramModel&) {}, {0, 0, 400, 300}, std::nullopt,
         Rect(10, 10, 90, 35)},
        {"a scrolled window: the corner of the part in view", [](TDiagramModel&) {}, {200, 100, 600, 400},
         std::nullopt, Rect(210, 110, 290, 135)},
        {"beside the last button, not on it",
         [](TDiagramModel& d) { d.Buttons.push_back(ButtonAt(Rect(10, 10, 90, 35))); }, {0, 0, 400, 300},
         std::nullopt, Rect(95, 10, 175, 35)},
        {"a button of another window does not count",
         [](TDiagramModel& d) { d.Buttons.push_back(ButtonAt(Rect(10, 10, 90, 35), 1)); }, {0, 0, 400, 300},
         std::nullopt, Rect(10, 10, 90, 35)},
        {"below the tool bar that spans the top", [](TDiagramModel&) {}, {0, 0, 400, 300},
         TIntRect{15, 15, 400, 45}, Rect(10, 50, 90, 75)},
        {"below a short tool bar, not beside it on its row", [](TDiagramModel&) {}, {0, 0, 400, 300},
         TIntRect{15, 15, 120, 45}, Rect(10, 50, 90, 75)},
        {"beside a shown Save button",
         [](TDiagramModel& d) {
             // Visible is what makes these bounds count; the next row keeps the same bounds
             // without it and gets the corner.
             d.Save.Visible = true;
             d.Save.Bounds = Rect(0, 0, 100, 40);
         },
         {0, 0, 400, 300}, std::nullopt, Rect(105, 10, 185, 35)},
        {"a hidden Save button takes no room",
         [](TDiagramModel& d) { d.Save.Bounds = Rect(0, 0, 100, 40); }, {0, 0, 400, 300}, std::nullopt,
         Rect(10, 10, 90, 35)},
        {"not over a text item (an unmeasured one is taken 60 x 16)",
         [](TDiagramModel& d) {
             // Taken as 60 wide, the item reaches from 12 to 72, and the new button goes to 75.
             TDiagramTextItem t;
             t.Bounds = {12, 12, NotMeasured, NotMeasured};
             d.TextItems.push_back(t);
         },
         {0, 0, 400, 300}, std::nullopt, Rect(75, 10, 155, 35)},
        {"a window with no free place: its corner in view",
         [](TDiagramModel& d) { d.Buttons.push_back(ButtonAt(Rect(0, 0, 120, 60))); }, {0, 0, 100, 50},
         std::nullopt, Rect(10, 10, 90, 35)},
    };
    for (const Case& c : cases) {
        // A fresh model for each row keeps one row's buttons out of the next.
        TDiagramModel d;
        c.setUp(d);
        EXPECT_EQ(PlaceNewButton(d, 0, 80, 25, c.view, c.toolBar), c.expected) << c.what;
    }
}

TEST(NewButtonPlace, ButtonsMadeOneAfterAnotherNeverCoverEachOtherOrTheToolBar) {
    TDiagramModel d;
    // The bar leaves only 40 units free at its right, less than the narrowest button, so the
    // buttons have to go below it.
    const TIntRect bar{15, 15, 360, 45};
    for (int i = 0; i < 12; ++i) {
        // Every button starts at the same corner, under the bar, with a width growing from 70 to
        // 125. Together they are 1170 wide in a view of 400, so they need several rows.
        d.Buttons.push_back(ButtonAt(Rect(10, 10, 10 + 70 + 5 * i, 35)));
        PlaceListedButton(d, d.Buttons.size() - 1, {0, 0, 400, 300}, bar);
    }
    for (std::size_t i = 0; i < d.Buttons.size(); ++i) {
        const TSmallRect& b = d.Buttons[i].Bounds;
        EXPECT_FALSE(Overlap(b, Rect(bar.Left, bar.Top, bar.Right, bar.Bottom))) << i;
        EXPECT_GE(b.Left, 0);
        EXPECT_LE(b.Right, 400);
        EXPECT_LE(b.Bottom, 300);
        EXPECT_EQ(b.Right - b.Left, 70 + 5 * static_cast<int>(i)) << "the size stays";
        // Comparing only with earlier buttons still covers each pair once.
        for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(Overlap(b, d.Buttons[k].Bounds)) << i << " on " << k;
    }
}

// A form button with no width counts as never placed. The first call gives it one, 95 to 155, so
// the second call must leave it alone even though its new bounds lie on the listed button.
TEST(NewButtonPlace, AFormButtonThatHasAPlaceKeepsIt) {
    TDiagramModel d;
    d.Buttons.push_back(ButtonAt(Rect(10, 10, 90, 35)));
    TFormButton& load = d.Load;
    load.Visible = true;
    PlaceFormButtonIfNew(d, 0, load, 60, {0, 0, 400, 300}, std::nullopt);
    EXPECT_EQ(load.Bounds, Rect(95, 10, 155, 35)) << "never placed: a free place";
    load.Bounds = Rect(10, 10, 70, 35);  // put there by the user or a document
    PlaceFormButtonIfNew(d, 0, load, 60, {0, 0, 400, 300}, std::nullopt);
    EXPECT_EQ(load.Bounds, Rect(10, 10, 70, 35));
}

TEST(ButtonDragging, FollowsTheMouseAndStaysInsideTheWindowsCorner) {
    struct Case {
        TPoint to;
        TSmallRect expected;
    };
    // The button starts at 100, 100 and is grabbed at 500, 400; only the difference from that
    // point matters. Releasing at 300, 200 would put it at -100, -100, so it is held at 0, 0 with
    // its size kept.
    const Case cases[] = {
        {{530, 420}, Rect(130, 120, 210, 145)},  // by (+30, +20)
        {{300, 200}, Rect(0, 0, 80, 25)},        // far past the corner: held at 0, 0
        {{480, 500}, Rect(80, 200, 160, 225)},
    };
    for (const Case& c : cases) {
        TDiagramModel d;
        d.Buttons.push_back(ButtonAt(Rect(100, 100, 180, 125)));
        // Set to saved first, so that the 0 checked below can only come from the drag.
        DocumentSaved = 1;
        TButtonDrag drag;
        ASSERT_TRUE(drag.Begin(d, 0, {DraggedButton::Listed, 0}, {500, 400}));
        drag.Move({510, 405});
        EXPECT_EQ(d.Buttons[0].Bounds, Rect(100, 100, 180, 125)) << "stored only at the release";
        // The release point decides the result; the earlier move to 510, 405 leaves no trace in
        // it.
        EXPECT_TRUE(drag.End(c.to));
        EXPECT_EQ(d.Buttons[0].Bounds, c.expected);
        EXPECT_EQ(DocumentSaved, 0);
    }
}

TEST(ButtonDragging, AClickInPlaceChangesNothing) {
    TDiagramModel d;
    d.Main.Calculate.Visible = true;
    d.Main.Calculate.Bounds = Rect(40, 40, 120, 65);
    DocumentSaved = 1;
    TButtonDrag drag;
    ASSERT_TRUE(drag.Begin(d, 0, {DraggedButton::Calculate, 0}, {60, 50}));
    // The mouse wanders off and comes back, so the net movement is zero: End reports no change and
    // the document still counts as saved.
    drag.Move({90, 90});
    EXPECT_FALSE(drag.End({60, 50}));
    EXPECT_EQ(d.Main.Calculate.Bounds, Rect(40, 40, 120, 65));
    EXPECT_EQ(DocumentSaved, 1);
}

// A Calculate button stored without a size (drawn at its standard size) keeps the
// size it shows once dragged: a button of no width would count as never placed.
TEST(ButtonDragging, AnUnsizedButtonIsStoredWithItsShownSize) {
    TDiagramModel d;
    d.Main.Calculate.Visible = true;
    d.Main.Calculate.Bounds = Rect(40, 40, 40, 40);
    TButtonDrag drag;
    // The last argument is the size shown on screen, used because the stored bounds are empty. The
    // drag is +100 both ways, so 40, 40 becomes 140, 140 and the far corner 220, 165.
    ASSERT_TRUE(drag.Begin(d, 0, {DraggedButton::Calculate, 0}, {60, 50}, {80, 25}));
    EXPECT_TRUE(drag.End({160, 150}));
    EXPECT_EQ(d.Main.Calculate.Bounds, Rect(140, 140, 220, 165));
}

TEST(ButtonDragging, OnlyTheWindowsOwnButtonsAreDragged) {
    TDiagramModel d;
    THotArea a;
    a.Name = "Pump";
    // The first hot area brings window 1 into being, which the listed button below belongs to.
    d.HotAreas.push_back(a);
    d.Buttons.push_back(ButtonAt(Rect(10, 10, 90, 35), 1));
    TButtonDrag drag;
    EXPECT_FALSE(drag.Begin(d, 0, {DraggedButton::Listed, 0}, {0, 0})) << "a button of window 1";
    EXPECT_FALSE(drag.Begin(d, 1, {DraggedButton::Save, 0}, {0, 0})) << "Save lives on the main window";
    // An index past the end of the list is refused, and the refusals leave the same drag object
    // ready for the valid Begin that follows.
    EXPECT_FALSE(drag.Begin(d, 0, {DraggedButton::Listed, 5}, {0, 0}));
    EXPECT_TRUE(drag.Begin(d, 1, {DraggedButton::Listed, 0}, {0, 0}));
    EXPECT_TRUE(drag.End({5, 7}));
    EXPECT_EQ(d.Buttons[0].Bounds, Rect(15, 17, 95, 42));
}

TEST(DiagramScrollRange, CoversTheContentAndTheShownButtons) {
    TDiagramModel d;
    d.Buttons.push_back(ButtonAt(Rect(700, 500, 780, 525)));
    d.Load.Bounds = Rect(900, 900, 950, 925);  // hidden: no room
    // The content given ends at 300, 200 and is stretched to the far corner of the shown button,
    // 780, 525.
    const TIntRect content = ContentWithButtons(d, 0, {0, 0, 300, 200});
    EXPECT_EQ(content, (TIntRect{0, 0, 780, 525}));
    // Where the content is larger than the client area, room for the scroll marker is added beyond
    // its right and bottom edges.
    EXPECT_EQ(ScrollRange(content, 400, 300), (TPoint{780 + ScrollMarkerWidth, 525 + ScrollMarkerHeight}));
    // Content smaller than the client area scrolls nowhere.
    EXPECT_EQ(ScrollRange({0, 0, 100, 100}, 400, 300), (TPoint{400, 300}));
}

}  // namespace
}  // namespace qel::diagram
