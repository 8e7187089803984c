// String functions and ERROR compiled from equation text and solved.
#include <gtest/gtest.h>
#include <string>
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "solver/builtins/TextFunctions.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// Equations with string functions are solved like numeric ones: a string variable's value is a
// number that refers to an entry in the string pool, and TextOf turns it back into text for
// comparison. Failing functions are checked through ErrorCode and the message globals. A second
// fixture skips the compiler and feeds message templates and values straight to the routine that
// composes ERROR's text.
class TextFunctionsTest : public test::SolvedTextTest {
protected:
    std::string TextOf(const std::string& name) { return TextOfStringValue(ValueOf(name)); }
};

TEST_F(TextFunctionsTest, StringFunctionsGiveTheirTexts) {
    // Positions count from 1, so 'ch' is found at 3 in Exchanger, and a text that is not found
    // gives 0. COPY$ from 7 asks for 10 characters but only three remain, giving "ger". STRINGVAL
    // accepts blanks on both sides of the number.
    Solve("a$ = 'Heat'\r\nb$ = 'Exchanger'\r\n"
          "c$ = CONCAT$(a$, b$)\r\n"
          "p = STRINGPOS('ch', b$)\r\n"
          "n = STRINGPOS('zz', b$)\r\n"
          "s$ = COPY$(b$, 3, 4)\r\n"
          "t$ = COPY$(b$, 7, 10)\r\n"
          "v = STRINGVAL('  12.5  ')\r\n"
          "w$ = STRING$(31)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOf("c$"), "HeatExchanger");
    EXPECT_EQ(ValueOf("p"), 3);
    EXPECT_EQ(ValueOf("n"), 0);
    EXPECT_EQ(TextOf("s$"), "chan");
    EXPECT_EQ(TextOf("t$"), "ger");
    EXPECT_EQ(ValueOf("v"), 12.5L);
    EXPECT_EQ(TextOf("w$"), "31");
}

TEST_F(TextFunctionsTest, CaseFunctionsRespellTheText) {
    // Texts equal but for case are one string: the result respells it.
    Solve("u$ = UPPERCASE$('Heat')\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOf("u$"), "HEAT");
    // Solved on its own: in one text with UPPERCASE$, both results would refer to the same string
    // and could show only one spelling.
    Solve("l$ = LOWERCASE$('Heat')\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOf("l$"), "heat");
}

// A joined text already in the pool is that entry; one that differs from it in case
// only keeps its own spelling.
TEST_F(TextFunctionsTest, ConcatOfATextAlreadyPooledReturnsItsIndex) {
    const int32_t existing = PoolString("abcdef");
    const int32_t capitals = PoolString("ABCDEF");
    Solve("c$ = CONCAT$('abc', 'def')\r\nd$ = CONCAT$('Abc', 'def')\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Compares the raw value, not the text, to prove that the existing entry was reused and no
    // second "abcdef" was added.
    EXPECT_EQ(ValueOf("c$"), existing);
    EXPECT_EQ(TextOf("d$"), "Abcdef");
    // Joining texts that differ only in case must not respell an entry that other values may refer
    // to.
    EXPECT_EQ(GetPooledString(capitals), "ABCDEF");
}

TEST_F(TextFunctionsTest, StringValOfAWordIsAnError) {
    Solve("v = STRINGVAL('twelve')\r\n");
    EXPECT_EQ(ErrorCode, ErrStringValNotNumber);
    // The rejected text is kept as a message parameter, so the user can see which string failed.
    EXPECT_EQ(MessageParams[1], "twelve");
}

TEST_F(TextFunctionsTest, ErrorShowsTheModelsMessageWithTheValue) {
    // The placeholder XXXF2 asks for two decimals, so 3.14159 appears as 3.14 in the message.
    Solve("T = 3.14159\r\ny = ERROR('T = XXXF2 too high', T)\r\n");
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_EQ(MessageText, "T = 3.14 too high");
}

TEST_F(TextFunctionsTest, ErrorWithANumberOnlyGivesTheRangeMessage) {
    Solve("T = 2\r\ny = ERROR(T)\r\n");
    EXPECT_EQ(ErrorCode, ErrParameterOutOfRange);
}

class ErrorTextTest : public test::QelTest {};

TEST_F(ErrorTextTest, PlaceholdersTakeTheValueInTheirForm) {
    // The S form reads the value as a pool index, so the case below passes this index as its
    // number.
    const int32_t name = PoolString("Pump");
    // A form letter and optional digit count follow XXX; without digits, A uses 3. With no letter,
    // or an unknown one such as Q, only the XXX is dropped and the value is not shown, so "odd
    // XXXQ" becomes "odd Q".
    struct Case {
        std::string text;
        long double value;
        std::string expected;
    } cases[] = {
        {"T = XXXF2 too high", 3.14159L, "T = 3.14 too high"},
        {"T = xxxf2 too high", 3.14159L, "T = 3.14 too high"},
        {"ends in XXX", 1, "ends in "},
        {"value XXXA", 3.14159L, "value " + FormatNumber(3.14159L, TNumberFormat{FormatAutomatic, 3})},
        {"value XXXE3 here", 1234.5L, "value " + FormatNumber(1234.5L, TNumberFormat{FormatExponential, 3}) + " here"},
        {"unit XXXS failed", static_cast<long double>(name), "unit Pump failed"},
        {"odd XXXQ", 5, "odd Q"},
        {"no placeholder", 5, "no placeholder"},
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeErrorText(c.text, c.value), c.expected) << c.text;
    EXPECT_EQ(TextOfStringValue(-1), "??");
    EXPECT_EQ(TextOfStringValue(1E6L), "??");
}

}  // namespace
}  // namespace qel
