/*
 * Exercises the allocation helpers for blocks, handles and records, above all when memory runs
 * out. A handle points to a pointer to the block, so a resize may move the block while the
 * caller's handle stays as it was. Failures are forced through the SimulatedAllocationFailures
 * counter, and a failed call must both return null or false and report the error to the user.
 */
#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "core/model/ExternalArgs.h"
#include "core/base/Handles.h"
#include "core/errors/MessageTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class HandlesTest : public QelTest {
protected:
    void TearDown() override {
        // The counter is global, so a failure that was set but not used up would otherwise hit the
        // next test.
        SimulatedAllocationFailures = 0;
        QelTest::TearDown();
    }
    // Expects exactly one box and one beep, so a test that calls this twice must clear the traces
    // of the first report in between.
    void ExpectOutOfMemoryReported() {
        EXPECT_EQ(ErrorCode, ErrOutOfMemory);
        // Stops the helper here if there is no box, before shownBoxes[0] is read.
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, FindMessage(ErrOutOfMemory));
        EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
        EXPECT_EQ(platform_.beeps.size(), 1u);
    }
};

TEST_F(HandlesTest, BlockKeepsItsContentsAndHandleWhenResized) {
    Handle h = AllocHandle(8);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "Qelwrigh", 8);
    Handle same = h;
    ASSERT_TRUE(ResizeHandle(h, 100000));
    EXPECT_EQ(h, same);
    EXPECT_EQ(std::memcmp(*h, "Qelwrigh", 8), 0);
    FreeHandle(h, 100000);
    EXPECT_EQ(h, nullptr);
    FreeHandle(h, 0);  // freeing nil does nothing
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(HandlesTest, ZeroSizeGivesAUsableHandle) {
    Handle h = AllocHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(*h, nullptr);
    FreeHandle(h, 0);
}

TEST_F(HandlesTest, FailedBlockAllocationReportsOutOfMemory) {
    SimulatedAllocationFailures = 1;
    EXPECT_EQ(AllocHandle(16), nullptr);
    ExpectOutOfMemoryReported();
}

TEST_F(HandlesTest, NegativeSizesAreRefused) {
    // A negative size takes the same path as a lack of memory, message included.
    EXPECT_EQ(AllocHandle(-1), nullptr);
    ExpectOutOfMemoryReported();
}

TEST_F(HandlesTest, FailedResizeKeepsTheOldBlock) {
    Handle h = AllocHandle(4);
    ASSERT_NE(h, nullptr);
    // Four bytes take the closing zero along, which the string comparison below relies on.
    std::memcpy(*h, "abc", 4);
    SimulatedAllocationFailures = 1;
    EXPECT_FALSE(ResizeHandle(h, 64));
    ExpectOutOfMemoryReported();
    EXPECT_STREQ(static_cast<const char*>(*h), "abc");
    FreeHandle(h, 4);
}

TEST_F(HandlesTest, FailedBlockAndRecordReportOutOfMemory) {
    SimulatedAllocationFailures = 1;
    EXPECT_EQ(AllocBlock(16), nullptr);
    ExpectOutOfMemoryReported();

    // Back to the state of a fresh test, so that the second failure is reported and counted on its
    // own.
    ClearErrorState();
    platform_.shownBoxes.clear();
    platform_.beeps.clear();
    LastBeepTick = 0;
    SimulatedAllocationFailures = 1;
    EXPECT_EQ(NewRecord<std::string>("x"), nullptr);
    ExpectOutOfMemoryReported();
}

TEST_F(HandlesTest, NewRecordConstructsWithArguments) {
    // The arguments reach the constructor unchanged and pick the one taking a count and a
    // character.
    std::string* s = NewRecord<std::string>(3, 'z');
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, "zzz");
    FreeRecord(s);
    EXPECT_EQ(s, nullptr);
}

TEST_F(HandlesTest, FreeValueListFreesEveryNode) {
    TExternalArgNode* head = nullptr;
    // Each new node goes in front and takes the old head as its successor, so the last value, 4,
    // ends up first.
    for (int i = 0; i < 5; ++i) head = NewRecord<TExternalArgNode>(static_cast<Extended>(i), head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Value, 4.0L);
    FreeValueList(head);
    EXPECT_EQ(head, nullptr);
    // An empty list is accepted, so a caller may free twice through the same pointer.
    FreeValueList(head);
    EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace qel
