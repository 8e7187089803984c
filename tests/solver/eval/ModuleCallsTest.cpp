// MODULEs called with CALL: instances in the main program, and modules evaluated as
// functions of their inputs from inside other modules.
#include <gtest/gtest.h>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "solver/eval/Interpreter.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class ModuleCallsTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        savedPreferences_ = Preferences;
    }
    void TearDown() override {
        Preferences = savedPreferences_;
        SolvedTextTest::TearDown();
    }
    void Expect(const std::string& name, double value, double tolerance = 1E-7) {
        EXPECT_NEAR(static_cast<double>(ValueOf(name)), value, tolerance) << name;
    }
    TModuleRecord* Module(const std::string& upperName) {
        for (TModuleRecord* m : ModuleList)
            if (m && m != MainModule && m->UpperName == upperName) return m;
        return nullptr;
    }
    TPreferences savedPreferences_;
};

TEST_F(ModuleCallsTest, EachCallOfAModuleIsAnIndependentInstance) {
    // y^2 = x, solved for y together with the main program's equations.
    Solve(Text({"MODULE Sq(x : y)", "  y^2 = x", "END", "CALL Sq(4 : w)", "CALL Sq(w + 7 : q)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("w", 2);
    Expect("q", 3);
    const TModuleRecord* sq = Module("SQ");
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(sq->NumCalls, 2);
    EXPECT_EQ(sq->IsInstanced, 1);
    // Each instance has variables of its own, named by the module and the call.
    const std::string tag = "@" + std::to_string(sq->Index) + "\\";
    Expect(tag + "1.x", 4);
    Expect(tag + "1.y", 2);
    Expect(tag + "2.x", 9);
    Expect(tag + "2.y", 3);
}

TEST_F(ModuleCallsTest, ArgumentsStayWholeAndRangesStandForTheirElements) {
    // An argument longer than a name: all eleven terms reach the module.
    Solve(Text({"MODULE Sq(x : y)", "  y^2 = x", "END", "x1=1", "x2=1", "x3=1", "x4=1", "x5=1", "x6=1", "x7=1", "x8=1",
                "x9=1", "x10=1", "x11=6", "CALL Sq(x1+x2+x3+x4+x5+x6+x7+x8+x9+x10+x11 : w)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("w", 4);
    Solve(Text({"MODULE Span(a[1..3] : lo, hi)", "  lo = min(a[1], a[2], a[3])", "  hi = max(a[1], a[2], a[3])",
                "END", "k[1] = 4", "k[2] = -2", "k[3] = 7", "CALL Span(k[1..3] : m[1..2])"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("m[1]", -2);
    Expect("m[2]", 7);
}

TEST_F(ModuleCallsTest, AModuleHeaderWithoutAColonTakesItsInputsFirst) {
    // Without a colon the inputs are the variables its equations do not fix: here a
    // and b, then the output c.
    Solve(Text({"MODULE Hyp(a, b, c)", "  c = sqrt(a^2 + b^2)", "END", "CALL Hyp(3, 4, r)", "CALL Hyp(5, 12 : s)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("r", 5);
    Expect("s", 13);
}

TEST_F(ModuleCallsTest, ModuleVariablesKeepTheirGuessesAndBoundsInEachInstance) {
    // x^2 = 9 has two roots; the module's lower bound picks the negative one.
    Solve(Text({"MODULE Root(a : r)", "  r^2 = a", "END", "CALL Root(9 : z)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    TModuleRecord* root = Module("ROOT");
    ASSERT_NE(root, nullptr);
    TModuleRecord* saved = CurrentModule;
    CurrentModule = root;
    TVariableRecord* r = root->Variables[static_cast<std::size_t>(FindVariable("r"))];
    CurrentModule = saved;
    r->Guess = -1;
    r->Upper = 0;
    r->Lower = -10;
    Solve(Text({"MODULE Root(a : r)", "  r^2 = a", "END", "CALL Root(9 : z)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("z", -3);
}

TEST_F(ModuleCallsTest, BadModuleCallsGiveTheirMessages) {
    struct Case {
        const char* call;
        int32_t error;
    };
    const char* module[] = {"MODULE Sq(x : y)", "  y^2 = x", "END"};
    const Case cases[] = {
        {"CALL Sq(4, w)", ErrModuleCallColon},
        {"CALL Sq(4 : w, v)", ErrModuleArgumentCount},
        {"CALL Sq(4, 5 : w)", ErrModuleArgumentCount},
    };
    for (const Case& c : cases) {
        Solve(Text({module[0], module[1], module[2], c.call}));
        EXPECT_EQ(ErrorCode, c.error) << c.call << ": " << MessageText;
    }
    Solve(Text({"MODULE Sq(x : y)", "  y^2 = x", "  CALL Sq(x : z)", "END", "CALL Sq(4 : w)"}));
    EXPECT_EQ(ErrorCode, ErrRecursion) << MessageText;
    Solve(Text({"$COMPLEX ON", module[0], module[1], module[2], "CALL Sq(4 : w)"}));
    EXPECT_EQ(ErrorCode, ErrModuleComplexMode) << MessageText;
}

TEST_F(ModuleCallsTest, AModuleCalledFromAnotherIsSolvedAsAFunctionOfItsInputs) {
    // Quad calls Sq twice: Sq is solved on its own for each set of inputs.
    Solve(Text({"MODULE Sq(x : y)", "  y^2 = x", "END", "MODULE Quad(a : b)", "  CALL Sq(a : s)", "  CALL Sq(s : b)",
                "END", "CALL Quad(81 : z)", "CALL Quad(16 : t)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("z", 3, 1E-5);
    Expect("t", 2, 1E-5);
}

TEST_F(ModuleCallsTest, AModuleReadingMainProgramVariablesIsSolvedAgainWhenTheyChange) {
    // d = g*t^2/2 with g a $COMMON variable: Drop evaluates Fall as a function of t.
    Solve(Text({"MODULE Fall(t : d)", "  $COMMON g", "  d = g*t^2/2", "END", "MODULE Drop(t : d)", "  CALL Fall(t : d)",
                "END", "g = 9.81", "CALL Drop(2 : x)", "CALL Fall(2 : y)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("x", 19.62, 1E-4);
    Expect("y", 19.62, 1E-4);
    TModuleRecord* fall = Module("FALL");
    ASSERT_NE(fall, nullptr);
    // Fall's own variable g keeps its name and its place outside the solve list.
    ASSERT_EQ(fall->CommonVars.size(), 1u);
    const TVariableRecord* g = fall->Variables[static_cast<std::size_t>(fall->CommonVars[0])];
    EXPECT_EQ(g->Name, "g");
    EXPECT_EQ(g->SolvePos, -1);
    // The same input t = 2 with another g: Fall is solved again, not reused.
    TEquationRecord* call = nullptr;
    for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next)
        if (e->ModuleCall == fall->Index) call = e;
    ASSERT_NE(call, nullptr);
    Var("g")->Value = 1.62;
    ClearErrorState();
    const Extended residual = EvaluateEquation(call, 0);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(residual), 19.62 - 3.24, 1E-5);
    EXPECT_EQ(g->Name, "g");
}

}  // namespace
}  // namespace qel::test
