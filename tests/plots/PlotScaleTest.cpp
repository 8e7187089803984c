// The scale of a plot axis: pixels of values and the ticks of linear and logarithmic
// scales with their labels.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "plots/render/PlotScale.h"
#include "plots/render/TickLabelText.h"

namespace qel::test {
namespace {

using plots::TickWalk;
using plots::TRenderAxis;

// The five trailing options are plain ints, so a swapped pair still compiles; read calls as lo,
// hi, log, logTicks, intervals, format, digits. With the defaults the axis is linear with five
// intervals. The casts narrow to the widths of the axis fields, and Intervals is signed there, so
// the -4 used further down arrives as -4.
TRenderAxis Axis(Extended lo, Extended hi, int log = 0, int logTicks = 0, int intervals = 5, int format = 1,
                 int digits = 0) {
    TRenderAxis a;
    a.AxisMin = lo;
    a.AxisMax = hi;
    a.LogAxis = static_cast<uint8_t>(log);
    a.LogTicks = static_cast<uint8_t>(logTicks);
    a.Intervals = static_cast<int16_t>(intervals);
    a.LabelFormat = static_cast<uint8_t>(format);
    a.LabelDigits = static_cast<int16_t>(digits);
    return a;
}

// Both vectors grow together in Walk, so index i names the same tick in each.
struct WalkResult {
    std::vector<Extended> Values;
    std::vector<std::string> Labels;  // "" for a tick without a label
};

// Collects ticks until one reports Last, and that last tick is part of the result. The axis starts
// at pixel 50 and is 400 pixels long, the same frame the pixel cases use.
WalkResult Walk(const TRenderAxis& axis) {
    WalkResult r;
    TickWalk walk(axis, 50, 400);
    // An endless walk becomes a test failure here instead of a hang. The bound has to stay above
    // the 6000 ticks that the test of senseless scales still accepts.
    for (int guard = 0; guard < 10000; ++guard) {
        const plots::TTick t = walk.Next();
        r.Values.push_back(t.Value);
        // The text of a tick that is not labelled is dropped, so whatever Label holds then cannot
        // reach a comparison.
        r.Labels.push_back(t.Labelled ? t.Label : "");
        if (t.Last) return r;
    }
    ADD_FAILURE() << "the tick walk did not end";
    return r;
}

// On a linear axis the pixel is 50 + 400 * (value - min) / (max - min): 2.5 on 0 to 10 gives 150.
// On the log axis 1 to 1000 a decade is 400 / 3 pixels, so 10 gives 183.3, rounded to 183. Exact
// halves go to the even pixel: 52.5 to 52, 57.5 to 58. A value beyond the limits, an axis without
// span and a NaN end at 32600 or -32600.
TEST(PlotScale, PixelsOfValuesAreRoundedAndHeldWithinTheLimits) {
    struct Case {
        TRenderAxis Axis;
        Extended Value;
        int32_t Pixel;
    } cases[] = {
        {Axis(0, 10), 0, 50},
        {Axis(0, 10), 10, 450},
        {Axis(0, 10), 2.5L, 150},
        {Axis(0, 10), 0.0625L, 52},             // 2.5 pixels: the even neighbour
        {Axis(0, 10), 0.1875L, 58},             // 7.5 pixels
        {Axis(1, 1000, 1), 10, 183},            // a third of the span
        {Axis(1, 1000, 1), 0, 50 - 1200},       // log of 1E-9: -9 decades
        {Axis(5, 5), 5, 32600},                 // no span
        {Axis(0, 10), 1E30L, 32600},
        {Axis(0, 10), -1E30L, -32600},
        {Axis(0, 10), std::numeric_limits<Extended>::quiet_NaN(), 32600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plots::ValueToPixel(c.Axis, 50, 400, c.Value), c.Pixel) << "value " << static_cast<double>(c.Value);
}

TEST(PlotScale, LinearTicksAddTheIntervalAndEndExactlyAtTheMaximum) {
    const WalkResult r = Walk(Axis(0, 10));
    EXPECT_EQ(r.Values, (std::vector<Extended>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(r.Labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    // An interval that does not divide the span in binary: the last tick is the maximum itself.
    const WalkResult thirds = Walk(Axis(0, 1, 0, 0, 3, 1, 2));
    // Only a lower bound: adding a rounded third three times need not give 1 exactly, so the
    // number of ticks is left open. The assertion also makes the index accesses below valid.
    ASSERT_GE(thirds.Values.size(), 4u);
    EXPECT_EQ(thirds.Values.back(), 1.0L);
    EXPECT_EQ(thirds.Values[1], 1.0L / 3);
    EXPECT_EQ(thirds.Values[2], 1.0L / 3 + 1.0L / 3);
}

TEST(PlotScale, AutomaticLabelsOfALinearAxisShareTheirDecimals) {
    struct Case {
        TRenderAxis Axis;
        std::vector<std::string> Labels;
    } cases[] = {
        {Axis(0.38L, 0.42L, 0, 0, 4, 3), {"0.38", "0.39", "0.40", "0.41", "0.42"}},
        {Axis(0, 1, 0, 0, 4, 3), {"0.00", "0.25", "0.50", "0.75", "1.00"}},
        {Axis(1000, 1200, 0, 0, 4, 3), {"1000", "1050", "1100", "1150", "1200"}},
        // Fixed labels keep the digits asked for.
        {Axis(0.38L, 0.42L, 0, 0, 4, 1, 3), {"0.380", "0.390", "0.400", "0.410", "0.420"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.Axis).Labels, c.Labels);
    // A label that needs the exponential form leaves no shared fixed form.
    EXPECT_EQ(plots::SharedLabelDecimals(Axis(0, 4E7L, 0, 0, 4, 3)), -1);
}

// One mantissa with a decimal gives all the others a decimal too: the step of 5E5 passes 1.5E+06,
// so one million is written 1.0E+06. Zero stays a plain 0 in the exponential form of a linear
// axis.
TEST(PlotScale, AnAutomaticAxisWritesAllItsLabelsInOneForm) {
    struct Case {
        const char* what;
        TRenderAxis axis;
        std::vector<std::string> labels;
    } cases[] = {
        // 0 to 3.5E6: the large labels would be exponential and 1000000, 500000 not.
        {"a linear axis past a million", Axis(0, 3.5E6L, 0, 0, 7, 3, 4),
         {"0", "5.0E+05", "1.0E+06", "1.5E+06", "2.0E+06", "2.5E+06", "3.0E+06", "3.5E+06"}},
        {"whole mantissas need no decimals", Axis(0, 4E7L, 0, 0, 4, 3, 4), {"0", "1E+07", "2E+07", "3E+07", "4E+07"}},
        {"a log axis over nine decades", Axis(0.01L, 1E7L, 1, 0, 5, 3, 4), {"1E-02", "1E-01", "1E+00", "1E+01", "1E+02", "1E+03", "1E+04", "1E+05", "1E+06", "1E+07"}},
        {"a log axis of plain numbers keeps them", Axis(1, 1000, 1, 0, 5, 3, 4), {"1", "10", "100", "1000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.axis).Labels, c.labels) << c.what;
}

// A minimum that is no power of ten is still the first tick and has a label; the walk then goes on
// at the next regular tick, so 3 is followed by 10 without the 2..9 ticks and by 4 with them. On
// axes this short, the 2 and 5 of a decade are labelled as well, which gives 1, 2, 5, 10 and 3, 5,
// 10, 20.
TEST(PlotScale, LogarithmicTicksAndTheirLabels) {
    struct Case {
        const char* Name;
        TRenderAxis Axis;
        std::vector<Extended> Values;
        std::vector<std::string> Labels;
    } cases[] = {
        {"powers only", Axis(1, 1000, 1), {1, 10, 100, 1000}, {"1", "10", "100", "1000"}},
        {"one decade with 2..9", Axis(1, 10, 1, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {"1", "2", "", "", "5", "", "", "", "", "10"}},
        {"minimum 3 without 2..9", Axis(3, 1000, 1), {3, 10, 100, 1000}, {"3", "10", "100", "1000"}},
        {"minimum 3 with 2..9", Axis(3, 20, 1, 1), {3, 4, 5, 6, 7, 8, 9, 10, 20}, {"3", "", "5", "", "", "", "", "10", "20"}},
    };
    for (const Case& c : cases) {
        const WalkResult r = Walk(c.Axis);
        // Stops the test on a wrong count, since the loop indexes both vectors by the expected
        // size.
        ASSERT_EQ(r.Values.size(), c.Values.size()) << c.Name;
        for (std::size_t i = 0; i < c.Values.size(); ++i)
            EXPECT_NEAR(static_cast<double>(r.Values[i]), static_cast<double>(c.Values[i]), 1E-9 * c.Values[i]) << c.Name;
        EXPECT_EQ(r.Labels, c.Labels) << c.Name;
    }
    // Three decades with 2..9 ticks: 28 ticks, labelled at the powers of ten only.
    const WalkResult r = Walk(Axis(1, 1000, 1, 1));
    // Nine ticks for each of three decades, 1 to 9, 10 to 90 and 100 to 900, and the closing 1000:
    // 3 * 9 + 1 = 28.
    ASSERT_EQ(r.Values.size(), 28u);
    int labelled = 0;
    for (std::size_t i = 0; i < r.Values.size(); ++i) {
        if (r.Labels[i].empty()) continue;
        ++labelled;
        const double l = std::log10(static_cast<double>(r.Values[i]));
        // A power of ten has a whole log10, so a label at 20 (1.301) or 50 (1.699) would fail
        // here.
        EXPECT_NEAR(l, std::round(l), 1E-9) << r.Labels[i];
    }
    EXPECT_EQ(labelled, 4);
}

// Format 2 removes the labels but keeps the ticks, on a linear axis and on a log axis with its
// 2..9 ticks.
TEST(PlotScale, HiddenScaleHasTicksWithoutLabels) {
    for (const TRenderAxis& a : {Axis(0, 10, 0, 0, 5, 2), Axis(1, 1000, 1, 1, 5, 2)}) {
        const WalkResult r = Walk(a);
        // Without this a walk that ended on its first tick would pass, because the loop below
        // would find nothing to object to.
        EXPECT_GT(r.Values.size(), 3u);
        for (const std::string& l : r.Labels) EXPECT_EQ(l, "");
    }
}

// A mantissa of 1 is left out, so 1E+03 becomes just ten with exponent 3 and -1E-05 keeps only its
// sign. Times is set only when a mantissa remains to be multiplied, as with 2.50. The exponent
// loses its plus sign and leading zeros but keeps a minus, and it may have three digits.
TEST(PlotScale, ExponentialLabelsSplitIntoMantissaTenAndExponent) {
    struct Case {
        const char* Text;
        bool Exponential;
        const char* Mantissa;
        bool Times;
        const char* Exponent;
    } cases[] = {
        {"1E+03", true, "", false, "3"},
        {"-1E-05", true, "-", false, "-5"},
        {"2.50E+12", true, "2.50", true, "12"},
        {"1E+123", true, "", false, "123"},
        {"250", false, "250", false, ""},
    };
    for (const Case& c : cases) {
        const plots::TickLabelParts p = plots::SplitTickLabel(c.Text);
        EXPECT_EQ(p.Exponential, c.Exponential) << c.Text;
        EXPECT_EQ(p.Mantissa, c.Mantissa) << c.Text;
        EXPECT_EQ(p.Times, c.Times) << c.Text;
        EXPECT_EQ(p.Exponent, c.Exponent) << c.Text;
    }
    // The label texts the scale writes for such ticks.
    EXPECT_EQ(Walk(Axis(1, 1000, 1, 0, 5, 0, 0)).Labels.back(), "1E+03");
    EXPECT_EQ(Walk(Axis(-1E-5L, 0, 0, 0, 5, 0, 0)).Labels.front(), "-1E-05");
    EXPECT_EQ(Walk(Axis(2.5E12L, 3E12L, 0, 0, 5, 0, 2)).Labels.front(), "2.50E+12");
}

TEST(PlotScale, StoredScalesThatMakeNoSenseStillEndTheirTicks) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const TRenderAxis cases[] = {
        Axis(0, 10, 0, 0, 0),         // no intervals: five
        Axis(0, 10, 0, 0, -4),        // a negative count is its size
        Axis(10, 0),                  // falling
        Axis(5, 5),                   // no span
        Axis(nan, 10), Axis(0, nan), Axis(-inf, inf), Axis(0, inf),
        Axis(1E20L, 1E20L + 1),       // a step lost in the precision of the values
        Axis(0, 1000, 1, 1),          // log from 0
        Axis(-5, 100, 1, 1),          // log from below 0
        Axis(1000, 1, 1, 1),          // log falling
        Axis(1E-300L, 1E300L, 1, 1),  // six hundred decades
        Axis(1, inf, 1), Axis(nan, 10, 1),
    };
    for (const TRenderAxis& a : cases) {
        const WalkResult r = Walk(a);
        // The widest case has 600 decades with nine ticks each and a closing one, 5401 in all,
        // which fits below 6000.
        EXPECT_LE(r.Values.size(), 6000u);
    }
    // Zero intervals fall back to five, which makes six ticks; -4 counts as four intervals and
    // makes five.
    EXPECT_EQ(Walk(Axis(0, 10, 0, 0, 0)).Values.size(), 6u);
    EXPECT_EQ(Walk(Axis(0, 10, 0, 0, -4)).Values.size(), 5u);
}

}  // namespace
}  // namespace qel::test
