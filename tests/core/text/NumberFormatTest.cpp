/*
 * Tests how numbers become text when the format is automatic, and how the decimals are chosen for
 * single values and for axes. FormatNumber is compared with exact strings, while ChooseAutoFormat
 * and ChooseAxisFormat are compared by the kind and digits they write. The results depend on the
 * globals FormatDigits and DecimalSeparator and on the string pool, so the fixture resets the
 * first and the last around each test.
 */
#include <string>
#include <gtest/gtest.h>
#include "core/base/LocaleSettings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class NumberFormatTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        FormatDigits = 4;
        ClearStringPool();
    }
    void TearDown() override {
        FormatDigits = 4;
        ClearStringPool();
        QelTest::TearDown();
    }
};

// The 4 here does not set the precision: FormatDigitsChangesTheAutomaticPrecision uses this same
// constant and gets 6 and then 2 digits.
const TNumberFormat Auto{FormatAutomatic, 4};

struct AutoCase {
    long double value;
    char separator;
    const char* expected;
};

TEST_F(NumberFormatTest, AutomaticFormatShowsFourSignificantDigits) {
    const AutoCase cases[] = {
        {1234.5678L, '.', "1235"},
        {0.001234L, '.', "0.001234"},
        {12345678.0L, '.', "1.235E+07"},
        {-12345678.0L, '.', "-1.235E+07"},
        {0.0L, '.', "0"},
        {InfiniteValue, '.', "infinity"},
        {-InfiniteValue, '.', "-infinity"},
        {3.5L, ',', "3,5"},
        {12345678.0L, ',', "1,235E+07"},
        {3.5L, '.', "3.5"},
        {2.0L, '.', "2"},
        {0.5L, '.', "0.5"},
        {-0.25L, '.', "-0.25"},
        {1000000.0L, '.', "1000000"},
        {1.5E-7L, '.', "1.500E-07"},
        {BlankValue, '.', "9.990E+3998"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        // The separator is a global, so each row sets it before formatting; otherwise a comma from
        // one row would carry over to the next.
        DecimalSeparator = c.separator;
        EXPECT_EQ(FormatNumber(c.value, Auto), c.expected);
    }
}

TEST_F(NumberFormatTest, OtherKindsAreFormattedStrictly) {
    EXPECT_EQ(FormatNumber(1234.5L, TNumberFormat{FormatFixed, 2}), "1234.50");
    EXPECT_EQ(FormatNumber(19.0L, TNumberFormat{FormatExponential, 0}), "2E+01");
    // A string value is a pool index counted from 1. The pool was emptied in SetUp, so "steam"
    // gets index 1 and 1.0 shows it.
    PoolString("steam");
    EXPECT_EQ(FormatNumber(1.0L, TNumberFormat{FormatString, 0}), "steam");
}

struct ChoiceCase {
    long double value;
    uint8_t kind;
    int16_t digits;
};

TEST_F(NumberFormatTest, ChooseAutoFormatPicksDecimalsByMagnitude) {
    const ChoiceCase cases[] = {
        {0.0L, FormatFixed, 2},
        {1234.5678L, FormatFixed, 0},
        {0.001234L, FormatFixed, 6},
        {5E-7L, FormatExponential, 3},
        {2E6L, FormatExponential, 3},
        {99999.0L, FormatFixed, 0},    // above 10^4
        {3.5L, FormatFixed, 3},
        {-3.5L, FormatFixed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        // Starts from values that no row expects, so a field left unwritten fails. With 4 digits,
        // 3.5 has one digit before the point and gets 3 decimals; 0.001234 has two zeros after the
        // point and gets 6.
        TNumberFormat f{9, 9};
        ChooseAutoFormat(f, 4, c.value);
        EXPECT_EQ(f, (TNumberFormat{c.kind, c.digits}));
    }
}

// Unlike ChooseAutoFormat, which turns 2E6 exponential, the axis version keeps 1E9 fixed with 0
// decimals. Small values such as 5E-9 still become exponential.
TEST_F(NumberFormatTest, ChooseAxisFormatStaysFixedForLargeValues) {
    const ChoiceCase cases[] = {
        {0.0L, FormatFixed, 2},
        {5E-9L, FormatExponential, 3},
        {0.05L, FormatFixed, 4},      // more decimals than digits: digits + 1
        {1E9L, FormatFixed, 0},
        {1234.5678L, FormatFixed, 0},
        {0.5L, FormatFixed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        TNumberFormat f{9, 9};
        ChooseAxisFormat(f, 3, c.value);
        EXPECT_EQ(f, (TNumberFormat{c.kind, c.digits}));
    }
}

TEST_F(NumberFormatTest, FormatDigitsChangesTheAutomaticPrecision) {
    FormatDigits = 6;
    EXPECT_EQ(FormatNumber(3.14159265L, Auto), "3.14159");
    FormatDigits = 2;
    EXPECT_EQ(FormatNumber(3.14159265L, Auto), "3.1");
}

}  // namespace
}  // namespace qel
