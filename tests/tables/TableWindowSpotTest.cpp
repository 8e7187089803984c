// Where a table window moves when another window comes up over it.
#include <gtest/gtest.h>
#include "tables/TableWindowSpot.h"

namespace qel::test {
namespace {

struct SpotCase {
    const char* what;
    TTableWindowRect window, cover;
    int32_t roomWidth, roomHeight;
    TWindowSpot expected;
};

TEST(TableWindowSpotTest, BesideOrUnderTheWindowThatCoversIt) {
    // Rectangles are {Top, Left, Width, Height}; the Solution window at the top left.
    const TTableWindowRect solution{0, 0, 560, 320};
    const SpotCase cases[] = {
        // The Arrays table's first place, (40, 20), lies wholly under the Solution.
        {"room on the right", {20, 40, 178, 173}, solution, 1280, 840, {true, 560, 0}},
        {"right just wide enough", {20, 40, 178, 173}, solution, 738, 840, {true, 560, 0}},
        {"no room right, room below", {20, 40, 178, 173}, solution, 700, 840, {true, 0, 320}},
        // Neither side holds it whole: the one that shows the larger share.
        {"tall table, more right", {20, 40, 178, 900}, solution, 700, 840, {true, 560, 0}},
        {"wide table, more below", {20, 40, 900, 173}, solution, 700, 440, {true, 0, 320}},
        {"the larger share lacks room", {20, 40, 900, 173}, solution, 660, 410, {true, 560, 0}},
        {"no side has room", {20, 40, 178, 173}, solution, 600, 360, {}},
        // Already in sight: left where it is (also touching the cover's edge).
        {"clear of it", {0, 600, 178, 173}, solution, 1280, 840, {}},
        {"touching its right edge", {0, 560, 178, 173}, solution, 1280, 840, {}},
        {"partly under it", {300, 500, 178, 173}, solution, 1280, 840, {true, 560, 0}},
        {"a window of no size", {0, 0, 0, 0}, solution, 1280, 840, {}},
    };
    for (const SpotCase& c : cases) {
        const TWindowSpot spot = SpotClearOf(c.window, c.cover, c.roomWidth, c.roomHeight);
        EXPECT_EQ(spot.Move, c.expected.Move) << c.what;
        if (c.expected.Move) {
            EXPECT_EQ(spot.Left, c.expected.Left) << c.what;
            EXPECT_EQ(spot.Top, c.expected.Top) << c.what;
        }
    }
}

}  // namespace
}  // namespace qel::test
