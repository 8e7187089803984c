// The hot-area dialog's rules: the hosts offered, a bad box or a host inside the
// area's own tree refused with nothing changed, and the cascade delete with its
// renumbering, also when hosts form a circle.
#include <gtest/gtest.h>
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/HotAreaEdit.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

THotArea Area(const std::string& name, int32_t host) {
    THotArea a;
    a.Name = name;
    a.HostWindow = host;
    a.Bounds = {10, 20, 60, 50};
    return a;
}

TDiagramTextItem Text(int32_t window, const std::string& text) {
    TDiagramTextItem t;
    t.WindowNumber = static_cast<int16_t>(window);
    t.Text = text;
    return t;
}

TPlotButton Link(int32_t window, const std::string& target) {
    TPlotButton b;
    b.ButtonKind = ButtonLink;
    b.LinkKind = LinkChildWindow;
    b.WindowNumber = window;
    b.Target = target;
    b.Caption = "to " + target;
    return b;
}

// Areas on windows: the number of each window a list of areas is given by host.
TDiagramModel Diagram(const std::vector<int32_t>& hosts) {
    TDiagramModel d;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        d.HotAreas.push_back(Area("A" + std::to_string(i + 1), hosts[i]));
        d.HotAreas.back().Window.WindowNumber = static_cast<int32_t>(i + 1);
        d.HotAreas.back().Window.ParentWindowNumber = hosts[i];
    }
    return d;
}

class HotAreaEditTest : public test::QelTest {};

TEST_F(HotAreaEditTest, DeletingTheMiddleAreaRenumbersWhatFollowsAndDropsItsLinks) {
    TDiagramModel d = Diagram({0, 0, 0});
    for (int32_t w = 0; w <= 3; ++w) d.TextItems.push_back(Text(w, "on " + std::to_string(w)));
    TDrawObject o;
    o.DiagramWindow = 3;
    d.Objects.push_back(o);
    d.Buttons = {Link(0, "3"), Link(0, "2"), Link(3, "1")};
    TPlotButton print;
    print.ButtonKind = ButtonPrint;
    print.WindowNumber = print.Tag = 3;
    d.Buttons.push_back(print);
    DeleteHotAreaCascade(d, 2);
    ASSERT_EQ(d.HotAreas.size(), 2u);
    EXPECT_EQ(d.HotAreas[1].Name, "A3");
    EXPECT_EQ(d.HotAreas[1].Window.WindowNumber, 2);
    ASSERT_EQ(d.TextItems.size(), 3u);
    EXPECT_EQ(d.TextItems[0].WindowNumber, 0);
    EXPECT_EQ(d.TextItems[2].Text, "on 3");
    EXPECT_EQ(d.TextItems[2].WindowNumber, 2);
    EXPECT_EQ(d.Objects[0].DiagramWindow, 2);
    // The link to area 3 follows it; the one to the deleted area is gone.
    ASSERT_EQ(d.Buttons.size(), 3u);
    EXPECT_EQ(d.Buttons[0].Target, "2");
    EXPECT_EQ(d.Buttons[1].Target, "1");
    EXPECT_EQ(d.Buttons[1].WindowNumber, 2);
    EXPECT_EQ(d.Buttons[2].WindowNumber, 2);
    EXPECT_EQ(d.Buttons[2].Tag, 2);
}

TEST_F(HotAreaEditTest, DeletingAnAreaTakesEveryAreaReachedThroughIt) {
    // Area 1 on the main window holds areas 2 and 3; area 3 holds area 4; area 5 stays.
    TDiagramModel d = Diagram({0, 1, 1, 3, 0});
    d.TextItems = {Text(0, "main"), Text(4, "deep"), Text(5, "kept")};
    d.Buttons = {Link(0, "5"), Link(0, "4")};
    DeleteHotAreaCascade(d, 1);
    ASSERT_EQ(d.HotAreas.size(), 1u);
    EXPECT_EQ(d.HotAreas[0].Name, "A5");
    EXPECT_EQ(d.HotAreas[0].Window.WindowNumber, 1);
    ASSERT_EQ(d.TextItems.size(), 2u);
    EXPECT_EQ(d.TextItems[0].WindowNumber, 0);
    EXPECT_EQ(d.TextItems[1].WindowNumber, 1);
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Target, "1");
    // The last area: nothing is renumbered.
    TDiagramModel last = Diagram({0, 0});
    last.TextItems = {Text(1, "one")};
    DeleteHotAreaCascade(last, 2);
    EXPECT_EQ(last.TextItems[0].WindowNumber, 1);
    EXPECT_EQ(last.HotAreas.size(), 1u);
}

TEST_F(HotAreaEditTest, HostsInACircleAreEachRemovedOnce) {
    // A damaged document: areas 1 and 2 lie on each other's windows.
    TDiagramModel d = Diagram({2, 1, 0});
    DeleteHotAreaCascade(d, 1);
    ASSERT_EQ(d.HotAreas.size(), 1u);
    EXPECT_EQ(d.HotAreas[0].Name, "A3");
}

TEST_F(HotAreaEditTest, TheAreaIsNeverOfferedAsItsOwnHost) {
    const TDiagramModel d = Diagram({0, 1});
    EXPECT_EQ(HostChoices(d, 1), (std::vector<THostChoice>{{"Main Diagram Window", 0}, {"A2", 2}}));
    EXPECT_TRUE(WindowBelowArea(d, 1, 2));
    EXPECT_TRUE(WindowBelowArea(d, 1, 1));
    EXPECT_FALSE(WindowBelowArea(d, 2, 1));
}

TEST_F(HotAreaEditTest, OkChecksEveryBoxFirstAndRefusesAHostBelowTheArea) {
    TDiagramModel d = Diagram({0, 1});
    const TDiagramModel before = d;
    struct Case {
        std::array<std::string, 4> boxes;
        int32_t host;
        int32_t message, box;
    };
    const Case cases[] = {
        {{"5", "6", "x", "8"}, 0, 1242, 2},
        {{"5", "", "7", "8"}, 0, 1242, 1},
        {{"5", "6", "7", "-8"}, 0, 1242, 3},
        {{"5", "6", "7", "8"}, 2, 1241, 4},  // area 2 lies on area 1's window
        {{"5", "6", "7", "8"}, 7, 1242, 4},
    };
    for (const Case& c : cases) {
        THotAreaEntry e = LoadHotAreaEntry(d, 1);
        e.Name = "Changed";
        e.Enabled = false;
        e.Boxes = c.boxes;
        e.Host = c.host;
        const THotAreaRefusal r = ApplyHotAreaEntry(d, 1, e);
        EXPECT_EQ(r.MessageId, c.message) << c.boxes[2] << c.host;
        EXPECT_EQ(r.Box, c.box);
        EXPECT_EQ(d, before);
    }
    THotAreaEntry e = LoadHotAreaEntry(d, 2);
    EXPECT_EQ(e.Boxes, (std::array<std::string, 4>{"10", "20", "50", "30"}));
    e.Boxes = {"5", " 6", "100", "40"};
    e.Host = 0;
    e.Name = "Valve";
    EXPECT_EQ(ApplyHotAreaEntry(d, 2, e).MessageId, 0);
    EXPECT_EQ(d.HotAreas[1].Bounds, (TIntRect{5, 6, 105, 46}));
    EXPECT_EQ(d.HotAreas[1].HostWindow, 0);
    EXPECT_EQ(d.HotAreas[1].Window.ParentWindowNumber, 0);
    EXPECT_EQ(d.HotAreas[1].Name, "Valve");
}

}  // namespace
}  // namespace qel::diagram
