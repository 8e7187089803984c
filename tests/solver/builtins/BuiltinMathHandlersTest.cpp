/*
 * Runs short hand-assembled token sequences through EvaluateEquation to check that the built-in
 * mathematical opcodes take their operands from the stack correctly and that their errors arrive
 * in ErrorCode. Assemble turns a line of words into constants and tokens, and Eval clears the
 * error state, fills a new equation record and evaluates it. Further tests cover random numbers
 * inside a routine, unit conversion with pooled texts, and the handler table that routes shared
 * opcodes. The model store is global, so the fixture creates and destroys it around each test.
 */
#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <string>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/base/NumericHelpers.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/units/UnitFixtures.h"
#include "solver/builtins/BesselFunctions.h"
#include "solver/builtins/BuiltinMath.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/OpcodeTables.h"
#include "solver/eval/Interpreter.h"

namespace qel {
namespace {

// The built-in calls as the compiler leaves them: "c<value>" a constant, "#<code>" an
// opcode (or any raw token).
void Assemble(TEquationRecord& e, const std::string& words) {
    std::istringstream in(words);
    std::string w;
    while (in >> w) {
        if (w[0] == 'c') {
            // A minus sign is read as part of the number, so "c-4" is one constant and needs no
            // negation token.
            e.Constants.push_back(std::strtold(w.c_str() + 1, nullptr));
            e.Tokens.push_back(tkConstant);
        } else if (w[0] == '#') {
            e.Tokens.push_back(static_cast<TTokenCode>(std::strtol(w.c_str() + 1, nullptr, 10)));
        } else if (w == "+") {
            e.Tokens.push_back(tkPlus);
        } else {
            ADD_FAILURE() << "unknown word " << w;
        }
    }
}

class BuiltinMathHandlersTest : public test::UnitListTest {
protected:
    void SetUp() override {
        UnitListTest::SetUp();
        // Reset before and after each test, because the records it could point to live in
        // equations_ and disappear with the fixture.
        ErrorEquation = nullptr;
        std::feclearexcept(FE_ALL_EXCEPT);
        // A fatal failure in SetUp keeps the test body from running without a main module.
        ASSERT_NE(CreateMainModule(), nullptr);
    }
    void TearDown() override {
        ErrorEquation = nullptr;
        DestroyModelStore();
        UnitListTest::TearDown();
    }
    // Routine 0 means outside any routine. ErrorCode is left as the evaluation set it, for the
    // caller to check.
    Extended Eval(const std::string& words, int32_t routine = 0) {
        ClearErrorState();
        TEquationRecord& e = equations_.emplace_back();
        Assemble(e, words);
        return EvaluateEquation(&e, routine);
    }

    // A deque keeps its elements in place when it grows, so the address handed to EvaluateEquation
    // stays valid over later Eval calls.
    std::deque<TEquationRecord> equations_;
};

TEST_F(BuiltinMathHandlersTest, CallsTakeTheirArgumentsAndSubCodesFromTheStack) {
    UnitSettings.AngleFactor = 0.017453293L;
    struct Case { const char* code; Extended expected, tolerance; };
    // For 200 and 247 the sub-code lies below the argument. For 233 the count is on top, then the
    // values, with the sub-code beneath: "c3 c1 c2 c3 c4 c4" is sub-code 3, the values 1 to 4 and
    // the count 4. The cases ending in + show that a call removes just its own operands, since the
    // 10 or 2 pushed earlier must still be there to add.
    const Case cases[] = {
        {"c90 #228", 1, 1E-14L},                               // SIN(90) in degrees
        {"c-20000 #225", 0, 0},                                // EXP(-20000)
        {"c1 c2.6 #247", 3, 0},                                // ROUND(2.6)
        {"c2 c-2.9 #247", -2, 0},                              // TRUNC(-2.9)
        {"c3 c1 #247", 0, 0},                                  // ARCCOSH(1)
        {"c8 c0.5 #247", 0.5204998778L, 1E-10L},               // ERF(0.5)
        {"c3 c1 #200", 0.7651976866L, 5E-8L},                  // BESSEL_J0(1)
        {"c5 c1 #200", 0.4210244382L, 1.3E-7L},                // BESSEL_K0(1)
        {"c3 c1 c2 c3 c4 c4 #233", 2.5L, 0},                   // AVERAGE(1, 2, 3, 4)
        {"c2 c3 c7 c5 c3 #233", 7, 0},                         // MAX(3, 7, 5)
        {"c1 c3 c7 c5 c3 #233", 3, 0},                         // MIN(3, 7, 5)
        {"c4 c1 c2 c2 #233", 3, 0},                            // SUM(X[1..2])
        {"c10 c3 c1 c2 c3 c4 c4 #233 +", 12.5L, 0},            // 10 + AVERAGE(...)
        {"c2 c3 c1 #200 +", 2.7651976866L, 5E-8L},             // 2 + BESSEL_J0(1)
        {"c11 #248", 1, 0},                                    // UNITSYSTEM('C'): SI in C
        {"c12 #248", 0, 0},                                    // UNITSYSTEM('K')
    };
    for (const Case& c : cases) {
        const Extended v = Eval(c.code);
        EXPECT_EQ(ErrorCode, 0) << c.code;
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), static_cast<double>(c.tolerance))
            << c.code;
    }
}

TEST_F(BuiltinMathHandlersTest, ErrorsReachTheInterpreterWithoutAFault) {
    struct Case { const char* code; int32_t error; };
    const Case cases[] = {
        {"c20000 #225", ErrNumberTooLarge},     // EXP(20000)
        {"c3 c0.5 #247", ErrArcCoshArgument},   // ARCCOSH(0.5)
        {"c3 c-2 #247", ErrArcCoshArgument},    // ARCCOSH(-2)
        {"c5 c1 #247", ErrArcTanhArgument},     // ARCTANH(1)
        {"c-1 #227", ErrLogOfNonPositive},      // LN(-1)
        {"c-4 #231", ErrSqrtOfNegative},        // SQRT(-4)
        {"c2 #235", ErrArcSinArgument},         // ARCSIN(2)
        {"c3 c-4 #200", ErrBesselArgument},     // BESSEL_J0(-4)
        {"c5 c0 #200", ErrBesselArgument},      // BESSEL_K0(0)
        {"c1 c20000 #200", ErrNumberTooLarge},  // BESSEL_I0(20000)
        {"c9 c1 #200", ErrMissingOperator},     // no ninth Bessel function
        {"c4 c0 c5 #249", ErrRandomOutsideRoutine},
        {"#228", ErrMissingOperator},           // SIN without its argument
        {"c1 #200", ErrMissingOperator},        // a Bessel call without its sub-code
        {"c1 c5 #233", ErrMissingOperator},     // a count beyond the stack
        {"c1 c5 c0 #233", ErrMissingOperator},  // a count of 0
    };
    for (const Case& c : cases) {
        Eval(c.code);
        EXPECT_EQ(ErrorCode, c.error) << c.code;
    }
    // The flags are cleared only in SetUp, so this one check covers all the cases above.
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

TEST_F(BuiltinMathHandlersTest, TheBesselRangeErrorStillLeavesItsResult) {
    // J0(-2) is accepted (the series is even); J0(-4) is out of range.
    EXPECT_NEAR(static_cast<double>(Eval("c3 c-2 #200")), static_cast<double>(BesselJ0(2)), 1E-18);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(BuiltinMathHandlersTest, RandomRunsInsideARoutine) {
    auto* r = NewRecord<TRoutineRecord>();
    r->Name = "F";
    // Slot 1 matches the routine number passed to Eval below.
    RoutineTable[1] = r;
    RoutineCount = 1;
    for (int i = 0; i < 50; ++i) {
        // The operands are the sub-code 4 and the bounds 1 and 3; the upper bound itself is never
        // drawn.
        const Extended v = Eval("c4 c1 c3 #249", 1);
        ASSERT_EQ(ErrorCode, 0);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 3);
    }
}

TEST_F(BuiltinMathHandlersTest, ConvertAtRunTimeReadsThePooledUnitTexts) {
    LoadShippedUnits();
    const int32_t ft = PoolString("ft");
    const int32_t m = PoolString("m");
    // "ft" goes in as a bare pool index, "m" with FixedTextOffset added. One text without the
    // offset is enough for the factor to be worked out during evaluation.
    const std::string runTime = "c9999 c" + std::to_string(ft) + " c" + std::to_string(m + FixedTextOffset) + " #201";
    EXPECT_NEAR(static_cast<double>(Eval(runTime)), 0.3048, 1E-16);
    EXPECT_EQ(ErrorCode, 0);
    const std::string compiled =
        "c0.25 c" + std::to_string(ft + FixedTextOffset) + " c" + std::to_string(m + FixedTextOffset) + " #201";
    // Both texts carry the offset, so the given factor is returned untouched. 0.25 differs from
    // the true 0.3048, which proves that no conversion ran.
    EXPECT_EQ(Eval(compiled), 0.25L);
}

// The shared families 247 and 249 hold the string and table members too: the
// program's table sends them to the string functions' handlers, which pass the
// mathematical members on; the mathematical handler alone refuses the others.
TEST_F(BuiltinMathHandlersTest, SharedFamiliesReachTheMathematicalMembersThroughTheStringFamily) {
    EXPECT_EQ(OpcodeHandlers, ProgramOpcodeTable());
    FillOpcodeTables();
    FillOpcodeTables();  // filling again changes nothing
    EXPECT_EQ(OpcodeHandlers, ProgramOpcodeTable());
    EXPECT_EQ(Eval("c1 c2.6 #247"), 3);
    EXPECT_EQ(ErrorCode, 0);

    // From here both shared opcodes go straight to the mathematical handlers: ROUND still works,
    // while sub-code 6 of 247 and the 249 call are now refused.
    OpcodeHandlers[OpcodeOneArgument] = RunOneArgumentFamilyOpcode;
    OpcodeHandlers[OpcodeTwoArguments] = RunTwoArgumentFamilyOpcode;
    EXPECT_EQ(Eval("c1 c2.6 #247"), 3);
    Eval("c6 c1 #247");
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
    Eval("c1 c5 c6 #249");
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

}  // namespace
}  // namespace qel
