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

TEST_F(StringPoolTest, QuotedAndCapitalSpellingsShareOneEntryWithTheLatestSpelling) {
    int32_t first = PoolString("'abc'");
    int32_t second = PoolString("ABC");
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetPooledString(first), "ABC");
    EXPECT_EQ(StringPool.size(), 1u);
}

TEST_F(StringPoolTest, NewTextsAreAppendedWithOneBasedIndexes) {
    EXPECT_EQ(PoolString("water"), 1);
    EXPECT_EQ(PoolString("air"), 2);
    EXPECT_EQ(PoolString("WATER"), 1);
    EXPECT_EQ(PoolString("Air"), 2);
    EXPECT_EQ(GetPooledString(2), "Air");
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
    int32_t i = PoolString("\xE9t\xE9");   // été
    EXPECT_EQ(PoolString("\xC9T\xC9"), i);  // ÉTÉ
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
