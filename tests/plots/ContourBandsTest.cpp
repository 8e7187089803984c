// Colour bands of a banded contour plot: the colours, the polygons that tile each
// triangle between the levels, and the key's boxes and labels.
#include <gtest/gtest.h>
#include <cmath>
#include "plots/render/ContourBands.h"

namespace qel::plots {
namespace {

// A band grid curve of z = f(x, y) over [0, side] × [0, side] with n cells a side.
std::pair<std::vector<Extended>, std::vector<Extended>> GridCurve(int32_t n, Extended side, Extended first,
                                                                  Extended last, Extended step,
                                                                  Extended (*f)(Extended, Extended)) {
    std::vector<Extended> xs((n + 1) * (n + 1) + 3), ys(xs.size());
    xs[0] = ys[0] = n;
    xs[1] = ys[1] = 0;
    xs[2] = ys[2] = side;
    ys[3] = first;
    ys[4] = last;
    ys[5] = step;
    for (int32_t i = 0; i <= n; ++i)
        for (int32_t j = 0; j <= n; ++j) xs[3 + i * (n + 1) + j] = f(side * i / n, side * j / n);
    return {xs, ys};
}

Extended Area(const std::vector<TBandPoint>& p) {
    Extended a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const TBandPoint& q = p[(k + 1) % p.size()];
        a += p[k].X * q.Y - q.X * p[k].Y;
    }
    return std::fabs(a) / 2;
}

TEST(ContourBandsTest, ColoursRunFromNavyThroughBlueToRed) {
    EXPECT_EQ(BandColour(0, 5, false), 0x000080u);
    EXPECT_EQ(BandColour(1, 5, false), 0x0100FFu);
    EXPECT_EQ(BandColour(6, 5, false), 0xFF0001u);
    EXPECT_EQ(BandColour(3, 5, false), ((254 * 2 / 5 + 1u) << 16) | (256 - (254 * 2 / 5 + 1u)));
    EXPECT_EQ(BandColour(0, 5, true), 0x000000u);
    EXPECT_EQ(BandColour(6, 5, true), 0xFFFFFFu);
    EXPECT_EQ(BandColour(2, 0, false), BandColour(2, 1, false)) << "no level count divides by zero";
}

TEST(ContourBandsTest, PolygonsTileTheGridBetweenTheLevels) {
    // z = x with levels 0, 2, .. 10 and a slanted one: z = x + y / 3.
    for (auto f : {+[](Extended x, Extended) { return x; }, +[](Extended x, Extended y) { return x + y / 3; }}) {
        auto [xs, ys] = GridCurve(4, 10, 1, 9, 2, f);
        const std::vector<TBandPolygon> polygons = BandPolygons(xs, ys);
        Extended total = 0;
        for (const TBandPolygon& p : polygons) {
            ASSERT_GE(p.Points.size(), 3u);
            ASSERT_LE(p.Points.size(), 5u);
            total += Area(p.Points);
            // Band N + 1 is also laid whole under a triangle that reaches above the
            // last level; every other polygon has its corners between its levels.
            if (p.Band == 5) continue;
            const Extended low = p.Band == 0 ? -1E30L : 1 + 2 * (p.Band - 1);
            const Extended high = 1 + 2 * p.Band;
            for (const TBandPoint& q : p.Points) {
                EXPECT_GE(f(q.X, q.Y), low - 1e-9L) << p.Band;
                EXPECT_LE(f(q.X, q.Y), high + 1e-9L) << p.Band;
            }
        }
        EXPECT_GT(total, 100 - 1e-9L) << "the polygons cover the grid";
    }
}

TEST(ContourBandsTest, WholeGridBelowOrAboveIsOneBand) {
    struct Case {
        Extended z;
        int32_t band;
    };
    for (Case c : {Case{-3, 0}, Case{0, 0}, Case{10, 5}, Case{12, 6}}) {
        static Extended value;
        value = c.z;
        auto [xs, ys] = GridCurve(3, 1, 0, 10, 2, [](Extended, Extended) { return value; });
        for (const TBandPolygon& p : BandPolygons(xs, ys)) EXPECT_EQ(p.Band, c.band) << static_cast<double>(c.z);
    }
}

TEST(ContourBandsTest, KeyLabelsCountDownFromTheLastLevel) {
    const TBandLevels levels{0, 10, 2, 5};
    auto values = [](const TBandKey& key) {
        std::vector<Extended> v;
        for (const auto& l : key.Labels) v.push_back(l.Value);
        return v;
    };
    const TBandKey tall = BandKeyLayout(levels, 30, 330, 400, 1);
    ASSERT_EQ(tall.BoxTops.size(), 7u);
    EXPECT_EQ(tall.BoxHeight, 20);
    // From the bottom boundary upwards: 0 at the boundary above the lowest box.
    EXPECT_EQ(values(tall), (std::vector<Extended>{10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(tall.Labels.front().Y, 30 + 6 * 20);
    EXPECT_EQ(tall.Labels.back().Y, 30 + 20);
    // A short plot: smaller boxes, only the first, middle and last boundary.
    const TBandKey shortKey = BandKeyLayout(levels, 30, 100, 400, 1);
    EXPECT_EQ(values(shortKey), (std::vector<Extended>{10, 4, 0}));
    EXPECT_EQ(shortKey.BoxHeight, 10) << "70 x 0.95 / 7 = 9.5 rounds to the even 10";
    EXPECT_LE(shortKey.Bottom(), 30 + 70);
    // A range that is no multiple of the step: labels count down from the last level.
    const TBandKey odd = BandKeyLayout(BandLevels({0, 0, 0, 0, 9, 2}), 0, 400, 400, 1);
    EXPECT_EQ(values(odd), (std::vector<Extended>{9, 7, 5, 3, 1}));
    // Twelve steps of 0.1 below 1.2 read 0, not a rounding remainder.
    const TBandKey tenths = BandKeyLayout({0, 1.2L, 0.1L, 12}, 0, 1000, 400, 1);
    EXPECT_EQ(tenths.Labels.back().Value, 0);
}

TEST(ContourBandsTest, KeyGeometryBesideThePlotAtEveryScale) {
    // Boxes 20 wide, 20 right of the plot, labels 10 right of the boxes; all scaled.
    struct Case {
        double scale;
        int32_t left, width, labelX, step;
    };
    for (const Case c : {Case{1, 420, 20, 450, 20}, Case{3, 460, 60, 550, 60}, Case{1.5, 430, 30, 475, 30}}) {
        const TBandKey key = BandKeyLayout({0, 10, 2, 5}, 0, 2000, 400, c.scale);
        EXPECT_EQ(key.Left, c.left) << c.scale;
        EXPECT_EQ(key.Width, c.width) << c.scale;
        EXPECT_EQ(key.LabelX, c.labelX) << c.scale;
        EXPECT_EQ(key.Step, c.step) << c.scale;
        for (std::size_t m = 0; m < key.BoxTops.size(); ++m)
            EXPECT_EQ(key.BoxTops[m], static_cast<int32_t>(m) * c.step) << "box " << m << " follows box " << m - 1;
    }
}

}  // namespace
}  // namespace qel::plots
