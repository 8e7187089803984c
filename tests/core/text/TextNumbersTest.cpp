/*
 * Tests the conversions between text and extended-precision numbers, along with the small numeric
 * helpers for rounding, truncating, comparing and signs. The parsers are checked against tables,
 * against the C library's own conversion and against each other, using generated decimals from
 * fixed sequences so that a failure can be repeated. The formatting tests compare exact strings.
 * Parsing and formatting read the global DecimalSeparator, so table tests set it before each call,
 * and string values go through the shared string pool, which the fixture empties before and after
 * each test.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <limits>
#include <string>
#include <gtest/gtest.h>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class TextNumbersTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ClearStringPool();
    }
    void TearDown() override {
        ClearStringPool();
        QelTest::TearDown();
    }
};

// errorPos is 0 for success, otherwise the 1-based position where reading failed. A text that
// stops too early fails one past its end: "1E" gives 3 and the empty text gives 1.
struct ParseCase {
    const char* text;
    char separator;
    int32_t errorPos;
    long double value;  // checked only when errorPos is 0
};

// With a comma as separator both "1,5" and "1.5" are read, but with a point "1,5" fails at
// position 2. Blanks are refused here, even at the ends, whereas ParseValueText accepts them.
TEST_F(TextNumbersTest, ParseExtendedReadsOnlyTheNumberSyntax) {
    const ParseCase cases[] = {
        {"1.5", '.', 0, 1.5L},
        {"-2E3", '.', 0, -2000.0L},
        {"1e+12", '.', 0, 1e12L},
        {"+.5", '.', 0, 0.5L},
        {"5.", '.', 0, 5.0L},
        {"1E-99999", '.', 0, 0.0L},     // underflow reads as 0
        {"1E3999", '.', 0, 1E3999L},    // InfiniteValue itself is a number
        {"", '.', 1, 0},
        {" 1", '.', 1, 0},
        {"1 ", '.', 2, 0},
        {"1.5x", '.', 4, 0},
        {"abc", '.', 1, 0},
        {"-", '.', 2, 0},
        {".", '.', 2, 0},
        {"1E", '.', 3, 0},
        {"1E+", '.', 4, 0},
        {"0x10", '.', 2, 0},
        {"nan", '.', 1, 0},
        {"inf", '.', 1, 0},
        {"1.2.3", '.', 4, 0},
        {"1,5", '.', 2, 0},
        {"1,5", ',', 0, 1.5L},
        {"1.5", ',', 0, 1.5L},
        {"1,5,5", ',', 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' separator " + c.separator);
        DecimalSeparator = c.separator;
        // Neither -7 nor -1 is an expected result in the table, so an output that the call fails
        // to set shows up.
        Extended value = -7;
        int32_t errorPos = -1;
        ParseExtended(c.text, value, errorPos);
        EXPECT_EQ(errorPos, c.errorPos);
        if (c.errorPos == 0) {
            EXPECT_EQ(value, static_cast<Extended>(c.value));
        }
    }
}

// Decimals with up to 19 digits and a small exponent are read without the library
// conversion: each must come out as the very value it gives (the nearest one).
TEST_F(TextNumbersTest, ParseExtendedGivesTheNearestValueOfEveryDecimal) {
    // A separate "C" locale makes strtold_l expect a point whatever locale the process runs in. It
    // must live until the last call of expectNearest, which captures it, and is freed at the end.
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    // ASSERT_EQ returns only from the lambda, so a text that fails to parse is reported and the
    // sweep goes on with the next one.
    auto expectNearest = [c](const std::string& text) {
        Extended value = -7;
        int32_t errorPos = -1;
        ParseExtended(text, value, errorPos);
        ASSERT_EQ(errorPos, 0) << text;
        const Extended nearest = strtold_l(text.c_str(), nullptr, c);
        // Compares the 10 bytes that hold an x87 extended value; the rest of a long double's
        // storage is padding with no defined content. Unlike ==, this also tells -0.0 from 0.0, so
        // the sign of "-0.0" is checked.
        EXPECT_EQ(std::memcmp(&value, &nearest, 10), 0) << text << " read as " << static_cast<double>(value);
    };
    // Halfway-looking and long ones, 19 and 20 digits, the scales at and past 27.
    for (const char* text : {"0.1", "1.0001", "3.25E-2", "-0.0", "0.30000000000000004", "9999999999999999999.5",
                             "18446744073709551615", "1844674407370955161.5", "0.3333333333333333333",
                             "1E27", "1E28", "1E-27", "1E-28", "12345678901234567890E-27", "4.9E-26", "7.7E+26",
                             "1234567.890123456789", ".0000000000000000000000000001", "5e-324", "2.5E10"})
        expectNearest(text);
    // A sweep of mantissas and exponents (a fixed linear congruential sequence).
    uint64_t state = 12345;
    // The unsigned product wraps modulo 2^64, which is well defined. The callers shift the result
    // right because the low bits of such a sequence repeat after short periods.
    auto next = [&state] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (int k = 0; k < 20000; ++k) {
        // The top five bits give 0 to 31; the remainder by 19 plus 1 gives a length of 1 to 19
        // digits, the range read without the library conversion.
        const int digits = 1 + static_cast<int>(next() >> 59) % 19;
        std::string mantissa;
        for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + (next() >> 60) % 10);
        // The + 1 lets the point fall after the last digit as well as before the first, so forms
        // like "123." and ".123" both occur.
        const std::size_t point = (next() >> 40) % (mantissa.size() + 1);
        mantissa.insert(point, ".");
        // Gives -30 to 30, so the sweep crosses the scale of 27 on both sides.
        const int exponent = static_cast<int>((next() >> 40) % 61) - 30;
        expectNearest(mantissa + "E" + std::to_string(exponent));
        expectNearest("-" + mantissa);
    }
    freelocale(c);
}

// The quick reader of equation constants must give what the user-number reader
// gives, bit for bit, whenever it takes a text, and leave every other form to it.
TEST_F(TextNumbersTest, ParsePlainNumberAgreesWithTheUserNumberReader) {
    // A text it takes has the value of the general reader; one it leaves keeps value.
    auto readAlike = [](const std::string& text) {
        // No text that is taken can give -7, since a leading minus is left to the general reader.
        // A changed value after a refusal is therefore always noticed.
        Extended quick = -7;
        const bool taken = ParsePlainNumber(text, quick);
        bool ok = false;
        const Extended general = ParseValueText(text, ok);
        if (!taken) {
            EXPECT_EQ(quick, -7) << text;
            return false;
        }
        EXPECT_TRUE(ok) << text;
        EXPECT_EQ(std::memcmp(&quick, &general, 10), 0) << text << " read as " << static_cast<double>(quick);
        return true;
    };
    DecimalSeparator = '.';
    for (const char* text : {"0.1", "1.0001", "3.25E-2", "3.25e-2", "0.5e+3", ".5", "0.30000000000000004", "7E0",
                             "999999999999999999.5", "1844674407370955161", "1E27", "1E-27", "2.5e10", "0.000",
                             "1234567.890123456789", "1234567890123456789E-27", "00000000000000001.5"})
        EXPECT_TRUE(readAlike(text)) << text;
    // A sweep of mantissas and exponents, some beyond what it takes.
    uint64_t state = 4321;
    auto next = [&state] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
    int taken = 0;
    for (int k = 0; k < 20000; ++k) {
        // Lengths run from 1 to 21, past the 19 digits of the other sweep, so that some mantissas
        // are too long for the quick reader.
        const int digits = 1 + static_cast<int>(next() >> 59) % 21;
        std::string mantissa;
        for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + (next() >> 60) % 10);
        // No + 1 here: the point always has a digit after it, because a form like "5." is one that
        // the quick reader leaves alone.
        const std::size_t point = (next() >> 40) % mantissa.size();
        mantissa.insert(point, ".");
        const int exponent = static_cast<int>((next() >> 40) % 81) - 40;
        // readAlike returns whether the text was taken, which adds 1 or 0. Each round tries the
        // mantissa with an exponent and without one.
        taken += readAlike(mantissa + ((next() >> 63) ? "e" : "E") + std::to_string(exponent));
        taken += readAlike(mantissa);
    }
    // Of the 40000 texts tried, more than half must be taken. Without this check a quick reader
    // that refused everything would pass the sweep.
    EXPECT_GT(taken, 20000);
    DecimalSeparator = ',';
    for (const char* text : {"1,5", "0,001", "2,5E-3", "12345,6789e2"}) EXPECT_TRUE(readAlike(text)) << text;
    // Forms left to the general reader: what it refuses, what it reads its own way,
    // and what needs the library conversion.
    const struct {
        const char* text;
        char separator;
    } others[] = {{"", '.'},     {".", '.'},      {"5.", '.'},     {"-1.5", '.'},   {"+1.5", '.'},  {"1 .5", '.'},
                  {"1.5 ", '.'}, {"1.2.3", '.'},  {"1E", '.'},     {"1E+", '.'},    {"1E5.5", '.'}, {"1.5RAD", '.'},
                  {"INF", '.'},  {"1,5", '.'},    {"1.5", ','},    {"1E1001", '.'}, {"1E-28", '.'}, {"0x10", '.'},
                  {"12345678901234567890.1", '.'}, {"1E28", '.'}};
    // Being refused does not make a text invalid: "5." and "1E28" are numbers that ParseExtended
    // reads. The caller has to fall back to the general reader on false, and can rely on value
    // being unchanged.
    for (const auto& c : others) {
        DecimalSeparator = c.separator;
        Extended value = -7;
        EXPECT_FALSE(ParsePlainNumber(c.text, value)) << c.text << " separator " << c.separator;
        EXPECT_EQ(value, -7) << c.text;
    }
}

// The largest extended value is about 1.19E4932, so 9E4932 is just out of range. The two parsers
// share one variable, so the final check shows that neither of them overwrote the 3.
TEST_F(TextNumbersTest, ParseExtendedRefusesOverflowInsteadOfGivingInfinity) {
    for (const char* text : {"1E99999", "-1E5000", "9E4932"}) {
        SCOPED_TRACE(text);
        Extended value = 3;
        int32_t errorPos = 0;
        ParseExtended(text, value, errorPos);
        EXPECT_GT(errorPos, 0);
        EXPECT_FALSE(TryParseExtended(text, value));
        EXPECT_EQ(value, 3.0L);
    }
}

TEST_F(TextNumbersTest, ParseExtendedSurvivesHostileTexts) {
    // The length 3 keeps the zero byte inside the string, which would otherwise end it. The
    // literal is written in two pieces because "\02" would be read as a single octal escape.
    std::vector<std::string> texts = {std::string(300, '9'), std::string(300, 'x'), std::string(5000, '9'),
                                      std::string("1\0" "2", 3), "1E" + std::string(300, '9'),
                                      "-" + std::string(300, '0') + "1"};
    std::string high;
    // Each byte from 128 to 255 is tried alone and after a digit, and then all of them together.
    // Where char is signed these are negative values, which a character test must cope with.
    for (int c = 128; c < 256; ++c) {
        texts.push_back(std::string(1, static_cast<char>(c)));
        texts.push_back("1" + std::string(1, static_cast<char>(c)));
        high += static_cast<char>(c);
    }
    texts.push_back(high);
    for (const auto& text : texts) {
        Extended value = 0;
        int32_t errorPos = 0;
        ParseExtended(text, value, errorPos);
        // Whatever the text, there are two permitted outcomes: a finite value, or an error
        // position from 1 to one past the end.
        if (errorPos == 0) {
            EXPECT_TRUE(std::isfinite(value));
        } else {
            EXPECT_GE(errorPos, 1);
            EXPECT_LE(static_cast<std::size_t>(errorPos), text.size() + 1);
        }
    }
    Extended value = 0;
    int32_t errorPos = 0;
    ParseExtended(std::string(300, '9'), value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_NEAR(static_cast<double>(std::log10(value)), 300.0, 1e-9);
    // 300 nines fit in the range, but 5000 nines exceed it. All the characters are valid digits,
    // so the error is placed after the last one, at 5001.
    ParseExtended(std::string(5000, '9'), value, errorPos);
    EXPECT_EQ(errorPos, 5001);
    // The zero byte at position 2 is an error and not the end of the text, so the result is not a
    // plain 1.
    ParseExtended(std::string("1\0" "2", 3), value, errorPos);
    EXPECT_EQ(errorPos, 2);
}

TEST_F(TextNumbersTest, TryParseExtendedLeavesValueOnFailure) {
    Extended value = 42;
    // "4x" begins with a readable 4, yet value stays 42: a partly read number must not leak out.
    EXPECT_FALSE(TryParseExtended("4x", value));
    EXPECT_EQ(value, 42.0L);
    EXPECT_TRUE(TryParseExtended("-0.25", value));
    EXPECT_EQ(value, -0.25L);
}

// Unlike ParseCase, value is checked for failures too: a text that can't be read must give
// BlankValue.
struct ValueTextCase {
    const char* text;
    char separator;
    bool ok;
    long double value;
};

// Blanks are ignored even inside a number, so " 1 000 " reads as 1000 and " - infinity " as minus
// InfiniteValue. Infinity may carry a minus but not a plus, and must be the whole word.
TEST_F(TextNumbersTest, ParseValueTextReadsUserNumbers) {
    const ValueTextCase cases[] = {
        {"1,5", ',', true, 1.5L},
        {"2,", ',', true, 2.0L},
        {" 1 000 ", ',', true, 1000.0L},
        {"-inf", ',', true, -InfiniteValue},
        {"abc", ',', false, BlankValue},
        {"2.", '.', true, 2.0L},
        {"INF", '.', true, InfiniteValue},
        {"Infinity", '.', true, InfiniteValue},
        {" - infinity ", '.', true, -InfiniteValue},
        {"1e3", '.', true, 1000.0L},
        // Texts that only begin with INF are not infinity.
        {"inflow", '.', false, BlankValue},
        {"-information", '.', false, BlankValue},
        {"INFINITYX", '.', false, BlankValue},
        {"+inf", '.', false, BlankValue},
        {"", '.', false, BlankValue},
        {"   ", '.', false, BlankValue},
        {"1,5", '.', false, BlankValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' separator " + c.separator);
        DecimalSeparator = c.separator;
        // ok starts as the opposite of the expected answer, so a call that never sets it fails in
        // every row.
        bool ok = !c.ok;
        Extended v = ParseValueText(c.text, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(v, static_cast<Extended>(c.value));
    }
}

// The fraction is dropped toward zero, so -12.9 gives -12. The limits of int32_t are still
// accepted, but 2147483648 is one too large; a refused text sets value to 0 and does not leave the
// 99.
TEST_F(TextNumbersTest, ParseIntegerTextTruncatesAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"12.9", true, 12},         {"-12.9", true, -12},        {"3E2", true, 300},
        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},   {"1E20", false, 0},          {"abc", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t value = 99;
        bool ok = !c.ok;
        ParseIntegerText(c.text, value, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(value, c.value);
    }
}

// The cut keeps the leading characters, so 12345 with a limit of 3 becomes "123", which is another
// number. A negative limit gives an empty text.
TEST_F(TextNumbersTest, IntToTextCutsToMaxLen) {
    std::string text;
    IntToText(12345, text, 3);
    EXPECT_EQ(text, "123");
    IntToText(-5, text, 10);
    EXPECT_EQ(text, "-5");
    IntToText(7, text, -1);
    EXPECT_EQ(text, "");
}

struct FormatCase {
    long double value;
    uint8_t kind;
    int16_t digits;
    char separator;
    const char* expected;
};

// Rounding acts on the decimal digits, with ties going away from zero: 0.125 to 2 decimals gives
// 0.13. A carry may raise the exponent: 99.96 is 9.996E+01, which rounds to 10.00 and is written
// 1.00E+02. A negative value that rounds to zero loses its sign.
TEST_F(TextNumbersTest, FormatNumberStrictRoundsHalfAwayFromZeroOnDecimalDigits) {
    const FormatCase cases[] = {
        {1234.5L, FormatFixed, 2, '.', "1234.50"},
        {1234.5L, FormatExponential, 3, '.', "1.235E+03"},
        {1234.5L, FormatExponential, 3, ',', "1,235E+03"},
        {1234.5L, FormatFixed, 2, ',', "1234,50"},
        {1234.5L, FormatFixed, 0, '.', "1235"},
        {12.0L, FormatExponential, 0, '.', "1E+01"},
        {19.0L, FormatExponential, 0, '.', "2E+01"},   // rounded, not cut from 1.9E+01
        {9.6L, FormatExponential, 0, '.', "1E+01"},
        {99.96L, FormatExponential, 2, '.', "1.00E+02"},
        {0.125L, FormatFixed, 2, '.', "0.13"},         // printf would give 0.12
        {-0.125L, FormatFixed, 2, '.', "-0.13"},
        {2.5L, FormatFixed, 0, '.', "3"},
        {-2.5L, FormatFixed, 0, '.', "-3"},
        {0.0625L, FormatExponential, 2, '.', "6.25E-02"},
        {0.0625L, FormatExponential, 1, '.', "6.3E-02"},
        {-0.001L, FormatFixed, 2, '.', "0.00"},
        {0.0L, FormatExponential, 3, '.', "0.000E+00"},
        {0.0L, FormatFixed, 0, '.', "0"},
        {1.5E-7L, FormatExponential, 2, '.', "1.50E-07"},
        {1E123L, FormatExponential, 1, '.', "1.0E+123"},
        {1E1023L, FormatExponential, 1, '.', "1.0E+1023"},
        {BlankValue, FormatExponential, 2, '.', "9.99E+3998"},
        {1234.5L, 7, 3, '.', "1.235E+03"},             // unknown kinds are exponential
        {1234.5L, FormatFixed, -3, '.', "1235"},
        {-InfiniteValue, FormatExponential, 3, '.', "-infinity"},
        {-InfiniteValue, FormatFixed, 2, '.', "-infinity"},
        {-InfiniteValue, FormatAutomatic, 2, '.', "-infinity"},
        {InfiniteValue, FormatFixed, 2, ',', "infinity"},
        {std::numeric_limits<long double>::infinity(), FormatFixed, 2, '.', "infinity"},
        {1E300L, FormatFixed, 2, '.', "1.00E+300"},    // too long for a fixed text
    };
    for (const auto& c : cases) {
        // The kind is a uint8_t, which a stream would print as a character, hence the conversion
        // to int.
        SCOPED_TRACE(testing::Message() << "value " << static_cast<double>(c.value) << " kind " << int(c.kind)
                                        << " digits " << c.digits << " separator " << c.separator);
        DecimalSeparator = c.separator;
        std::string text;
        FormatNumberStrict(text, c.value, TNumberFormat{c.kind, c.digits});
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(TextNumbersTest, FormatNumberStrictShowsStringValuesFromThePool) {
    PoolString("abc");
    struct Case {
        long double value;
        const char* expected;
        int32_t error;
    };
    const Case cases[] = {
        {1, "abc", 0}, {1.4L, "abc", 0}, {0, "??", ErrStringIndex}, {2, "??", ErrStringIndex}, {-1, "??", ErrStringIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        // Cleared for each row, so that an error code from an earlier row can't satisfy or spoil
        // the check.
        ClearErrorState();
        EXPECT_EQ(FormatNumberStrict(c.value, TNumberFormat{FormatString, 0}), c.expected);
        EXPECT_EQ(ErrorCode, c.error);
    }
}

TEST_F(TextNumbersTest, TrimTextRemovesBlanksAndControlsAtBothEnds) {
    struct Case {
        const char* text;
        int32_t maxLen;
        const char* expected;
    };
    // The order of steps shows in the results. Leading blanks go before the cut, so "   abcdef"
    // with limit 3 gives "abc"; trailing ones go after it, so "ab  cd  " is cut to "ab " and ends
    // as "ab".
    const Case cases[] = {
        {"  abc \t", 255, "abc"},
        {"\x01\x02" "ab  ", 255, "ab"},
        {"   abcdef", 3, "abc"},
        {" ab ", 0, ""},
        {"ab  cd  ", 3, "ab"},
        {"\xE9t\xE9 ", 255, "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        TrimText(text, c.maxLen);
        EXPECT_EQ(text, c.expected);
    }
}

// Only the space character is removed, inside the text as well as at its ends; the tab stays,
// although TrimText would strip one at an end.
TEST_F(TextNumbersTest, RemoveSpacesDeletesOnlyBlanks) {
    std::string text = " 1 000\t2 ";
    RemoveSpaces(text);
    EXPECT_EQ(text, "1000\t2");
}

// InfiniteValue and BlankValue are ordinary finite numbers that serve as markers, so they pass
// unchanged. A true infinity or NaN is replaced by 0.999 and reported with false.
TEST_F(TextNumbersTest, CheckFiniteNumberReplacesNonNumbers) {
    const long double bad[] = {std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity(),
                               -std::numeric_limits<long double>::infinity()};
    for (long double b : bad) {
        Extended v = b;
        EXPECT_FALSE(CheckFiniteNumber(v));
        EXPECT_EQ(v, 0.999L);
    }
    for (long double good : {1.5L, InfiniteValue, BlankValue, -1E-4000L}) {
        Extended v = good;
        EXPECT_TRUE(CheckFiniteNumber(v));
        EXPECT_EQ(v, good);
    }
}

// The result is a code and not a signed difference: 0 for less, 1 for greater, 2 for equal.
TEST_F(TextNumbersTest, CompareExtendedOrdersValues) {
    EXPECT_EQ(CompareExtended(1, 2), 0);
    EXPECT_EQ(CompareExtended(2, 1), 1);
    EXPECT_EQ(CompareExtended(2, 2), 2);
    EXPECT_EQ(CompareExtended(-InfiniteValue, InfiniteValue), 0);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. FormatNumberStrict differs: it
// writes 2.5 without decimals as "3".
TEST_F(TextNumbersTest, RoundToWholeSendsExactHalvesToEven) {
    struct Case {
        long double x, expected;
    };
    const Case cases[] = {
        {2.4L, 2},  {2.6L, 3},   {-2.4L, -2},  {-2.6L, -3}, {2.5L, 2},   {3.5L, 4},
        {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0},   {-0.5L, 0},  {1.5L, 2},   {-1.5L, -2},
        {4.5000000001L, 5}, {-4.5000000001L, -5}, {1E30L, 1E30L}, {BlankValue, BlankValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(RoundToWhole(c.x), c.expected);
    }
}

// 1E30 is far beyond the int64_t limit of about 9.22E18, where a plain cast would be undefined;
// the result stops at the nearest limit instead, and NaN gives 0.
TEST_F(TextNumbersTest, TruncToInt64TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(TruncToInt64(2.9L), 2);
    EXPECT_EQ(TruncToInt64(-2.9L), -2);
    EXPECT_EQ(TruncToInt64(1E30L), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TruncToInt64(-1E30L), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TruncToInt64(std::numeric_limits<long double>::quiet_NaN()), 0);
}

// Zero counts as positive even with its sign bit set. -1E-4000 would vanish to zero as a double,
// so this row fails if the sign is taken at lower precision.
TEST_F(TextNumbersTest, SignsCountZeroAsPositive) {
    struct Case {
        long double x;
        int32_t sign;
    };
    const Case cases[] = {{0.0L, 1}, {-0.0L, 1}, {3.0L, 1}, {-1E-4000L, -1}, {-InfiniteValue, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(SignOfExtended(c.x), static_cast<Extended>(c.sign));
        EXPECT_EQ(SignOfExtendedAsInteger(c.x), c.sign);
    }
    EXPECT_EQ(IntToExtended(-7), -7.0L);
}

}  // namespace
}  // namespace qel
