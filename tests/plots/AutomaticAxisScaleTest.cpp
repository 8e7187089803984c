// Round axis limits: plot setup's proposal and the scale rule of automatic axes on
// the worked ranges, and data that must neither hang nor give a NaN.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "plots/model/AutomaticAxisScale.h"
#include "plots/model/RoundAxisStep.h"

namespace qel {
namespace {

::testing::AssertionResult Near(Extended expected, Extended actual) {
    // The tolerance is relative above 1 and absolute below it: an expected 1200 allows 1.2E-9, an
    // expected 0.013 allows 1E-12. A NaN on either side fails, since no comparison with NaN is
    // true.
    const Extended tolerance = 1E-12L * std::max<Extended>(1, std::fabs(expected));
    if (std::fabs(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << static_cast<double>(expected) << ", got "
                                         << static_cast<double>(actual);
}

// One worked range: m0 and M0 are the data's ends, min, max and intervals the scale expected for
// them. The proposal test and the scale rule test both use it.
struct ScaleCase {
    const char* name;
    Extended m0, M0;
    bool log;
    Extended min, max;
    int32_t intervals;
    int32_t digits;   // -1: not checked
};

// The plain TESTs of the same suite name do not run on this fixture; the parameterized ones are
// listed under the prefix Worked, which matters when filtering.
class ProposedScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ProposedScaleTest, DataGiveTheirRoundScale) {
    const ScaleCase& c = GetParam();
    TAxisScale s;
    // A fixed format keeps the automatic-format branch out of these cases; that one has its own
    // test below.
    s.Format = {FormatFixed, 2};
    ProposeAxisScale(c.m0, c.M0, c.log, s);
    EXPECT_TRUE(Near(c.min, s.Min)) << "minimum";
    EXPECT_TRUE(Near(c.max, s.Max)) << "maximum";
    EXPECT_EQ(s.Intervals, c.intervals);
    if (c.digits >= 0) {
        EXPECT_EQ(s.Digits, c.digits);
    }
}

// Step times intervals spans the limits: 0 to 160 in 8 is a step of 20, 0.013 to 0.0175 in 9 is
// 0.0005 and so needs 4 digits. Log rows expect 5 intervals whether they span one decade or four.
// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Worked, ProposedScaleTest, ::testing::Values(
    ScaleCase{"ZeroTo150", 0, 150, false, 0, 160, 8, 0},
    ScaleCase{"ZeroTo100", 0, 100, false, 0, 100, 5, 0},
    ScaleCase{"From250To1130", 250, 1130, false, 200, 1200, 5, 0},
    ScaleCase{"SmallDecimals", 0.013L, 0.0172L, false, 0.013L, 0.0175L, 9, 4},
    ScaleCase{"AroundZero", -5, 5, false, -5, 5, 5, 1},
    // Trimming alone would give 1075 .. 1275 in steps of 40.
    ScaleCase{"NetWorkOfAnOverlay", 1085, 1252, false, 1080, 1260, 9, 0},
    ScaleCase{"QuartersOfAUnit", 0.3L, 2.45L, false, 0.25L, 2.5L, 9, 2},
    ScaleCase{"NarrowSpreadKeepsTheData", 7.5L, 7.5000001L, false, 7.5L, 7.5000001L, 5, 4},
    ScaleCase{"LogTwoToSeven", 2, 7, true, 1, 10, 5, 0},
    ScaleCase{"LogAcrossFourDecades", 0.05L, 37, true, 0.01L, 100, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProposedScaleTest, EveryLinearProposalStepsRoundlyAndEnclosesTheData) {
    // A sweep of data ranges: each scale has a step of 1, 2, 2.5 or 5 times a power of
    // ten, 3 to 10 intervals, limits around the data and enough digits for every tick.
    for (Extended m0 : {-7.3L, 0.0L, 0.013L, 3.2L, 96.5L, 1085.0L, 2.2E4L}) {
        for (Extended spread : {0.0042L, 0.37L, 1.9L, 16.7L, 167.0L, 555.0L, 4321.0L}) {
            TAxisScale s;
            s.Format = {FormatFixed, 2};
            ProposeAxisScale(m0, m0 + spread, false, s);
            SCOPED_TRACE(::testing::Message() << static_cast<double>(m0) << " + " << static_cast<double>(spread));
            // These are ASSERTs because the count divides the span below; a failure ends the whole
            // sweep, not just this range.
            ASSERT_GE(s.Intervals, 3);
            ASSERT_LE(s.Intervals, 10);
            const Extended step = (s.Max - s.Min) / s.Intervals;
            EXPECT_TRUE(IsRoundStep(step)) << "step " << static_cast<double>(step);
            // Both limits are compared without a tolerance, so a limit rounded even slightly
            // inside the data fails.
            EXPECT_LE(s.Min, m0);
            EXPECT_GE(s.Max, m0 + spread);
            // More digits than the step needs are accepted: -5 to 5 has steps of 2 and still gets
            // 1 digit in the worked cases.
            EXPECT_GE(s.Digits, DecimalsOfStep(step)) << "ticks " << static_cast<double>(step) << " apart";
        }
    }
}

// Each end that lies on a limit moves out by a step: 0 to 100 in steps of 20 becomes -20 to 120,
// so 5 intervals become 7. In the small decimals only the minimum moves, because 0.0172 already
// lies inside 0.0175. The first case ends with steps of 4000, which is not 1, 2, 2.5 or 5 times a
// power of ten, so roundness is not checked here.
TEST(ProposedScaleTest, AnXScaleLeavesRoomPastItsFirstAndLastValues) {
    struct Case {
        const char* what;
        Extended m0, M0;
        Extended min, max;
        int32_t intervals;
    } cases[] = {
        {"ends on round values move out; twelve intervals become six", 2000, 20000, 0, 24000, 6},
        {"a limit inside the data's room stays", 0.013L, 0.0172L, 0.0125L, 0.0175L, 10},
        {"data that start at 0 get room before 0", 0, 100, -20, 120, 7},
        {"data across 0 get room on both sides", -5, 5, -7, 7, 7},
        {"data that end at 0 get room past 0", -35, 0, -40, 5, 9},
        {"negative data end past 0 as well", -100, 0, -120, 20, 7},
        {"limits clear of the data stay", 1, 9, 0, 10, 10},
    };
    for (const Case& c : cases) {
        TAxisScale s;
        s.Format = TNumberFormat{FormatAutomatic, 4};
        ProposeAxisScale(c.m0, c.M0, false, s);
        // This adjusts the scale already in s, so the proposal has to come first and get the same
        // data ends.
        LeaveRoomPastEnds(c.m0, c.M0, s);
        // The tolerance is absolute. Near 24000 neighbouring doubles are about 3.6E-12 apart, so
        // the large limits must match exactly.
        EXPECT_NEAR(static_cast<double>(s.Min), static_cast<double>(c.min), 1E-12) << c.what;
        EXPECT_NEAR(static_cast<double>(s.Max), static_cast<double>(c.max), 1E-12) << c.what;
        EXPECT_EQ(s.Intervals, c.intervals) << c.what;
    }
}

TEST(RoundAxisStepTest, RoundStepsAndTheirDecimals) {
    struct Case {
        Extended step;
        bool round;
        int32_t decimals;
    };
    // The two functions are checked independently: 7.5 is no round step but still needs 1 decimal,
    // and a step of 0 is not round and needs none.
    for (const Case& c : {Case{20, true, 0}, Case{40, false, 0}, Case{2.5L, true, 1}, Case{0.25L, true, 2},
                          Case{7.5L, false, 1}, Case{0.0005L, true, 4}, Case{1000, true, 0}, Case{0, false, 0}}) {
        EXPECT_EQ(IsRoundStep(c.step), c.round) << static_cast<double>(c.step);
        EXPECT_EQ(DecimalsOfStep(c.step), c.decimals) << static_cast<double>(c.step);
    }
}

TEST(ProposedScaleTest, WithoutDataOnlyTheFormatAndDigitsChange) {
    TAxisScale s;
    s.Min = 3;
    s.Max = 9;
    s.Intervals = 6;
    // Starting at 1 makes the change to 4 visible, while the limits and the interval count must
    // come back as they were set.
    s.Digits = 1;
    ProposeAxisScale(BlankValue, -BlankValue, false, s);
    EXPECT_EQ(s.Min, 3);
    EXPECT_EQ(s.Max, 9);
    EXPECT_EQ(s.Intervals, 6);
    EXPECT_EQ(s.Digits, 4);
}

TEST(ProposedScaleTest, AnAutomaticColumnFormatBecomesTheFormatOfTheMaximum) {
    TAxisScale s;
    s.Format = {FormatAutomatic, 4};
    ProposeAxisScale(0, 150, false, s);
    EXPECT_NE(s.Format.Kind, FormatAutomatic);
}

TEST(ProposedScaleTest, ALogMinimumOfZeroIsTakenAsAMillionth) {
    TAxisScale s;
    ProposeAxisScale(0, 50, true, s);
    // The bounds admit both 1E-7 and 1E-6 with one percent to spare, so the test does not depend
    // on which of these decades the minimum is rounded to.
    EXPECT_GE(s.Min, 0.99E-7L);
    EXPECT_LE(s.Min, 1.01E-6L);
    EXPECT_TRUE(Near(100, s.Max));
}

TEST(ProposedScaleTest, ALogAxisWithoutPositiveDataKeepsItsScale) {
    // Zero and a negative maximum are both tried, as neither has a logarithm.
    for (Extended M0 : {Extended{0}, Extended{-3}}) {
        TAxisScale s;
        s.Min = 1;
        s.Max = 1000;
        s.Intervals = 5;
        ProposeAxisScale(-10, M0, true, s);
        EXPECT_EQ(s.Min, 1);
        EXPECT_EQ(s.Max, 1000);
    }
}

TEST(ScaleRuleTest, TheAutomaticUpdateGivesTheWorkedScales) {
    const ScaleCase cases[] = {
        {"ZeroTo150", 0, 150, false, 0, 160, 8, -1},
        {"From250To1130", 250, 1130, false, 200, 1200, 5, -1},
        {"NetWorkOfAnOverlay", 1085, 1252, false, 1080, 1260, 9, -1},
        {"LogTwoToSeven", 2, 7, true, 1, 10, 5, -1},
        {"LogAcrossFourDecades", 0.05L, 37, true, 0.01L, 100, 5, -1},
    };
    for (const ScaleCase& c : cases) {
        // The limits are passed by reference and overwritten, so they start as copies and the case
        // keeps the data for the comparison. The digits are -1 in this table because the rule
        // returns none.
        Extended min = c.m0, max = c.M0;
        int32_t n = 0;
        ASSERT_TRUE(ApplyScaleRule(c.m0, c.M0, c.log, min, max, n)) << c.name;
        EXPECT_TRUE(Near(c.min, min)) << c.name;
        EXPECT_TRUE(Near(c.max, max)) << c.name;
        EXPECT_EQ(n, c.intervals) << c.name;
    }
}

TEST(ScaleRuleTest, ALogAxisWhoseTableTurnedNegativeKeepsItsPreviousScale) {
    // The rule's walk down to ten times the data maximum would never end here.
    Extended min = 1, max = 100;
    int32_t n = 5;
    // The false result goes together with three untouched arguments, so a caller can keep using
    // the scale it passed in.
    EXPECT_FALSE(ApplyScaleRule(-40, -2, true, min, max, n));
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(n, 5);
}

TEST(ScaleRuleTest, ALogAxisWithAZeroMinimumWalksDownOnlyToItsFloor) {
    Extended min = 0, max = 50;
    int32_t n = 5;
    ASSERT_TRUE(ApplyScaleRule(0, 50, true, min, max, n));
    // The rule goes much lower than the proposal, which stops near a millionth for the same data:
    // here the minimum ends at 1E-99 or below, but still above 0, so its logarithm exists.
    EXPECT_GT(min, 0);
    EXPECT_LE(min, 1E-99L);
    EXPECT_TRUE(Near(100, max));
}

TEST(ScaleRuleTest, DegenerateLinearDataBecomeTheLimits) {
    struct Case {
        Extended m0, M0;
    };
    // Equal ends, reversed ends, an infinite end and blanks all count as success: the ends are
    // taken over unchanged, even when the minimum is above the maximum as in 5 and 2. Only the
    // count is replaced.
    for (const Case& c : {Case{4, 4}, Case{5, 2}, Case{0, InfiniteValue}, Case{BlankValue, -BlankValue}}) {
        Extended min = -1, max = -1;
        int32_t n = 0;
        ASSERT_TRUE(ApplyScaleRule(c.m0, c.M0, false, min, max, n));
        EXPECT_EQ(min, c.m0);
        EXPECT_EQ(max, c.M0);
        EXPECT_EQ(n, 5);  // a stored count below 1 means 5
    }
}

TEST(ScaleRuleTest, HugeValuesWithASmallSpreadEndWithLimitsAroundTheData) {
    // Steps vanish in the precision of the values: the loops must still end.
    for (bool log : {false, true}) {
        // With a 64-bit significand, values near 1E30 are about 7E10 apart, so the spread of 1E12
        // covers only some 15 of them and adding a small step can leave a value unchanged.
        Extended min = 0, max = 0;
        int32_t n = 0;
        ASSERT_TRUE(ApplyScaleRule(1E30L, 1E30L + 1E12L, log, min, max, n));
        // Powers of ten computed through logarithms may miss the data by a rounding.
        EXPECT_LE(min, 1E30L * (1 + 1E-15L));
        EXPECT_GE(max, (1E30L + 1E12L) * (1 - 1E-15L));
        EXPECT_TRUE(std::isfinite(min) && std::isfinite(max));
        EXPECT_GE(n, 3);
        EXPECT_LE(n, 10);
    }
}

TEST(ScaleRuleTest, NotANumberChangesNothing) {
    Extended min = 1, max = 2;
    int32_t n = 4;
    // Unlike the degenerate ranges above, NaN is refused with false and not copied into the
    // limits, where it would spread to whatever is computed from them.
    EXPECT_FALSE(ApplyScaleRule(std::numeric_limits<Extended>::quiet_NaN(), 3, false, min, max, n));
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 2);
    EXPECT_EQ(n, 4);
}

TEST(DataRangeTest, BlanksArePassedOverAndAllColumnsShareOneRange) {
    TDataRange range;
    EXPECT_TRUE(range.Empty());
    // Blanks stand between and after the values, so one taken as a number would show up as the
    // minimum or maximum. The smallest value comes after the first, so both ends have to move from
    // 5.
    for (Extended v : {Extended{5}, BlankValue, Extended{-2}, Extended{12}, BlankValue}) range.Add(v);
    EXPECT_EQ(range.Min, -2);
    EXPECT_EQ(range.Max, 12);
    EXPECT_FALSE(range.Empty());
}

}  // namespace
}  // namespace qel
