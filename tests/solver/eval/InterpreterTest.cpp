#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/NumericHelpers.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"
#include "solver/eval/FloatingPointFaults.h"
#include "solver/eval/Interpreter.h"
#include "solver/OpcodeTables.h"
#include "support/QelTest.h"
#include "core/units/NamedConstants.h"

namespace qel {
namespace {

// Fills an equation's code from postfix words:
//   c<value> constant   v<n> variable   l<n> routine local   s<n> string constant
//   k<n> named constant   j<n> imaginary part   i imaginary unit
//   deg rad run calls   + - = * / ^ neg ,   #<n> any raw word
void Assemble(TEquationRecord& e, const std::string& words) {
    std::istringstream in(words);
    std::string w;
    auto number = [&](std::size_t from) { return std::strtold(w.c_str() + from, nullptr); };
    auto word = [&](TTokenCode code) {
        e.Tokens.push_back(code);
        e.Tokens.push_back(static_cast<int32_t>(std::strtol(w.c_str() + 1, nullptr, 10)));
    };
    while (in >> w) {
        if (w == "+") e.Tokens.push_back(tkPlus);
        else if (w == "-") e.Tokens.push_back(tkMinus);
        else if (w == "=") e.Tokens.push_back(tkEquals);
        else if (w == "*") e.Tokens.push_back(tkTimes);
        else if (w == "/") e.Tokens.push_back(tkDivide);
        else if (w == "^") e.Tokens.push_back(tkPower);
        else if (w == "neg") e.Tokens.push_back(tkNegate);
        else if (w == ",") e.Tokens.push_back(tkArgSeparator);
        else if (w == "i") e.Tokens.push_back(tkImaginaryUnit);
        else if (w == "deg") e.Tokens.push_back(tkDegrees);
        else if (w == "rad") e.Tokens.push_back(tkRadians);
        else if (w == "run") e.Tokens.push_back(tkTableRun);
        else if (w == "calls") e.Tokens.push_back(tkCallOutputs);
        else if (w[0] == '#') e.Tokens.push_back(static_cast<int32_t>(std::strtol(w.c_str() + 1, nullptr, 10)));
        else if (w[0] == 'c') {
            e.Constants.push_back(number(1));
            e.Tokens.push_back(tkConstant);
        } else if (w[0] == 's') {
            e.StringConstants.push_back(static_cast<int32_t>(number(1)));
            e.Tokens.push_back(tkStringConstant);
        } else if (w[0] == 'v') word(tkVariable);
        else if (w[0] == 'l') word(tkLocalVariable);
        else if (w[0] == 'k') word(tkNamedConstant);
        else if (w[0] == 'j') word(tkImaginaryPart);
        else ADD_FAILURE() << "unknown word " << w;
    }
}

class InterpreterTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        savedHandlers_ = OpcodeHandlers;
        savedComplexHandlers_ = ComplexHandlers;
        OpcodeHandlers.fill(nullptr);
        ComplexHandlers.fill(nullptr);
        NamedConstants.clear();
        ErrorEquation = nullptr;
        std::feclearexcept(FE_ALL_EXCEPT);
        ASSERT_NE(CreateMainModule(), nullptr);
    }
    void TearDown() override {
        OpcodeHandlers = savedHandlers_;
        ComplexHandlers = savedComplexHandlers_;
        NamedConstants.clear();
        ErrorEquation = nullptr;
        DestroyModelStore();
        std::feclearexcept(FE_ALL_EXCEPT);
        QelTest::TearDown();
    }

    TEquationRecord& Equation(const std::string& words) {
        TEquationRecord& e = equations_.emplace_back();
        Assemble(e, words);
        return e;
    }
    int32_t Var(const std::string& name, Extended value) {
        const int32_t index = AddVariable(name);
        CurrentModule->Variables[index]->Value = value;
        return index;
    }
    // Evaluates the words as a fresh equation of the main program.
    Extended Eval(const std::string& words) {
        ClearErrorState();
        return EvaluateEquation(&Equation(words), 0);
    }

    // A routine numbered 1 whose locals 0.. have the given names, all unset.
    TRoutineRecord* MakeRoutine(const std::vector<std::string>& locals) {
        auto* r = NewRecord<TRoutineRecord>();
        r->Name = locals.at(0);
        r->UpperName = NameToUpper(locals[0]);
        TParamRecord** tail = &r->Params;
        for (std::size_t i = 0; i < locals.size(); ++i) {
            auto* p = NewRecord<TParamRecord>();
            p->Name = locals[i];
            p->UpperName = NameToUpper(locals[i]);
            p->Number = static_cast<int32_t>(i);
            p->Value = UnsetValue;
            r->Locals.push_back(p);
            *tail = p;
            tail = &p->Next;
        }
        RoutineTable[1] = r;
        RoutineCount = 1;
        return r;
    }
    // A statement chained into the routine (which then owns it).
    TEquationRecord& Statement(TRoutineRecord* r, const std::string& text, const std::string& words) {
        auto* e = NewRecord<TEquationRecord>();
        e->Text = text;
        Assemble(*e, words);
        TEquationRecord** tail = &r->FirstEquation;
        while (*tail) tail = &(*tail)->Next;
        *tail = e;
        return *e;
    }

    std::deque<TEquationRecord> equations_;
    std::array<TOpcodeHandler, 256> savedHandlers_{};
    std::array<TOpcodeHandler, 256> savedComplexHandlers_{};
};

constexpr Extended Pi12 = 3.14159265359L;
const Extended JustAboveOne = 1 + std::ldexp(1.0L, -63);  // the next extended after 1

// The scale kept is the equation's own (0: none, judged absolutely); the residual is
// divided by it, or by 1 where it is too small to divide by.
TEST_F(InterpreterTest, EqualsScalesTheResidualByTheRightSide) {
    struct Case { const char* code; Extended x, result, scale, residual; };
    const Case cases[] = {
        {"v1 c0 =", 0, 0, 0, 0},                     // X = 0 with X = 0
        {"v1 c5 =", 4, -1, 5, -0.2L},                // X = 5 with X = 4
        // Right side 0: judged against its terms (4 and 3, whose binary size is 4).
        {"v1 c3 - c0 =", 4, 1, 4, 0.25L},
        // A tiny side is divided by as any other (x^3 = 8E-54 is judged against 8E-54);
        // only a scale at the bottom of the range, where the quotient would overflow, is not.
        {"v1 c1e-31 =", 1, 1 - 1E-31L, 1E-31L, (1 - 1E-31L) / 1E-31L},
        {"v1 c-1e-54 =", 1, 1 + 1E-54L, -1E-54L, (1 + 1E-54L) / -1E-54L},  // the sign kept
        {"v1 c1e-4920 =", 1, 1, 1E-4920L, 1},        // too small to divide by
        {"v1 c-1e-4920 =", 1, 1, -1E-4920L, 1},      // the size counts, not the sign
        {"c5 v1 =", 0, 5, 0, 5},                     // right side 0 (X = 0), no sum: absolute
        // 0 = X^2 - 4 with X = 3: scaled by the right side the residual would be -1
        // wherever X is, and Newton would never move; it is judged against its terms
        // (9 and 4, of binary size 8).
        {"c0 v1 v1 * c4 - =", 3, -5, 8, -5.0L / 8},  // left side 0
    };
    for (const Case& c : cases) {
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        Var("X", c.x);
        TEquationRecord& e = Equation(c.code);
        ClearErrorState();
        EXPECT_EQ(EvaluateEquation(&e, 0), c.result) << c.code;
        EXPECT_EQ(ErrorCode, 0) << c.code;
        EXPECT_EQ(e.ResidualScale, c.scale) << c.code;
        EXPECT_EQ(e.Residual, c.residual) << c.code;
    }
}

// A side small against the terms added or subtracted in the equation (below 2^-40 of
// their size, the power of 2 at or below the largest) is rounding-sized: the residual
// is measured against that part of the terms, not against the side. Without sums
// nothing changes. With a side of 0, the terms the sides sum at their top set the
// scale: a quotient of differences counts at its value, not at the terms a difference
// in it blew up; a sum times or over a factor counts with its terms.
TEST_F(InterpreterTest, ASideSmallAgainstTheTermsIsMeasuredAgainstThem) {
    struct Case { const char* what; const char* code; Extended y, x, scale; };
    const Extended fraction = std::ldexp(1.0L, -40);
    const Case cases[] = {
        // Y = X - 0.5 near the root at 0: both sides of order 1E-13, below what the
        // rounding of the terms (0.5) leaves, which sets the scale: 2^-40 of them.
        {"both sides near 0", "v1 v2 c0.5 - =", std::ldexp(1.0L, -45), 0.5L + std::ldexp(1.0L, -44), fraction * 0.5L},
        // Sides of 1E-9 against terms of 0.5 are well above that rounding: the side.
        {"a small side above the rounding", "v1 v2 c0.5 - =", std::ldexp(1.0L, -31), 0.5L + std::ldexp(1.0L, -30),
         std::ldexp(1.0L, -30)},
        {"right side large against the terms", "v1 v2 c0.5 - =", 0.1L, 0.75L, 0.25L},
        // Y^3 = 1E-10 has no sum: its small right side is no rounding, the residual
        // stays relative to it, and Y = 2E-9 does not pass.
        {"no sum: relative to the side", "v1 v1 * v1 * c1e-10 =", 2E-9L, 0, 1E-10L},
        // X - 0.5 = 1E-13 with X = 1.5 is far from solved: against 2^-40 of the terms.
        {"left side large, right side small", "v2 c0.5 - c1e-13 =", 0, 1.5L, fraction},
        // (1 - X)/(1 - Y) - 0.75 = 0 with X, Y a hair below 1: the quotient's terms are
        // 2^30 times its value, its value (0.75, of exponent -1) is the term read.
        {"a quotient of small differences", "c1 v2 - c1 v1 - / c0.75 - c0 =", 1 - std::ldexp(1.0L, -30),
         1 - 0.75L * std::ldexp(1.0L, -30), 0.5L},
        // X*(Y - 0.5) = 0 at its root: judged as X*Y - X*0.5 = 0, against its terms at
        // the top (X times 0.5, 2), not against the product's value, which is 0 there.
        {"a product of a difference at its root", "v2 v1 c0.5 - * c0 =", 0.5L, 4, 2},
        // (Y - 0.5)/8 = 0 next to its root likewise, as Y/8 - 0.5/8 = 0, whose terms
        // are 2^-4, a power of two lower: 2^-5.
        {"a quotient of a difference by a factor", "v1 c0.5 - c8 / c0 =", 0.5L + std::ldexp(1.0L, -30), 0,
         std::ldexp(1.0L, -5)},
        // (X - 3)^2 = 0 next to its double root: the square of a difference carries its
        // terms squared (X^2 - 6X + 9, of the size of 2^2 for X near 3), not its own
        // size, against which its residual would stay 1 however close X came.
        {"a power of a difference next to its root", "v2 c3 - c2 ^ c0 =", 0, 3 + std::ldexp(1.0L, -20),
         fraction * 4},
    };
    for (const Case& c : cases) {
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        Var("Y", c.y);
        Var("X", c.x);
        TEquationRecord& e = Equation(c.code);
        ClearErrorState();
        const Extended raw = EvaluateEquation(&e, 0);
        EXPECT_EQ(ErrorCode, 0) << c.what;
        EXPECT_NEAR(static_cast<double>(e.ResidualScale / c.scale), 1.0, 1E-15) << c.what;
        EXPECT_EQ(e.Residual, raw / e.ResidualScale) << c.what;
    }
}

TEST_F(InterpreterTest, PowerRules) {
    struct Case { const char* code; Extended expected; int32_t error; };
    const Case cases[] = {
        {"c-8 c1 c3 / ^", 0, ErrNegativeBasePower},  // negative base, exponent 1/3
        {"c-2 c3 ^", -8, 0},
        {"c-2 c-2 ^", 0.25L, 0},
        {"c0 c0 ^", 1, 0},
        {"c0 c2 ^", 0, 0},
        {"c-1 c1e30 ^", 1, 0},            // a huge even exponent ends at once
        {"c-1 c3000000001 ^", -1, 0},     // beyond 32 bits the parity still counts
        {"c-2 c-100001 ^", 0, 0},         // underflows quietly, no overflow on the way
        {"c-0.5 c4e9 ^", 0, 0},
        {"c-2 c3e9 ^", 1, ErrFaultOverflow},  // the overflow is reported
        {"c2 c20000 ^", 1, ErrFaultInvalidOperation},  // exponential overflow of a positive base
    };
    for (const Case& c : cases) {
        const Extended result = Eval(c.code);
        EXPECT_EQ(ErrorCode, c.error) << c.code;
        if (c.error != ErrNegativeBasePower) {
            EXPECT_EQ(result, c.expected) << c.code;
        }
    }
    EXPECT_NEAR(static_cast<double>(Eval("c2 c10 ^")), 1024.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Eval("c8 c1 c3 / ^")), 2.0, 1e-15);
}

// 2^e built from its bits is ldexp(1, e) over the whole normal range, 0 below it; a
// value scaled by it rounds as ldexp rounds, into the subnormal range too (a rounding
// error's size is scaled so where a step is judged).
TEST_F(InterpreterTest, PowersOfTwoScaleAsLdexpDoes) {
    for (int32_t e = -16445; e <= 16383; ++e)
        ASSERT_EQ(PowerOfTwo(e), e >= -16382 ? std::ldexp(1.0L, e) : 0.0L) << e;
    const Extended values[] = {1, 3, 0.1L, 1.0L / 3, 123456.789L, 1E-300L, 1E300L, 0x1.fffffffffffffffep0L};
    for (const Extended x : values)
        for (int32_t e = -16382; e <= 16383; e += e > -15500 && e < 16000 ? 97 : 1)
            ASSERT_EQ(x * PowerOfTwo(e), std::ldexp(x, e)) << static_cast<double>(x) << " " << e;
}

// x^n for whole n from 1 to 8 is a product; it agrees with exp(n ln x), as it was
// computed before, to one unit in the last place of a double (relatively: a double's
// range is not the limit), over bases from 1E-30 to 1E30 and beyond, and the step
// sizes of difference equations (h = 1/3001).
TEST_F(InterpreterTest, SmallWholePowersAgreeWithTheExponentialToAUnitInTheLastPlace) {
    std::vector<std::string> bases = {"1", "0.5", "3", "3.14159265358979324", "0.000333222259246917694", "1E-30",
                                      "1E30", "1E-300", "1E300", "0.999999999", "1.000000001", "7.5E-12", "123456.789"};
    for (int k = 1; k <= 400; ++k) bases.push_back(std::to_string(1.0 + k * 0.37) + "E" + std::to_string(k % 61 - 30));
    for (const std::string& base : bases) {
        const Extended x = Eval("c" + base);
        for (int n = 1; n <= 8; ++n) {
            const Extended power = Eval("c" + base + " c" + std::to_string(n) + " ^");
            ASSERT_EQ(ErrorCode, 0) << base << "^" << n;
            // The product of its factors, one at a time, as stored results were computed.
            if (std::fabs(x) >= 1E-30L && std::fabs(x) <= 1E30L) {
                EXPECT_EQ(power, PowerInt(n, x)) << base << "^" << n;
            }
            // A double's unit in the last place, relative: 2^-52 at most.
            const Extended exponential = SafeExp(std::log(x) * n);
            EXPECT_LE(std::fabs(power - exponential), std::fabs(exponential) * std::ldexp(1.0L, -52))
                << base << "^" << n;
        }
    }
    EXPECT_EQ(Eval("c3 c2 ^"), 9);
    EXPECT_EQ(Eval("c0.5 c8 ^"), 1.0L / 256);
}

TEST_F(InterpreterTest, ArithmeticFaultsBecomeMessagesAndKeepTheOldResidual) {
    struct Case { const char* code; int32_t error; };
    const Case cases[] = {
        {"v1 c1 c0 / =", ErrFaultDivisionByZero},
        {"v1 c0 c0 / =", ErrFaultInvalidOperation},
        {"v1 c1e4000 c1e4000 * =", ErrFaultOverflow},
        {"v1 c1e4000 c1e-4000 / =", ErrFaultOverflow},
        {"v1 c1e-4000 c1e-4000 * =", 0},  // an underflow is no fault
        // The first faulting step decides, however many values are pushed after it:
        // the later 0/0 would give the invalid operation.
        {"v1 c1 c0 / c0 c0 / + =", ErrFaultDivisionByZero},
        {"v1 c1e4000 c1e4000 * v1 c1 c0 / - - =", ErrFaultOverflow},
    };
    Var("X", 2);
    for (const Case& c : cases) {
        TEquationRecord& e = Equation(c.code);
        e.Residual = 0.125L;
        ClearErrorState();
        const Extended result = EvaluateEquation(&e, 0);
        EXPECT_EQ(ErrorCode, c.error) << c.code;
        if (c.error) {
            EXPECT_EQ(result, 1) << c.code;
            EXPECT_EQ(e.Residual, 0.125L) << c.code;
        }
        EXPECT_EQ(std::fetestexcept(FloatingPointFaultFlags), 0) << c.code;
    }
}

// Plain arithmetic is run by a shortcut; the same code followed by a word only the
// general loop takes (the start of a CALL's output list, which ends the evaluation
// there) runs step by step. Both give the same bits, message, scale and flags, with
// the fault tests after each step and with them deferred to the end of a sweep.
TEST_F(InterpreterTest, PlainCodeGivesWhatTheGeneralLoopGives) {
    FillOpcodeTables();  // the real one-argument functions
    Var("X", 2);
    Var("Y", -3);
    const char* codes[] = {
        "v1 c3 v2 * + c0.5 =",
        "v1 c1e-20 - c1e20 + v2 =",  // the residual's scale follows the largest term
        "v1 c2 ^ v2 c3 ^ - c1.5 =",  // whole powers, of a negative base too
        "v1 c0.5 ^ c10 v2 ^ + c1e30 c2 ^ +",
        "c0 c0 ^ c0 c2 ^ + c2 c70000 ^ +",
        "v2 c0.5 ^ c1 +",            // a negative base to a broken power stops
        "v1 neg v2 / c7 = neg",
        "c1 c0 / c2 +", "c0 c0 /", "c1e4000 c1e4000 * c1 -", "c1e-4000 c1e-4000 *",
        "v1 #225 v1 #227 + v1 #228 * v2 #232 /",
        "v2 #227 c1 +",              // the logarithm of a negative number
        "v2 #231", "c1e5 #225 c1 +", "v1 #235",
        "v99 c1 +",                  // no such variable
        "c1 , c2 +",
    };
    for (const bool deferred : {false, true}) {
        const TFaultTestsDeferred mode(deferred);
        for (const char* code : codes) {
            TEquationRecord& plain = Equation(code);
            TEquationRecord& general = Equation(std::string(code) + " calls");
            struct Outcome { Extended result, residual, scale; int32_t error; int flags; };
            auto run = [](TEquationRecord& e) {
                ClearErrorState();
                std::feclearexcept(FE_ALL_EXCEPT);
                Outcome o{};
                o.result = EvaluateEquation(&e, 0);
                o.residual = e.Residual;
                o.scale = e.ResidualScale;
                o.error = ErrorCode;
                o.flags = std::fetestexcept(FloatingPointFaultFlags);
                return o;
            };
            const Outcome a = run(plain), b = run(general);
            const std::string what = std::string(code) + (deferred ? " (deferred)" : "");
            EXPECT_GE(plain.PlainConstants, 0) << what;
            EXPECT_EQ(general.PlainConstants, -2) << what;
            EXPECT_EQ(std::memcmp(&a.result, &b.result, 10), 0) << what << ": " << static_cast<double>(a.result)
                                                                << " against " << static_cast<double>(b.result);
            EXPECT_EQ(std::memcmp(&a.residual, &b.residual, 10), 0) << what;
            EXPECT_EQ(std::memcmp(&a.scale, &b.scale, 10), 0) << what;
            EXPECT_EQ(a.error, b.error) << what;
            EXPECT_EQ(a.flags, b.flags) << what;
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Which code takes the shortcut is decided by its shape once, and decided again when
// the code grows; code whose constants went missing is left to the general loop.
TEST_F(InterpreterTest, OnlyCodeOfPlainShapeTakesTheShortcut) {
    FillOpcodeTables();
    Var("X", 2);
    struct Case { const char* code; bool plain; };
    const Case cases[] = {
        {"v1 c2 * c1 = neg", true}, {"v1 #225 #229 #240", true},
        {"c1 +", false}, {"c1 c2", false}, {"+", false}, {"", false},   // unbalanced
        {"s0", false}, {"k0", false}, {"l0", false}, {"run", false}, {"c1 deg", false}, {"i", false},
        {"c1 c2 , #204", false}, {"c1 c2 #233", false}, {"c1 #208", false}, {"c1 #226 #241", false},
    };
    for (const Case& c : cases) {
        TEquationRecord& e = Equation(c.code);
        Eval("c0");  // another equation between
        ClearErrorState();
        EvaluateEquation(&e, 0);
        EXPECT_EQ(e.PlainConstants >= 0, c.plain) << c.code;
    }

    TEquationRecord& e = Equation("c1 c2 +");
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&e, 0), 3);
    Assemble(e, "c4 *");
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&e, 0), 12);
    EXPECT_EQ(e.PlainConstants, 3);
    Assemble(e, "s0 +");
    ClearErrorState();
    EvaluateEquation(&e, 0);
    EXPECT_EQ(e.PlainConstants, -2);

    TEquationRecord& lost = Equation("c1 c2 +");
    lost.Constants.pop_back();
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&lost, 0), 1);
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

TEST_F(InterpreterTest, FaultFlagsOfTheCallerAreNeitherBlamedNorLost) {
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_EQ(Eval("c1 c2 +"), 3);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
    Eval("c1 c0 /");
    EXPECT_EQ(ErrorCode, ErrFaultDivisionByZero);
    EXPECT_EQ(std::fetestexcept(FloatingPointFaultFlags), 0);
}

TEST_F(InterpreterTest, AFaultInANestedEvaluationStopsTheCaller) {
    static TEquationRecord* inner = nullptr;
    inner = &Equation("c1 c0 /");
    OpcodeHandlers[tkUserFunction] = [](TEvaluationFrame& f, TTokenCode) {
        const Extended value = EvaluateEquation(inner, 0);
        f.Top() = value;
    };
    TEquationRecord& outer = Equation("c1 c7 #208 =");
    outer.Residual = 0.5L;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&outer, 0), 1);
    EXPECT_EQ(ErrorCode, ErrFaultDivisionByZero);
    EXPECT_EQ(outer.Residual, 0.5L);
}

TEST_F(InterpreterTest, StackLimits) {
    auto repeat = [](const std::string& word, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += word + " ";
        return s;
    };
    EXPECT_EQ(Eval(repeat("c1", 1010) + repeat("+", 1009)), 1010);
    EXPECT_EQ(ErrorCode, 0);
    Eval(repeat("c1", 1011) + repeat("+", 1010));
    EXPECT_EQ(ErrorCode, ErrStackLimit);

    CurrentModule->ComplexMode = 1;
    TEquationRecord& hundred = Equation(repeat("i", 100) + repeat("+", 99));
    hundred.PartKind = 1;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&hundred, 0), 100);  // the imaginary part
    EXPECT_EQ(ErrorCode, 0);
    Eval(repeat("i", 101) + repeat("+", 100));
    EXPECT_EQ(ErrorCode, ErrStackLimit);
}

TEST_F(InterpreterTest, IfComparesExactlyAndTheRelationalEqualsWithATolerance) {
    struct Case { Extended a, b, expected; };
    const Case cases[] = {{1, 1, 20}, {0, 1, 10}, {2, 1, 30}, {1, JustAboveOne, 10}};
    for (const Case& c : cases) {
        TEquationRecord& e = Equation("#-1 #-1 , c10 , c20 , c30 , #204");
        e.Constants.insert(e.Constants.begin(), {c.a, c.b});
        ClearErrorState();
        EXPECT_EQ(EvaluateEquation(&e, 0), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(ErrorCode, 0);
    }
    TEquationRecord& near = Equation("c5 #-1 , #-1 , #199");
    near.Constants.insert(near.Constants.end(), {1, JustAboveOne});
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&near, 0), 1);
}

TEST_F(InterpreterTest, RelationalAndLogicalOperators) {
    struct Case { int sub; Extended a, b, expected; int32_t error; };
    const Case cases[] = {
        {1, 1, 2, 1, 0}, {1, 2, 1, 0, 0}, {2, 2, 1, 1, 0}, {2, 1, 1, 0, 0},
        {3, 2, 2, 1, 0}, {3, 3, 2, 0, 0}, {4, 1, 2, 0, 0}, {4, 2, 2, 1, 0},
        {5, 1, 1.0001L, 0, 0}, {5, 0, 0, 1, 0}, {5, -1, 1, 0, 0},  // A + B = 0 divides by 1
        {5, -1E-20L, 1E-20L, 1, 0},
        {6, 1, 2, 1, 0}, {6, 1, JustAboveOne, 0, 0},
        {7, 1, 0.6L, 1, 0}, {7, 1, 0, 0, 0}, {8, 0, 0, 0, 0}, {8, 0.4L, 0.6L, 1, 0},
        {7, 2, 1, 0, ErrLogicalOperand}, {8, -1, 0, 0, ErrLogicalOperand},
        {11, 3, 4, 11, 0},  // an unknown sub-code is left as the result
    };
    for (const Case& c : cases) {
        TEquationRecord& e = Equation("#-1 #-1 , #-1 , #199");
        e.Constants = {static_cast<Extended>(c.sub), c.a, c.b};
        ClearErrorState();
        const Extended result = EvaluateEquation(&e, 0);
        EXPECT_EQ(ErrorCode, c.error) << c.sub << ": " << c.a << ", " << c.b;
        if (!c.error) {
            EXPECT_EQ(result, c.expected) << c.sub << ": " << c.a << ", " << c.b;
        }
    }
    Eval("c1 c2 , #199");
    EXPECT_EQ(ErrorCode, ErrBooleanOperator);
}

// Sub-codes 9 and 10 compare strings: pool entries whose texts are equal ignoring
// case are equal; a value that is no pool entry only equals itself.
TEST_F(InterpreterTest, StringComparisonsIgnoreTheLetterCase) {
    const Extended water = PoolString("Water"), caps = PoolString("WATER"), air = PoolString("air");
    struct Case { int sub; Extended a, b, expected; };
    const Case cases[] = {
        {9, water, caps, 1}, {9, water, water, 1}, {9, water, air, 0}, {9, water, -999, 0},
        {10, water, caps, 0}, {10, caps, air, 1}, {10, -999, -999, 0},
    };
    for (const Case& c : cases) {
        TEquationRecord& e = Equation("#-1 #-1 , #-1 , #199");
        e.Constants = {static_cast<Extended>(c.sub), c.a, c.b};
        ClearErrorState();
        EXPECT_EQ(EvaluateEquation(&e, 0), c.expected) << c.sub << ": " << c.a << ", " << c.b;
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(InterpreterTest, AngleSuffixesConvertOnlyInTheOtherMode) {
    struct Case { Extended angleFactor; const char* code; Extended expected; };
    const Case cases[] = {
        {0.017453293L, "c90 deg", 90},
        {1, "c90 deg", 90 * (Pi12 / 180)},
        {0.017453293L, "c1 rad", 180 / Pi12},
        {1, "c1 rad", 1},
    };
    for (const Case& c : cases) {
        UnitSettings.AngleFactor = c.angleFactor;
        EXPECT_EQ(Eval(c.code), c.expected) << c.code << " " << c.angleFactor;
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(InterpreterTest, OperandSources) {
    NamedConstants.push_back({});
    NamedConstants.push_back({});
    NamedConstants[1].Value = {9.80665L, 32.174L};
    CurrentRun = 3;
    const int32_t x = Var("X", 2.5L);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(Eval("v1 s7 + run +"), 2.5L + 7 + 3);
    EXPECT_EQ(Eval("k1"), 9.80665L);
    UnitSettings.UnitSystem = 1;
    EXPECT_EQ(Eval("k1"), 32.174L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, LabelWordsAreNotTakenForTokensAndCallOutputsAreNotEvaluated) {
    EXPECT_EQ(Eval("#-4 #5 c1"), 1);  // the label number 5 is not "+"
    EXPECT_EQ(ErrorCode, 0);
    Var("X", 4);
    EXPECT_EQ(Eval("v1 c5 = calls #-2 #999 #-2"), -1);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, MalformedCodeGivesAnErrorInsteadOfACrash) {
    Var("X", 1);
    struct Case { const char* code; int32_t error; };
    const Case cases[] = {
        {"", ErrMissingOperator}, {"+", ErrMissingOperator}, {"c1 +", ErrMissingOperator},
        {"c1 =", ErrMissingOperator}, {"neg", ErrMissingOperator}, {"deg", ErrMissingOperator},
        {"c1 c2", ErrMissingOperator}, {"v99", ErrMissingOperator}, {"v0", ErrMissingOperator},
        // Around either end of the module's table: one variable, 10,001 slots.
        {"v2", ErrMissingOperator}, {"v1 v2 +", ErrMissingOperator}, {"v-1", ErrMissingOperator},
        {"v10000", ErrMissingOperator}, {"v10001", ErrMissingOperator}, {"v-2147483648", ErrMissingOperator},
        {"v2147483647", ErrMissingOperator},
        {"#-2 #-2147483648", ErrMissingOperator}, {"#-2", ErrMissingOperator}, {"#-7", ErrMissingOperator},
        {"k5", ErrMissingOperator}, {"#-1", ErrMissingOperator}, {"#-5", ErrMissingOperator},
        {"j99", ErrMissingOperator}, {"l0", ErrMissingOperator}, {"l-1", ErrMissingOperator},
        {"c1 #150", ErrMissingOperator}, {"c1 #300", ErrMissingOperator}, {"c1 c2 , #204", ErrMissingOperator},
        {"c1 #199", ErrBooleanOperator}, {"#199", ErrBooleanOperator}, {"c1 c2 , #1000000", ErrMissingOperator},
    };
    for (const Case& c : cases) {
        TEquationRecord& e = Equation(c.code);
        ClearErrorState();
        EXPECT_EQ(EvaluateEquation(&e, 0), 1) << c.code;
        EXPECT_EQ(ErrorCode, c.error) << "'" << c.code << "'";
        EXPECT_EQ(CurrentModule->LastEquation, &e) << c.code;
    }
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(nullptr, 0), 1);
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
    ClearErrorState();
    EvaluateEquation(&Equation("c1"), 7);  // no such routine
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

TEST_F(InterpreterTest, APendingErrorOfAnotherEquationRunsNoToken) {
    static int calls = 0;
    calls = 0;
    OpcodeHandlers[198] = [](TEvaluationFrame&, TTokenCode) { ++calls; };
    TEquationRecord other;
    TEquationRecord& e = Equation("c1 #198 c2 =");
    ErrorCode = ErrDivisionByZero;
    ErrorEquation = &other;
    EXPECT_EQ(EvaluateEquation(&e, 0), 1);
    EXPECT_EQ(ErrorCode, ErrDivisionByZero);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.Residual, BlankValue);
    EXPECT_EQ(ErrorEquation, &other);
    // The equation's own error is cleared when it is evaluated again.
    ErrorEquation = &e;
    EXPECT_EQ(EvaluateEquation(&e, 0), -1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ErrorEquation, nullptr);
}

TEST_F(InterpreterTest, AnAbortRequestStopsBeforeTheFirstToken) {
    AbortRequested = 1;
    TEquationRecord& e = Equation("c1 c2 =");
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&e, 0), 1);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(e.Residual, BlankValue);
}

// The Esc key is looked at once in a few evaluations, not at each (reading the clock
// cost some per cent of a large solve): a key pressed during a run of evaluations
// stops one of the next 32, and is taken once.
TEST_F(InterpreterTest, AnEscKeyStopsOneOfTheNextFewEvaluations) {
    TEquationRecord& e = Equation("c1 c2 =");
    ClearErrorState();
    EvaluateEquation(&e, 0);
    ASSERT_EQ(ErrorCode, 0);
    platform_.tick += 1000;
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    int evaluations = 0;
    while (ErrorCode == 0 && evaluations < 100) {
        EvaluateEquation(&e, 0);
        ++evaluations;
    }
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_LE(evaluations, 32);
    EXPECT_EQ(platform_.keyMessagesTaken, 1);
    AbortRequested = 0;
}

TEST_F(InterpreterTest, AWarningLetsTheEvaluationGoOnAndRemembersTheEquation) {
    OpcodeHandlers[198] = [](TEvaluationFrame&, TTokenCode) { ErrorCode = WarnComposed; };
    TEquationRecord& e = Equation("c3 #198 c2 =");
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&e, 0), 1);
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(ErrorEquation, &e);
    EXPECT_EQ(e.Residual, 0.5L);
}

TEST_F(InterpreterTest, UndefinedFunctionsAreSyntaxErrorsAndInstalledOnesGetTheFrame) {
    EXPECT_EQ(Eval("c1 c2.6 , #247"), 1);
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
    // A stand-in for ROUND: the result replaces the sub-code below the argument.
    OpcodeHandlers[247] = [](TEvaluationFrame& f, TTokenCode code) {
        ASSERT_EQ(code, 247);
        const Extended x = f.Top();
        --f.Count;
        f.Top() = RoundToWhole(x);
    };
    EXPECT_EQ(Eval("c1 c2.6 , #247 c4 +"), 7);
    EXPECT_EQ(ErrorCode, 0);
    // Markers and unused codes do nothing.
    EXPECT_EQ(Eval("c1 #195 #196 #197 #205 #224 #242 #243"), 1);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, ComplexOnlyFunctionsNeedTheComplexPreference) {
    OpcodeHandlers[202] = [](TEvaluationFrame& f, TTokenCode) { --f.Count; };
    for (const char* code : {"c1 c5 , #202", "c1 c5 , c45 , #203"}) {
        Preferences.ComplexMode = 0;
        EXPECT_EQ(Eval(code), -999) << code;
        EXPECT_EQ(ErrorCode, ErrComplexModeOnly) << code;
    }
    Preferences.ComplexMode = 1;
    EXPECT_EQ(Eval("c1 c5 , #202"), 1);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, FunctionsWithoutAComplexFormAreRefusedInComplexMode) {
    CurrentModule->ComplexMode = 1;
    struct Case { const char* code; const char* name; };
    const Case cases[] = {
        {"c1 c2 , #200", "Bessel functions are "},
        {"c1 c2 , c3 , c2 , #233", "MIN and MAX are"},
        {"c1 #236", "ARCCOS is"},
        {"c1 #237", "ARCTAN is"},
        {"c7 c2 , #247", "STRING$"},
        {"c13 c2 , #247", "NTABLEROWS"},
        {"c4 c1 , c2 , #249", "RANDOM"},
        {"c2 c1 , c2 , c3 , #250", "CONVERTTEMP"},
    };
    for (const Case& c : cases) {
        Eval(c.code);
        EXPECT_EQ(ErrorCode, ErrNotForComplex) << c.code;
        EXPECT_EQ(MessageParams[1], c.name) << c.code;
    }
    Eval("c1000 c2 , #247");  // no such member
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

TEST_F(InterpreterTest, ComplexModeUsesTheComplexFormsOfOperatorsAndFunctions) {
    OpcodeHandlers[228] = [](TEvaluationFrame& f, TTokenCode) { f.Top() = 1; };
    ComplexHandlers[228] = [](TEvaluationFrame& f, TTokenCode) { f.Top() = 2; };
    EXPECT_EQ(Eval("c0 #228"), 1);
    CurrentModule->ComplexMode = 1;
    EXPECT_EQ(Eval("c0 #228"), 2);
    // Without an installed complex form the operator is undefined.
    Eval("c2 c3 *");
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
    Eval("c2 neg");
    EXPECT_EQ(ErrorCode, ErrMissingOperator);
}

TEST_F(InterpreterTest, ComplexAdditionLevelsTheStacks) {
    CurrentModule->ComplexMode = 1;
    Var("A", 1);
    Var("B", 2);
    Var("C", 10);
    // (1 + 2i) + 10: the real 10 has no imaginary entry and is padded with 0.
    TEquationRecord& real = Equation("v1 j2 v3 +");
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&real, 0), 11);
    TEquationRecord& imaginary = Equation("v1 j2 v3 +");
    imaginary.PartKind = 1;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&imaginary, 0), 2);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, ComplexEqualsScalesByTheRealOrTheImaginaryParts) {
    CurrentModule->ComplexMode = 1;
    struct Case { uint8_t partKind; Extended li, ri, result, scale, residual; };
    const Case cases[] = {
        {0, 6, 4, 2, 2, 1},       // (4 + 6i) = (2 + 4i), real part: scale 2
        {1, 6, 4, 2, 4, 0.5L},    // imaginary twin: scale 4
        {1, 0, 4, -4, 0, -4},     // left imaginary part 0: no scale, absolute
    };
    for (const Case& c : cases) {
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentModule->ComplexMode = 1;
        Var("L", 4);
        Var("LI", c.li);
        Var("R", 2);
        Var("RI", c.ri);
        TEquationRecord& e = Equation("v1 j2 v3 j4 =");
        e.PartKind = c.partKind;
        ClearErrorState();
        EXPECT_EQ(EvaluateEquation(&e, 0), c.result);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(e.ResidualScale, c.scale);
        EXPECT_EQ(e.Residual, c.residual);
    }
}

TEST_F(InterpreterTest, PropertyResultsAreRealInComplexMode) {
    CurrentModule->ComplexMode = 1;
    OpcodeHandlers[211] = [](TEvaluationFrame& f, TTokenCode) { f.Top() = 42; };
    // Both entries carry an imaginary 1; the property result's is cleared.
    TEquationRecord& e = Equation("i i #211 +");
    e.PartKind = 1;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&e, 0), 1);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, RoutineStatementsReadOnlyAssignedValues) {
    TRoutineRecord* r = MakeRoutine({"F", "Y", "X"});
    TEquationRecord& assign = Statement(r, "X=3", "l2 c3 =");
    TEquationRecord& use = Statement(r, "Y=X+1", "l1 l2 c1 + =");

    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&assign, 1), UnsetValue - 3);  // an unset target is fine
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(CurrentRoutine, 1);

    ClearErrorState();
    EvaluateEquation(&use, 1);
    EXPECT_EQ(ErrorCode, ErrUnsetRoutineValue);
    EXPECT_EQ(MessageParams[1], "X");
    EXPECT_EQ(CurrentModule->LastEquation, &use);
    // The statements are compiled again next time.
    EXPECT_EQ(assign.Text, "");
    EXPECT_EQ(use.Text, "");

    r->Locals[2]->Value = 3;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&use, 1), UnsetValue - 4);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, CommonNamesReadTheMainProgramsVariables) {
    TRoutineRecord* r = MakeRoutine({"F", "Y"});
    const int32_t g = Var("G", 9.81L);
    TEquationRecord& s = Statement(r, "Y=G", "l1 l-1 =");
    ClearErrorState();
    EvaluateEquation(&s, 1);
    EXPECT_EQ(ErrorCode, ErrCommonNotInMain);
    EXPECT_EQ(MessageParams[1], "G");
    EXPECT_EQ(s.Text, "");

    MainModule->Variables[g]->SolvePos = -1;
    ClearErrorState();
    EXPECT_EQ(EvaluateEquation(&s, 1), UnsetValue - 9.81L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InterpreterTest, LibraryRoutinesLeaveTheLastEquationAlone) {
    TRoutineRecord* r = MakeRoutine({"F", "Y"});
    r->IsLibrary = 1;
    TEquationRecord& s = Statement(r, "Y=1/0", "l1 c1 c0 / =");
    TEquationRecord& before = Equation("c1");
    CurrentModule->LastEquation = &before;
    ClearErrorState();
    EvaluateEquation(&s, 1);
    EXPECT_EQ(ErrorCode, ErrFaultDivisionByZero);
    EXPECT_EQ(CurrentModule->LastEquation, &before);
}

TEST_F(InterpreterTest, RunawayNestingIsRefusedNotACrash) {
    static TEquationRecord* self = nullptr;
    self = &Equation("c1 #208");
    OpcodeHandlers[tkUserFunction] = [](TEvaluationFrame& f, TTokenCode) {
        f.Top() = EvaluateEquation(self, 0);
    };
    ClearErrorState();
    EvaluateEquation(self, 0);
    EXPECT_EQ(ErrorCode, ErrStackLimit);
    EXPECT_EQ(EvaluationDepth(), 0);
}

TEST(FloatingPointFaultsTest, FlagsMapToMessagesInOrder) {
    struct Case { int flags; int32_t message; };
    const Case cases[] = {
        {0, 0},
        {FE_INEXACT | FE_UNDERFLOW, 0},
        {FE_INVALID, ErrFaultInvalidOperation},
        {FE_DIVBYZERO, ErrFaultDivisionByZero},
        {FE_OVERFLOW, ErrFaultOverflow},
        {FE_OVERFLOW | FE_DIVBYZERO, ErrFaultDivisionByZero},
        {FE_ALL_EXCEPT, ErrFaultInvalidOperation},
    };
    for (const Case& c : cases) EXPECT_EQ(FaultMessageForFlags(c.flags), c.message) << c.flags;
}

TEST(FloatingPointFaultsTest, AScopeReportsItsOwnFaultsAndRestoresTheCallers) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_OVERFLOW);
    {
        TFloatingPointFaultScope scope;
        EXPECT_EQ(scope.Fault(), 0);
        volatile Extended zero = 0;
        volatile Extended q = 1 / zero;
        (void)q;
        EXPECT_EQ(scope.Fault(), 318);
    }
    EXPECT_EQ(PendingFloatingPointFault(), 319);
    ClearFloatingPointFaults();
    EXPECT_EQ(PendingFloatingPointFault(), 0);
}

}  // namespace
}  // namespace qel
