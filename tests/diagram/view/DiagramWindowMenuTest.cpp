// The Windows menu's tree of diagram windows.
#include <gtest/gtest.h>
#include "diagram/view/DiagramWindowMenu.h"

namespace qel::diagram {
namespace {

// Sets only the name and host of each area, so the window numbers the menu tests expect come from
// list position, counted from 1, with host 0 as the main window.
TDiagramModel WithAreas(const std::vector<std::pair<const char*, int32_t>>& areas) {
    TDiagramModel d;
    for (const auto& [name, host] : areas) {
        THotArea a;
        a.Name = name;
        a.HostWindow = host;
        d.HotAreas.push_back(a);
    }
    return d;
}

TEST(DiagramWindowMenu, ListsTheChildWindowsAsATree) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> areas;
        std::vector<TDiagramMenuEntry> menu;
    };
    // Labels gain four spaces per level and children directly follow their host: C, third in the
    // list with host 1, gets eight spaces and number 3, ahead of B with number 2.
    const Case cases[] = {
        {"no child windows: no submenu", {}, {}},
        {"A and B on the main window, C on A",
         {{"A", 0}, {"B", 0}, {"C", 1}},
         {{"Main Diagram Window", 0}, {"    A", 1}, {"        C", 3}, {"    B", 2}}},
        {"a window listed before its host in the list",
         {{"Deep", 2}, {"Top", 0}},
         {{"Main Diagram Window", 0}, {"    Top", 2}, {"        Deep", 1}}},
        {"hosts in a ring are listed once each, after the reachable ones",
         {{"P", 2}, {"Q", 1}, {"R", 0}},
         {{"Main Diagram Window", 0}, {"    R", 3}, {"    P", 1}, {"        Q", 2}}},
        {"a host that names no window", {{"Lost", 7}}, {{"Main Diagram Window", 0}, {"    Lost", 1}}},
    };
    // Comparing whole vectors makes order, indentation and window numbers all count.
    for (const Case& c : cases) EXPECT_EQ(DiagramWindowMenu(WithAreas(c.areas)), c.menu) << c.what;
}

}  // namespace
}  // namespace qel::diagram
