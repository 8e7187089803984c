#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "core/units/NamedConstants.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// The compiler, the evaluator and the built-in functions each read the unit system;
// a stored value other than 0 or 1 (which a defaults file can no longer bring in) must
// still be taken one way by all of them.
class UnitSystemInModelsTest : public test::SolvedTextTest {};

TEST_F(UnitSystemInModelsTest, EveryPartTakesTheUnitSystemAlike) {
    const int32_t g = FindNamedConstant("g#");
    ASSERT_GE(g, 0);
    const Extended englishGravity = NamedConstants[static_cast<std::size_t>(g)].Value[1];
    struct Case { uint8_t stored; bool english; };
    const Case cases[] = {{0, false}, {1, true}, {7, false}, {255, false}};
    for (const auto& c : cases) {
        UnitSettings.UnitSystem = c.stored;
        EXPECT_EQ(IsEnglishUnits(), c.english) << int(c.stored);
        Solve("a = g#\r\nsi = UnitSystem('SI')\r\neng = UnitSystem('Eng')");
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(ValueOf("a"), c.english ? englishGravity : 9.80665L) << int(c.stored);
        ASSERT_NE(Var("a"), nullptr);
        EXPECT_EQ(Var("a")->Units, c.english ? "ft/s^2" : "m/s^2") << int(c.stored);
        EXPECT_EQ(ValueOf("si"), c.english ? 0 : 1) << int(c.stored);
        EXPECT_EQ(ValueOf("eng"), c.english ? 1 : 0) << int(c.stored);
    }
}

}  // namespace
}  // namespace qel
