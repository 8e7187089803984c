/*
 * Checks the reading of a number typed into an edit field: the text is parsed, tested against the
 * range rule of its kind, and either returned or refused. A refusal calls the caller's report
 * function and beeps. The decimal character comes from the global DecimalSeparator.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "core/text/EditNumbers.h"
#include "core/base/LocaleSettings.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class EditNumbersTest : public QelTest {};

// Value is 0 for a refusal but also for an accepted "0", so Ok has to be checked as well.
struct EditCase {
    const char* text;
    int32_t kind;
    long double low, high;
    bool ok;
    long double value;  // 0 when refused
};

TEST_F(EditNumbersTest, KindsCheckTheirRanges) {
    // The kinds differ in which limits they accept: with 0 and 10, ekBelowHigh takes 0 but not 10,
    // ekBetween takes both and ekStrictlyBetween neither. An unknown kind such as -1 refuses even
    // a number inside the limits. A leading space is refused, and so is 1E99999, which is beyond
    // the extended range.
    const EditCase cases[] = {
        {"0", ekBelowHigh, 0, 10, true, 0},
        {"10", ekBelowHigh, 0, 10, false, 0},
        {"9.99", ekBelowHigh, 0, 10, true, 9.99L},
        {"-1", ekBelowHigh, 0, 10, false, 0},
        {"0", ekAbove, 0, 0, false, 0},
        {"0.001", ekAbove, 0, 0, true, 0.001L},
        {"0", ekAtLeast, 0, 0, true, 0},
        {"-0.001", ekAtLeast, 0, 0, false, 0},
        {"10", ekBetween, 0, 10, true, 10},
        {"10.5", ekBetween, 0, 10, false, 0},
        {"10", ekBetweenInteger, 0, 10, true, 10},
        {"11", ekBetweenInteger, 0, 10, false, 0},
        {"10", ekAtMost, 0, 10, true, 10},
        {"10.1", ekAtMost, 0, 10, false, 0},
        {"0", ekStrictlyBetween, 0, 10, false, 0},
        {"10", ekStrictlyBetween, 0, 10, false, 0},
        {"5", ekStrictlyBetween, 0, 10, true, 5},
        {"-1E30", ekAny, 0, 0, true, -1E30L},
        {"", ekAny, 0, 0, false, 0},
        {"abc", ekAny, 0, 0, false, 0},
        {" 5", ekAny, 0, 0, false, 0},
        {"5", -1, 0, 10, false, 0},
        {"1E99999", ekAny, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' kind " << c.kind);
        std::vector<int32_t> reported;
        TEditNumberResult r = ReadEditNumber(c.text, c.low, c.high, c.kind,
                                             [&](int32_t kind) { reported.push_back(kind); });
        EXPECT_EQ(r.Ok, c.ok);
        EXPECT_EQ(r.Value, static_cast<Extended>(c.value));
        // A refusal is reported exactly once, an accepted number not at all.
        EXPECT_EQ(reported.size(), c.ok ? 0u : 1u);
    }
}

TEST_F(EditNumbersTest, RefusalBeepsAndAsksForRefocusWithoutAMessageBox) {
    // Starts at a value that is no expected kind, so a report that never comes is noticed.
    int32_t reportedKind = -99;
    TEditNumberResult r = ReadEditNumber("10", 0, 10, ekBelowHigh, [&](int32_t kind) { reportedKind = kind; });
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(reportedKind, ekBetweenInteger);  // kind 65 is reported as 6
    EXPECT_EQ(platform_.beeps.size(), 1u);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(EditNumbersTest, DecimalCommaIsRead) {
    DecimalSeparator = ',';
    // The report function may be left out, as here.
    TEditNumberResult r = ReadEditNumber("2,5", 0, 10, ekBetween);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Value, 2.5L);
}

}  // namespace
}  // namespace qel
