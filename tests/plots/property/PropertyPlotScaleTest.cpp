// Round line values, the scale of a property diagram's axes and the unit texts.
#include <gtest/gtest.h>
#include <limits>
#include "core/settings/Settings.h"
#include "plots/model/RoundAxisStep.h"
#include "plots/property/PropertyPlotScale.h"
#include "plots/property/PropertyPlotUnits.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using PropertyPlotScaleTest = test::QelTest;

// Checks how values are rounded for a diagram, how an axis scale is chosen from the curves' data,
// where a value lands in pixels, and which unit and caption texts appear. The scale tests build
// curves with LineFrom, let ScalePropAxis write limits, intervals and label format into them, and
// read these back. The unit test works through the global UnitSettings, so it sets them before it
// asks for texts.
TEST(RoundToNiceValueTest, RoundsToFewDigitsAndToFivesAboveTwenty) {
    struct Case {
        int32_t n;
        Extended x, nice;
    };
    for (Case c : {Case{1, 123.456L, 120}, Case{2, 123.456L, 125}, Case{2, 1.234L, 1.23L}, Case{1, 23, 25},
                   Case{1, 101.325L, 100}, Case{2, 0.0123L, 0.012L}, Case{1, -23, -25}, Case{1, 0, 0}}) {
        EXPECT_NEAR(RoundToNiceValue(c.n, c.x), c.nice, 1e-12L) << c.n << " " << static_cast<double>(c.x);
    }
}

// X and Y hold the same two values, but the log flag goes to X alone, so axis 1 is the one under
// test.
TPlotCurve LineFrom(Extended low, Extended high, bool logarithmic) {
    TPlotCurve c;
    c.PointCount = 2;
    c.XData = {low, high};
    c.YData = {low, high};
    c.LogAxis = {static_cast<uint8_t>(logarithmic), 0};
    return c;
}

TEST(ScalePropAxisTest, RoundScalesWithEmptyOuterIntervalsTrimmed) {
    struct Case {
        Extended low, high;
        bool log;
        Extended min, max;
        int16_t intervals;
    };
    // An outer interval without data is dropped. With steps of 5, data from 6.2 leave 0 to 5
    // empty, so the axis runs from 5 to 50 in 9 intervals; data from 3.2 need it, giving 0 to 50
    // in 10.
    for (Case c : {Case{6.2L, 47.8L, false, 5, 50, 9}, Case{3.2L, 47.8L, false, 0, 50, 10},
                   Case{250, 1250, false, 200, 1400, 6}, Case{1085, 1252, false, 1075, 1275, 8},
                   Case{0.0012L, 3.4L, true, 0.001L, 10, 5},
                   Case{7, 7, false, 7, 7, 0}}) {
        // The low value sits in the first curve and the high one in the second: for 6.2 and 47.8
        // the first ends at 27. The range must be taken over both curves and written to both.
        std::vector<TPlotCurve> curves{LineFrom(c.low, (c.low + c.high) / 2, c.log), LineFrom(c.high, c.high, c.log)};
        ScalePropAxis(curves, 1);
        SCOPED_TRACE(static_cast<double>(c.low));
        for (const TPlotCurve& k : curves) {
            EXPECT_NEAR(k.AxisMin[0], c.min, 1e-12L);
            EXPECT_NEAR(k.AxisMax[0], c.max, 1e-9L);
        }
        // A 0 in the table skips this check, so for the single value 7 just the limits are tested.
        if (c.intervals) {
            EXPECT_EQ(curves.front().Intervals[0], c.intervals);
        }
    }
    for (Extended high : {55.0L, 1252.0L, 2.45L, 0.0172L}) {
        // Whatever the data, ticks stand a round step apart.
        std::vector<TPlotCurve> curves{LineFrom(high * 0.87L, high, false)};
        ScalePropAxis(curves, 1);
        EXPECT_TRUE(IsRoundStep((curves[0].AxisMax[0] - curves[0].AxisMin[0]) / curves[0].Intervals[0]))
            << static_cast<double>(high);
    }
    std::vector<TPlotCurve> curves{LineFrom(6.2L, 47.8L, false)};
    ScalePropAxis(curves, 1);
    EXPECT_EQ(curves[0].LabelFormat[0], FormatFixed);
    EXPECT_EQ(curves[0].LabelDigits[0], 0);
}

TEST(ScalePropAxisTest, ChartTemperatureAxisKeepsTheRangeAskedFor) {
    std::vector<TPlotCurve> curves{LineFrom(2.5L, 37.5L, false), LineFrom(-40, 90, false)};
    ScalePropAxis(curves, 1, true, true);
    // The first curve's 2.5 to 37.5 is kept unrounded, even on the second curve, whose data reach
    // from -40 to 90.
    EXPECT_EQ(curves[1].AxisMin[0], 2.5L);
    EXPECT_EQ(curves[1].AxisMax[0], 37.5L);
}

TEST(PropToPixelTest, LinearAndLogarithmicAxesClampedToThePixelRange) {
    TPlotCurve scale;
    scale.AxisMin = {0, 1};
    scale.AxisMax = {100, 1000};
    scale.LogAxis = {0, 1};
    const TSmallRectArray area{100, 50, 300, 250};
    EXPECT_EQ(PropToPixel(scale, area, 1, 50), 200);
    // Three decades share 200 pixels, so 10 lies a third of the way up: 66.7, rounded to 67, above
    // the bottom at 250.
    EXPECT_EQ(PropToPixel(scale, area, 2, 10), 250 - 67);
    EXPECT_EQ(PropToPixel(scale, area, 1, 1E9L), 32766);
    // What has no place on the scale stays a pixel the drawing can compute with.
    const Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_EQ(PropToPixel(scale, area, 1, -inf), -32766);
    // A value that is not a number goes to the start of its axis: the left edge 100 for X, the
    // bottom 250 for Y.
    EXPECT_EQ(PropToPixel(scale, area, 1, std::numeric_limits<Extended>::quiet_NaN()), 100);
    EXPECT_EQ(PropToPixel(scale, area, 2, std::numeric_limits<Extended>::quiet_NaN()), 250);
    scale.AxisMax[0] = inf;
    EXPECT_EQ(PropToPixel(scale, area, 1, inf), 100);
}

TEST_F(PropertyPlotScaleTest, UnitTextsFollowTheUnitSettings) {
    UnitSettings = TUnitSettings{};
    EXPECT_EQ(SUnits(2), " [kPa]");
    // The literal is split because C is also a hex digit and would be read as part of the escape.
    EXPECT_EQ(SUnits(1), " [\xB0" "C]");
    EXPECT_EQ(SUnits(6), " [m\\u3\\/kg]");
    EXPECT_EQ(SUnits(-6), " [m3/kg]");
    EXPECT_EQ(PropLabelUnit(2), " kPa");
    EXPECT_EQ(PropLabelUnit(1), "\xB0" "C");
    EXPECT_EQ(PropAxisCaption(pkPsychro, 2, false), "Humidity Ratio [kg/kg]");
    UnitSettings.UnitSystem = 1;
    UnitSettings.MolarBasis = 1;
    UnitSettings.AbsoluteTemperature = 1;
    UnitSettings.PressureUnit = 1;
    EXPECT_EQ(SUnits(1), " [R]");
    EXPECT_EQ(PropUnitText(2).Text, " [atm]");
    EXPECT_EQ(PropUnitText(2).Digits, 2);
    EXPECT_EQ(SUnits(6), "[ft\\u3\\/lbmol]");
    EXPECT_EQ(PropAxisCaption(pkPh, 1), "h [Btu/lbmol]");
    EXPECT_EQ(PropAxisCaption(pkPsychro, 2, true), "T [R]");
    // The humidity ratio stays a ratio of masses although MolarBasis is 1. The last argument
    // exchanges the captions: with true, axis 2 is the temperature and axis 1 the ratio.
    EXPECT_EQ(PropAxisCaption(pkPsychro, 1, true), "Humidity Ratio [lb\\dm\\/lb\\dm\\]");
}

}  // namespace
}  // namespace qel
