/*
 * Looks up message texts by number and compares them character for character, so a reworded or
 * renumbered entry is noticed.
 */
#include <gtest/gtest.h>
#include "core/ErrorState.h"
#include "core/MessageTable.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;
class ErrorStateTest : public QelTest {};

TEST_F(ErrorStateTest, CatalogueHoldsTextsVerbatim) {
    EXPECT_STREQ(FindMessage(58), "Calculations cancelled by user.");
    // The blank after the full stop is part of the text.
    EXPECT_STREQ(FindMessage(17), "Unmatched comment delimeters. ");
    EXPECT_STREQ(FindMessage(75), "There is not enough memory to complete this process.  Sorry...");
    EXPECT_EQ(FindMessage(9999), nullptr);
}
}  // namespace
}  // namespace qel
