// Placing the value labels of a chart's lines: no two overlap, none leaves the plot
// area, a label moves along its own line away from other lines, a turned label
// follows its line, and one that fits nowhere is left out.
#include <gtest/gtest.h>
#include <cmath>
#include "plots/model/LabelLayout.h"

namespace qel {
namespace {

const TIntRect Area{100, 50, 500, 350};

TPlotTextItem Label(const std::string& text, uint8_t orientation = 0) {
    TPlotTextItem t;
    t.Text = text;
    t.Size = 9;
    t.Font = 1;
    t.Opaque = 1;
    t.Orientation = orientation;
    return t;
}

TLayoutLine Straight(TLayoutPoint a, TLayoutPoint b) { return {{a, b}, false}; }

void ExpectNoOverlapInside(const std::vector<TPlotTextItem>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(ShapeInside(TextShape(placed[i]), Area)) << placed[i].Text;
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(ShapesOverlap(TextShape(placed[i]), TextShape(placed[j])))
                << placed[i].Text << " over " << placed[j].Text;
    }
}

TEST(LabelLayoutTest, LabelsAnchoredAtOnePointSpreadAlongTheirLines) {
    // Six lines fanning out from one corner, as isobars do near a critical point; every
    // label would rather stand at the common point.
    std::vector<TLayoutLine> lines;
    std::vector<TLabelRequest> requests;
    for (int k = 0; k < 6; ++k) {
        lines.push_back(Straight({150, 300}, {480, 300 - 45.0 * k}));
        requests.push_back({Label(" " + std::to_string(10 * (k + 1)) + " kPa "), k, {150, 300}});
    }
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels(requests, lines, Area);
    EXPECT_EQ(placed.size(), 6u) << "there is room for every label along its line";
    ExpectNoOverlapInside(placed);
}

TEST(LabelLayoutTest, ALabelMovesAwayFromAnotherLineAndStaysOnItsOwn) {
    // A horizontal line crossed by a vertical one where its label would stand.
    const std::vector<TLayoutLine> lines{Straight({120, 200}, {480, 200}), Straight({300, 60}, {300, 340})};
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels({{Label(" 0.4 "), 0, {300, 200}}}, lines, Area);
    ASSERT_EQ(placed.size(), 1u);
    const TLabelShape s = TextShape(placed[0]);
    EXPECT_TRUE(s[1].X < 300 || s[0].X > 300) << "the label covers the crossing line";
    EXPECT_TRUE(LineTouchesShape(lines[0], s)) << "the label stands on its line, not beside it";
    EXPECT_LT(std::fabs((s[0].X + s[1].X) / 2 - 300), 60) << "and near where it was asked for";
}

TEST(LabelLayoutTest, TurnedLabelsFollowTheirLine) {
    struct Case {
        TLayoutPoint from, to;
        int16_t angle;
    };
    // Screen rows grow downwards; the text is turned counter-clockwise and always
    // reads from left to right.
    for (const Case& c : {Case{{150, 300}, {450, 0 + 100}, 34}, Case{{450, 100}, {150, 300}, 34},
                          Case{{150, 100}, {450, 300}, -34}, Case{{300, 340}, {300, 60}, 90}}) {
        const std::vector<TPlotTextItem> placed =
            ArrangeLineLabels({{Label(" 0.1 ", 2), 0, c.from}}, {Straight(c.from, c.to)}, Area);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].Angle, c.angle);
        EXPECT_TRUE(ShapeInside(TextShape(placed[0]), Area));
    }
}

TEST(LabelLayoutTest, ALabelThatFitsNowhereIsLeftOut) {
    // Two labels on a line too short for both, and one on a line outside the area.
    const std::vector<TLayoutLine> lines{Straight({300, 200}, {306, 200}), Straight({600, 10}, {700, 20})};
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels(
        {{Label(" 100 kPa "), 0, {300, 200}}, {Label(" 200 kPa "), 0, {300, 200}}, {Label(" x "), 1, {600, 10}}},
        lines, Area, {TextShape(Label("obstacle"))});
    ExpectNoOverlapInside(placed);
    EXPECT_LE(placed.size(), 2u);
    for (const TPlotTextItem& t : placed) EXPECT_NE(t.Text, " x ");
}

// Vertical lines every `step` pixels across the area, of one weight.
std::vector<TLayoutLine> Verticals(double from, double step, double weight) {
    std::vector<TLayoutLine> lines;
    for (double x = from; x < Area.Right; x += step) {
        TLayoutLine l = Straight({x, Area.Top + 1.0}, {x, Area.Bottom - 1.0});
        l.Weight = weight;
        lines.push_back(l);
    }
    return lines;
}

bool HidesAny(const TPlotTextItem& t, const std::vector<TLayoutLine>& lines, std::size_t own, double weight = 0) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (k != own && lines[k].Weight >= weight && LineTouchesShape(lines[k], TextShape(t))) return true;
    return false;
}

TEST(LabelLayoutTest, ALabelWithoutRoomIsWrittenSmallerBetweenTheLinesThatCrossItsLine) {
    // " 780 kPa " is 45 pixels wide at 9 points, 40 at 8 and 35 at 7, and keeps 2 from
    // a line on either side: only at 7 does it fit between lines 42 apart.
    std::vector<TLayoutLine> lines{Straight({101, 200}, {499, 200})};
    for (const TLayoutLine& l : Verticals(106, 42, 1)) lines.push_back(l);
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels({{Label(" 780 kPa "), 0, {300, 200}}}, lines, Area);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Size, 7);
    EXPECT_EQ(placed[0].Opaque, 1);
    EXPECT_FALSE(HidesAny(placed[0], lines, 0));
    EXPECT_TRUE(LineTouchesShape(lines[0], TextShape(placed[0])));
}

TEST(LabelLayoutTest, WithoutAFreePlaceALabelHidesLightLinesButNoHeavyOne) {
    // Light lines 30 apart cross its line everywhere; heavy lines run 15 pixels above
    // and below it, so that no place beside it is free either.
    std::vector<TLayoutLine> lines{Straight({101, 200}, {499, 200})};
    for (const TLayoutLine& l : Verticals(110, 30, 1)) lines.push_back(l);
    for (double y : {185.0, 215.0}) {
        TLayoutLine heavy = Straight({101, y}, {499, y});
        heavy.Weight = HeavyLineWeight;
        lines.push_back(heavy);
    }
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels({{Label(" 780 kPa "), 0, {300, 200}}}, lines, Area);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(LineTouchesShape(lines[0], TextShape(placed[0])));
    EXPECT_FALSE(HidesAny(placed[0], lines, 0, HeavyLineWeight));
    EXPECT_LT(std::fabs((TextShape(placed[0])[0].X + TextShape(placed[0])[1].X) / 2 - 300), 30) << "near its anchor";

    // Heavy lines across its line everywhere: no place, the label is left out.
    std::vector<TLayoutLine> barred{lines[0]};
    for (const TLayoutLine& l : Verticals(110, 30, HeavyLineWeight)) barred.push_back(l);
    EXPECT_TRUE(ArrangeLineLabels({{Label(" 780 kPa "), 0, {300, 200}}}, barred, Area).empty());
}

TEST(LabelLayoutTest, ALabelStandsPastTheEndOfItsLineWhereTheLineHasNoRoom) {
    // A line from a heavy line down to the right, light lines across it every 30
    // pixels: the label goes past its start, beyond the heavy line it starts on.
    std::vector<TLayoutLine> lines{Straight({300, 200}, {480, 320})};
    TLayoutLine heavy{{{101, 300}, {300, 200}, {499, 60}}};
    heavy.Weight = HeavyLineWeight;
    lines.push_back(heavy);
    for (double x = 310; x < 500; x += 30) lines.push_back(Straight({x, 150}, {x, 349}));
    const std::vector<TPlotTextItem> placed = ArrangeLineLabels({{Label(" 10\xB0" "C "), 0, {300, 200}}}, lines, Area);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].Opaque, 1);
    EXPECT_FALSE(HidesAny(placed[0], lines, 0)) << placed[0].Extent[0] << ", " << placed[0].Extent[1];
    const TLabelShape s = TextShape(placed[0]);
    EXPECT_LT(s[2].X, 300) << "left of its line's start";
    EXPECT_LT(s[2].Y, 210) << "above it";
    EXPECT_GT(s[2].X, 240) << "and near it";
}

TEST(LabelLayoutTest, ShapesOfTurnedTextsOverlapOnlyWhereTheyMeet) {
    TPlotTextItem a = Label("0.03 m3/kg", 2), b = Label("0.056 m3/kg", 2);
    a.Angle = b.Angle = 60;
    a.Extent = {200, 200, UnmeasuredExtent, UnmeasuredExtent};
    b.Extent = {230, 200, UnmeasuredExtent, UnmeasuredExtent};
    // Side by side the steep texts miss each other, though their bounding boxes meet.
    EXPECT_FALSE(ShapesOverlap(TextShape(a), TextShape(b)));
    b.Extent = {205, 205, UnmeasuredExtent, UnmeasuredExtent};
    EXPECT_TRUE(ShapesOverlap(TextShape(a), TextShape(b)));
}

}  // namespace
}  // namespace qel
