// The tokenizer, the "%%n" parameters, VARINFO numbers and colour names of macros.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "shell/macros/MacroText.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Checks the text helpers that macro lines pass through: splitting a line into tokens, replacing
// "%%n" with parameters, and reading numbers and colours. Each test calls the helpers directly on
// literal text, so no macro is run. Substitution reports failure through its return value and the
// shared ErrorCode and MessageText, number parsing through a flag, and colour lookup through -1.
class MacroTextTest : public test::QelTest {};

// Takes the line by value because NextMacroToken removes what it reads from its argument; the loop
// ends only once the line is empty.
std::vector<std::string> Tokens(std::string line) {
    std::vector<std::string> tokens;
    while (!line.empty()) tokens.push_back(NextMacroToken(line));
    return tokens;
}

TEST_F(MacroTextTest, BlanksEqualSignsAndListSeparatorsSplitTokensOutsideBrackets) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    // A run of separators yields no empty token, so "FIRST = 1" gives two tokens. The comma in
    // "X[1,2] = 3" stays inside its token because it is bracketed.
    const Case cases[] = {
        {"FIRST=1", {"FIRST", "1"}},
        {"FIRST 1", {"FIRST", "1"}},
        {"FIRST = 1", {"FIRST", "1"}},
        {"PARAMETRIC[3,2]=5", {"PARAMETRIC[3,2]", "5"}},
        {"  ALTERVAL T ROWS 3..5 FIRST=10 INC=2", {"ALTERVAL", "T", "ROWS", "3..5", "FIRST", "10", "INC", "2"}},
        {"STOPCRIT IT=10,TIME=5", {"STOPCRIT", "IT", "10", "TIME", "5"}},
        {"X[1,2] = 3", {"X[1,2]", "3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST_F(MacroTextTest, ParametersAreSubstitutedOnceAndAnUnknownNumberEndsSubstitution) {
    struct Case {
        const char* line;
        std::vector<std::string> parameters;
        const char* result;
    };
    const Case cases[] = {
        {"ALTERVAL X FIRST=%%1", {"42"}, "ALTERVAL X FIRST=42"},
        {"%%1 %%2", {"a", "b"}, "a b"},
        {"OPEN %%1,%%2 x", {"f.txt", "g"}, "OPEN f.txt,g x"},
        // A parameter holding a reference is not expanded again (no endless loop).
        {"SOLVE %%1 %%2", {"%%1", "z"}, "SOLVE %%1 z"},
        // Beyond the list: this reference and the rest of the line stay as written.
        {"A %%3 %%1", {"p", "q"}, "A %%3 %%1"},
        {"A %%0", {"p"}, "A %%0"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // ErrorCode is shared state, so it is cleared for each case; a number outside the list
        // must leave it at 0 and still return true.
        ErrorCode = 0;
        EXPECT_TRUE(SubstituteMacroParameters(line, c.parameters)) << c.line;
        EXPECT_EQ(line, c.result);
        EXPECT_EQ(ErrorCode, 0);
    }
    // Unlike an unknown number, a reference without a number is an error, and the message quotes
    // the offending character.
    std::string line = "FIRST=%%x";
    EXPECT_FALSE(SubstituteMacroParameters(line, {"1"}));
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_NE(MessageText.find("'x'"), std::string::npos) << MessageText;
}

TEST_F(MacroTextTest, VarInfoValuesReadInfinityAndRefuseWhatIsNoNumber) {
    bool failed = false;
    EXPECT_EQ(ParseMacroValue("2.5E3", failed), 2500);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ParseMacroValue("inf", failed), InfiniteValue);
    EXPECT_EQ(ParseMacroValue("-Infinity", failed), -InfiniteValue);
    EXPECT_FALSE(failed);
    // The -1 returned for empty text is itself a number, so callers need the flag to recognise
    // failure.
    EXPECT_EQ(ParseMacroValue("", failed), -1);
    EXPECT_TRUE(failed);
    ParseMacroValue("1,5x", failed);
    EXPECT_TRUE(failed);
}

TEST_F(MacroTextTest, ColourNamesAndIndices) {
    EXPECT_EQ(ColorNameToIndex("red"), 2);
    EXPECT_EQ(ColorNameToIndex("LTGRAY"), 15);
    EXPECT_EQ(ColorNameToIndex("12"), 12);
    EXPECT_EQ(ColorNameToIndex("16"), 16);
    // No colour: refused by the commands rather than drawn in black.
    for (const char* none : {"1x", "Mauve", "17", "-1", ""}) EXPECT_EQ(ColorNameToIndex(none), -1) << none;
    // This direction has no failure value: indices 0 and 17 both come back as "Black".
    EXPECT_EQ(ColorIndexToName(14), "Silver");
    EXPECT_EQ(ColorIndexToName(17), "Black");
    EXPECT_EQ(ColorIndexToName(0), "Black");
}

}  // namespace
}  // namespace qel
