/*
 * Checks how a variable's display code is packed into decimal digits, turned into colours, and
 * chosen for showing. The stored code is the Listed field, whose negative sign marks a selected
 * variable. When its digits are not valid, the defaults for the first letter of the name decide
 * instead.
 */
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "support/QelTest.h"
#include "windows/DisplayCode.h"

namespace qel::test {
namespace {

// The arguments fill the hundreds, tens, units and thousands in that order: 2, 1, 3, 0 give 0*1000
// + 2*100 + 1*10 + 3 = 213, and 1204 gives back 2, 0, 4, 1.
TEST(DisplayCodeTest, PacksAndUnpacksTheFourDigits) {
    EXPECT_EQ(PackDisplayCode(2, 1, 3, 0), 213);  // red text, yellow highlight, bold
    EXPECT_EQ(UnpackDisplayCode(1204), (TDisplayCodeParts{2, 0, 4, 1}));
    EXPECT_EQ(UnpackDisplayCode(PackDisplayCode(9, 8, 2, 2)), (TDisplayCodeParts{9, 8, 2, 2}));
}

TEST(DisplayCodeTest, ColourTables) {
    EXPECT_EQ(DisplayTextColor(2), 0xFF0000u);
    EXPECT_EQ(DisplayTextColor(9), 0x800000u);
    EXPECT_EQ(DisplayTextColor(0), 0x000000u);
    // An index beyond the table falls back to black.
    EXPECT_EQ(DisplayTextColor(12), 0x000000u);
    EXPECT_EQ(DisplayHighlightColor(1), 0xFFFF00u);
    EXPECT_EQ(DisplayHighlightColor(9), 0x000080u);
    EXPECT_EQ(DisplayHighlightColor(0), 0xFFFFFFu);
}

class ShownCodeTest : public QelTest {};

TEST_F(ShownCodeTest, ACodeNeverSetShowsWithTheDefaultsOfItsFirstLetter) {
    TVariableRecord v;
    v.Name = "Tank";
    v.Listed = -213;  // selected
    EXPECT_EQ(ShownDisplayCode(v), 213);
    EXPECT_TRUE(IsSelectedInSolution(v));
    for (int16_t garbage : {int16_t(7), int16_t(3009), int16_t(-32000), int16_t(9999)}) {
        v.Listed = garbage;
        EXPECT_EQ(ShownDisplayCode(v), 1) << garbage;
    }
    // Hidden by the default format of T (kind 2 means hidden).
    VarDefaults['T' - 'A'].Format.Kind = 2;
    // Listed still holds 9999 from the loop, so the code comes from the defaults of T, and a
    // hidden variable shows as 0.
    EXPECT_EQ(ShownDisplayCode(v), 0);
    EXPECT_TRUE(IsHiddenInSolution(v));
}

}  // namespace
}  // namespace qel::test
