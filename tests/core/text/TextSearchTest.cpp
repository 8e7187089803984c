#include <string>
#include <gtest/gtest.h>
#include "core/text/TextSearch.h"

namespace qel {
namespace {

struct SearchCase {
    const char* buffer;
    int32_t selStart;
    int32_t selLength;
    const char* text;
    uint32_t options;
    int32_t expected;
};

constexpr uint32_t Down = FindDown;
constexpr uint32_t Up = 0;

TEST(TextSearchTest, FindsMatchesInBothDirections) {
    const SearchCase cases[] = {
        // The underscore makes a_x one word: only the last x is a whole word.
        {"a_x x", 0, 0, "x", Down | FindWholeWord, 4},
        {"a_x x", 0, 0, "x", Down, 2},
        // Backward from the end finds the second occurrence.
        {"abcabc", 6, 0, "abc", Up, 3},
        {"abcabc", 3, 0, "abc", Up, 0},
        {"abcabc", 2, 0, "abc", Up, -1},
        // A whole word standing exactly at the start position is found.
        {"x y", 0, 0, "x", Down | FindWholeWord, 0},
        {"x y", 3, 0, "x", Up | FindWholeWord, 0},
        {"y x", 0, 0, "x", Down | FindWholeWord, 2},
        // Forward search begins after the selection.
        {"abcabc", 0, 3, "abc", Down, 3},
        {"abcabc", 1, 0, "abc", Down, 3},
        {"abcabc", 4, 0, "abc", Down, -1},
        // Case.
        {"Alpha ALPHA", 0, 0, "alpha", Down, 0},
        {"Alpha ALPHA", 0, 0, "ALPHA", Down | FindMatchCase, 6},
        {"caf\xE9 CAF\xC9", 1, 0, "caf\xE9", Down, 5},
        {"caf\xE9 CAF\xC9", 1, 0, "caf\xE9", Down | FindMatchCase, -1},
        // Whole word: the match must end at a delimiter or the buffer's end.
        {"xy x", 0, 0, "x", Down | FindWholeWord, 3},
        {"xy", 0, 0, "x", Down | FindWholeWord, -1},
        {"ax x", 1, 0, "x", Down | FindWholeWord, 3},
        {"T1+T2", 0, 0, "t2", Down | FindWholeWord, 3},
        {"x_1 x", 5, 0, "x", Up | FindWholeWord, 4},
        {"x_1 x", 4, 0, "x", Up | FindWholeWord, -1},
        // A text that begins or ends with punctuation is a whole word at that end;
        // at its other end it must still not go on into a longer word.
        {"$UNITS SI\r\n$UNITSX", 0, 0, "$UNITS", Down | FindWholeWord, 0},
        {"a$UNITSX $UNITS", 0, 0, "$UNITS", Down | FindWholeWord, 9},
        {"name$ = 'x'", 0, 0, "name$", Down | FindWholeWord, 0},
        {"surname$ = name$", 0, 0, "name$", Down | FindWholeWord, 11},
        {"T[1] = T[10]", 0, 0, "T[1]", Down | FindWholeWord, 0},
        {"xT[1] = T[1]", 0, 0, "T[1]", Down | FindWholeWord, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.buffer << "' from " << c.selStart << "+" << c.selLength
                                        << " for '" << c.text << "' options " << c.options);
        std::string buffer = c.buffer;
        EXPECT_EQ(SearchTextBuffer(buffer.data(), static_cast<int32_t>(buffer.size()), c.selStart, c.selLength,
                                   c.text, c.options),
                  c.expected);
    }
}

TEST(TextSearchTest, OutOfRangeArgumentsFindNothing) {
    const std::string b = "abc";
    EXPECT_EQ(SearchTextBuffer(b.data(), 0, 0, 0, "a", Down), -1);
    EXPECT_EQ(SearchTextBuffer(nullptr, 3, 0, 0, "a", Down), -1);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, 0, 0, "", Down), -1);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, 0, 0, "abcd", Down), -1);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, -5, 0, "a", Down), -1);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, 9, 0, "a", Down), -1);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, 0, 0, "a", Up), -1);
    // A selection reaching past the buffer's end never reads beyond it.
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, 4, 0, "c", Up), 2);
    EXPECT_EQ(SearchTextBuffer(b.data(), 3, INT32_MAX, INT32_MAX, "a", Down), -1);
}

}  // namespace
}  // namespace qel
