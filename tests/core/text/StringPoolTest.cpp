#include <string>
#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class StringPoolTest : public QelTest {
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

// A text pooled again in another letter case gets an entry of its own, so the first
// value keeps its spelling; the two still count as the same string.
TEST_F(StringPoolTest, EachSpellingKeepsItsOwnEntryAndTheSpellingsAreTheSameString) {
    const int32_t quoted = PoolString("'abc'");
    EXPECT_EQ(PoolString("abc"), quoted);
    const int32_t capital = PoolString("ABC");
    EXPECT_NE(capital, quoted);
    EXPECT_EQ(GetPooledString(quoted), "abc");
    EXPECT_EQ(GetPooledString(capital), "ABC");
    EXPECT_EQ(StringPool.size(), 2u);
    EXPECT_TRUE(SameStringValue(quoted, capital));
}

TEST_F(StringPoolTest, NewTextsAreAppendedWithOneBasedIndexes) {
    EXPECT_EQ(PoolString("water"), 1);
    EXPECT_EQ(PoolString("air"), 2);
    EXPECT_EQ(PoolString("water"), 1);
    EXPECT_EQ(PoolString("Air"), 3);
    EXPECT_EQ(GetPooledString(2), "air");
    EXPECT_EQ(GetPooledString(3), "Air");
}

// Pool indices compare by their texts ignoring case; a value that is no index of the
// pool (a number, a blank) is the same only as an equal value.
TEST_F(StringPoolTest, StringValuesAreTheSameWhenTheirTextsAreEqualIgnoringCase) {
    const Extended copper = PoolString("Copper"), lower = PoolString("copper"), brass = PoolString("Brass");
    struct Case {
        Extended a, b;
        bool same;
    };
    const Case cases[] = {{copper, lower, true},  {lower, copper, true},    {copper, copper, true},
                          {copper, brass, false}, {copper, 0, false},       {copper, 99, false},
                          {99, 99, true},         {BlankValue, lower, false}, {-1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.a));
        SCOPED_TRACE(static_cast<double>(c.b));
        EXPECT_EQ(SameStringValue(c.a, c.b), c.same);
    }
}

TEST_F(StringPoolTest, QuotesAreRemovedOnlyInPairs) {
    struct Case {
        const char* text;
        const char* stored;
    };
    const Case cases[] = {{"'", ""}, {"''", ""}, {"'a", "'a"}, {"a'", "a'"}, {"'it''s'", "it''s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearStringPool();
        EXPECT_EQ(GetPooledString(PoolString(c.text)), c.stored);
    }
}

TEST_F(StringPoolTest, AccentedLettersMatchIgnoringCase) {
    const int32_t i = PoolString("\xE9t\xE9");   // été
    const int32_t j = PoolString("\xC9T\xC9");   // ÉTÉ
    EXPECT_NE(i, j);
    EXPECT_TRUE(SameStringValue(i, j));
    EXPECT_FALSE(SameStringValue(i, PoolString("ete")));
}

TEST_F(StringPoolTest, BadIndexGivesQuestionMarksAndTheStringIndexError) {
    PoolString("x");
    for (int32_t index : {0, 2, -1, INT32_MAX}) {
        SCOPED_TRACE(index);
        ClearErrorState();
        EXPECT_EQ(GetPooledString(index), "??");
        EXPECT_EQ(ErrorCode, ErrStringIndex);
        EXPECT_EQ(MessageText, std::string(FindMessage(ErrStringIndex)));
    }
}

TEST_F(StringPoolTest, LongTextsAreCutToAShortString) {
    int32_t i = PoolString(std::string(400, 'q'));
    EXPECT_EQ(GetPooledString(i).size(), 255u);
}

}  // namespace
}  // namespace qel
