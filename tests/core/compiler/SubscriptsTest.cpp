/*
 * Checks how subscripts and loop bounds written as expressions are reduced to integers at compile
 * time, and how ranges and run-time subscripts become operands. Many tests compile a statement
 * through the fixture and compare the resulting code or text, while others call the checker, the
 * integer evaluator or the range lister directly. The setup leaves N fixed at 2 and M defined but
 * not fixed, so an expression accepted with N can be refused with M. Errors arrive in the global
 * ErrorCode or in an error value handed back by the function.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/Subscripts.h"
#include "core/model/VariableTable.h"
#include "CallCompilerFixture.h"

namespace qel {
namespace {

class SubscriptsTest : public test::CallCompilerTest {
protected:
    void SetUp() override {
        CallCompilerTest::SetUp();
        // N is fixed to 2 earlier in the text; M is solved for, so not fixed.
        Compile("N = 2");
        // M exists but has no fixed value, which is why X[M] gives ErrBadSubscript while X[Q],
        // with a name not defined at all, gives ErrNotDefined.
        Compile("M = Z + 1");
        ASSERT_EQ(ErrorCode, 0);
    }
};

TEST_F(SubscriptsTest, SubscriptsAreReducedToIntegers) {
    struct Case {
        std::string statement;
        std::string code;
    };
    // X[12-N-N*3] shows the order: 12-2 is 10, N*3 is 6, and 10-6 gives 4, where working from the
    // right would give 12-(2-6) = 16. In X[7/2] the 3.5 is rounded up to 4.
    const Case cases[] = {
        {"y = X[N+1]", "y X[3] 7"},
        {"y = X[2*N-1]", "y X[3] 7"},
        {"y = X[1,2] + X[N, N*N]", "y X[1,2] X[2,4] 5 7"},
        {"y = X[n+1]", "y X[3] 7"},  // any case
        {"y = X[-1]", "y X[-1] 7"},
        {"y = X[7/2]", "y X[4] 7"},  // the quotient rounded
        // Sums and differences go from the left, as in arithmetic.
        {"y = X[10-2-3]", "y X[5] 7"},
        {"y = X[8/2*2]", "y X[8] 7"},
        {"y = X[N+N*N-1]", "y X[5] 7"},
        {"y = X[12-N-N*3]", "y X[4] 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Code(c.statement), c.code) << c.statement;
}

TEST_F(SubscriptsTest, OnlyStatementsWhoseSubscriptsNameAVariableDependOnIt) {
    // The code of X[N+1] depends on N's value, so the statement must be compiled anew.
    EXPECT_EQ(Compile("y = X[N+1]")->Text, "~y=X[N+1]");
    // 1+2 names no variable, so no tilde is added. The stored text keeps the expression as
    // written, though the code holds the reduced subscript.
    EXPECT_EQ(Compile("z = X[1+2]")->Text, "z=X[1+2]");
}

TEST_F(SubscriptsTest, BadSubscriptsGiveTheirMessages) {
    struct Case {
        std::string statement;
        int32_t message;
    };
    // The kind of fault decides the message: a missing operand at the end, X[1+], is ErrSyntax,
    // but the same gap before a comma is ErrBadSubscript. 2147483648 is one more than a signed
    // 32-bit integer can hold.
    const Case cases[] = {
        {"y = X[M]", ErrBadSubscript},  // not fixed
        {"y = X[(1)]", ErrBadSubscript}, {"y = X[1.5]", ErrBadSubscript}, {"y = X[1+]", ErrSyntax},
        {"y = X[]", ErrBadSubscript}, {"y = X[1,]", ErrBadSubscript}, {"y = X[1+,2]", ErrBadSubscript},
        {"y = X[_1]", ErrBadSubscript}, {"y = X[1..3]", ErrBadSubscript},  // a range where none is allowed
        {"y = X[S$]", ErrStringOperation}, {"y = X[N/0]", ErrBadSubscript},
        {"y = X[2147483648]", ErrBadSubscript}, {"y = X[2N]", ErrBadSubscript}, {"y = X[Q]", ErrNotDefined},
        {"y = X[1#]", ErrBadSubscript},
    };
    for (const Case& c : cases) {
        Compile(c.statement);
        EXPECT_EQ(ErrorCode, c.message) << c.statement;
    }
    // Compiled once more because the last statement of the loop failed for another reason and
    // MessageText belongs to the latest error.
    Compile("y = X[Q]");
    EXPECT_EQ(MessageText, "Q is not defined.");
}

TEST_F(SubscriptsTest, CheckerReportsNamesAndWhereItStopped) {
    std::string text = "X[N+1,3]+1";
    // Positions count from 1. The checker is given the opening bracket and leaves position on the
    // closing bracket of the rewritten text: "X[N+1,3]" shrinks to "X[3,3]", whose bracket is at
    // 6.
    int32_t position = 2;
    uint8_t nameSeen = 0;
    EXPECT_EQ(CheckSubscript(text, position, nameSeen), 0);
    EXPECT_EQ(text, "X[3,3]+1");
    EXPECT_EQ(position, 6);
    EXPECT_EQ(nameSeen, 1);

    text = "X[2,3]";
    position = 2;
    EXPECT_EQ(CheckSubscript(text, position, nameSeen), 0);
    EXPECT_EQ(nameSeen, 0);
    EXPECT_EQ(position, 6);

    // Without an end.
    text = "X[1";
    position = 2;
    EXPECT_EQ(CheckSubscript(text, position, nameSeen), 14);

    // Digits alone, up to and past what a subscript can hold.
    const struct {
        const char* text;
        int32_t error;
        int32_t position;
    } digits[] = {{"X[7]+1", 0, 4}, {"X[007]", 0, 6}, {"X[123456789]*2", 0, 12}, {"X[2147483647]", 0, 13},
                  {"X[2147483648]", ErrBadSubscript, 13}, {"X[99999999999]", ErrBadSubscript, 14}, {"X[12", 14, 4}};
    for (const auto& c : digits) {
        text = c.text;
        position = 2;
        // Starts at 1 so that the expected 0 proves the checker clears it.
        nameSeen = 1;
        EXPECT_EQ(CheckSubscript(text, position, nameSeen), c.error) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
        EXPECT_EQ(nameSeen, 0) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// The name is rewritten in place, each subscript on its own: with N at 2, N*3 gives 6 and N-1
// gives 1.
TEST_F(SubscriptsTest, VariableNamesAreReducedWhenChecked) {
    std::string name = "T[N*3,N-1]";
    CheckVariableName(name);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(name, "T[6,1]");
}

TEST_F(SubscriptsTest, NothingIsCheckedWhileCompilingForCodeOnly) {
    std::string text = "X[(1)]";
    int32_t position = 2;
    uint8_t nameSeen = 0;
    // With this flag set the checker just finds the closing bracket. X[(1)], which is otherwise
    // refused, passes and keeps its text.
    CurrentCompile().CompileWithoutReuse = 1;
    EXPECT_EQ(CheckSubscript(text, position, nameSeen), 0);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(text, "X[(1)]");
    CurrentCompile().CompileWithoutReuse = 0;
}

TEST_F(SubscriptsTest, IntegerBoundsEvaluateAsArithmetic) {
    struct Case {
        std::string text;
        int32_t value;
        int32_t error;
    };
    // Unlike a subscript, a bound may hold parentheses, and its quotient is cut toward zero: 7/2
    // gives 3 and -7/2 gives -3. The byte \xC0 acts as a minus sign, so "1-\xC0" "2" is 1-(-2) =
    // 3; the literal is split because the 2 would otherwise be read as part of the hex escape.
    // 99999*99999 is 9999800001, too large for the result.
    const Case cases[] = {
        {"10-2-3", 5, 0}, {"8/2*2", 8, 0}, {"7/2", 3, 0}, {"-7/2", -3, 0}, {"(1+2)*3", 9, 0}, {"2*(N+1)", 6, 0},
        {"N*N-N", 2, 0}, {"12", 12, 0}, {"3.0", 3, 0}, {"\xC0" "2", -2, 0}, {"1-\xC0" "2", 3, 0},
        {"1.5", 0, ErrBadLimit}, {"M", 0, ErrBadLimit}, {"Q", 0, ErrBadLimit}, {"(1", 0, ErrBadLimit},
        {"", 0, ErrBadLimit}, {"1+", 0, ErrBadLimit}, {"2N", 0, ErrBadLimit}, {"S$", 0, ErrStringOperation},
        {"4/(N-2)", 0, ErrDivisionByZero}, {"99999*99999", 0, ErrBadLimit},
    };
    for (const Case& c : cases) {
        int32_t error = -1;
        const int32_t value = EvaluateIntegerText(c.text, error);
        EXPECT_EQ(error, c.error) << c.text;
        // On an error just the error number is compared, not the returned value.
        if (c.error == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(SubscriptsTest, BoundErrorsNameTheCommand) {
    // A failed bound returns -1 with ErrorCode set, and the command's name appears in capitals in
    // the message even when it was passed in lower case.
    EXPECT_EQ(EvaluateBound("M", "duplicate"), -1);
    EXPECT_EQ(ErrorCode, ErrBadLimit);
    EXPECT_NE(MessageText.find("limit in the DUPLICATE command"), std::string::npos) << MessageText;
    ClearErrorState();
    EXPECT_EQ(EvaluateBound("N+3", "SUM"), 5);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(SubscriptsTest, SumBoundsAreWrittenIntoTheStatementText) {
    // K has to be compiled before the sum so that its value is fixed when the upper bound is
    // needed.
    Compile("K = 4");
    TEquationRecord* eq = Compile("y = SUM(X[i], i=1, K)");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(test::DumpTokens(*eq), "y 195 X[1] X[2] 5 X[3] 5 X[4] 5 197 197 4 7");
    // The stored text gets the value 4 in place of K, and the tilde, because the number of terms
    // depends on K.
    EXPECT_EQ(eq->Text, "~y=SUM(X[i],i=1,4)");

    // A single digit stays; an expression is replaced where it stands as a whole.
    eq = Compile("z = SUM(X[i], i=N-1, N+1) + N+1");
    EXPECT_EQ(eq->Text, "~z=SUM(X[i],i=1,3)+3");
}

TEST_F(SubscriptsTest, RangesListTheirElementsFirstSubscriptSlowest) {
    struct Case {
        std::string name;
        std::vector<std::string> elements;
    };
    // A range whose start lies above its end, X[3..1], gives an empty list and no error, so
    // callers must cope with no elements.
    const Case cases[] = {
        {"X[1..3]", {"X[1]", "X[2]", "X[3]"}},
        {"X[1..2,1..2]", {"X[1,1]", "X[1,2]", "X[2,1]", "X[2,2]"}},
        {"X[N..N+1,5]", {"X[2,5]", "X[3,5]"}},
        {"X[3..1]", {}},
        {"X[1..1]", {"X[1]"}},
    };
    for (const Case& c : cases) {
        int32_t error = -1;
        EXPECT_EQ(ListRangeElements(c.name, error), c.elements) << c.name;
        EXPECT_EQ(error, 0) << c.name;
    }
    int32_t error = 0;
    EXPECT_TRUE(ListRangeElements("X[1..M]", error).empty());
    EXPECT_EQ(error, ErrBadSubscript);
    // Refused before anything is built.
    EXPECT_TRUE(ListRangeElements("X[1..2000000000]", error).empty());
    EXPECT_EQ(error, ErrTooManyVariables);
    // Neither range is large by itself, but together they make 5000 * 5000 = 25,000,000 elements,
    // so the limit has to apply to the product.
    EXPECT_TRUE(ListRangeElements("X[1..5000,1..5000]", error).empty());
    EXPECT_EQ(error, ErrTooManyVariables);
}

TEST_F(SubscriptsTest, RangesInListArguments) {
    // With N at 2 the range grows to three operands, and the 3 behind them is the operand count.
    // The two-by-two range further down gives a count of 4.
    EXPECT_EQ(Code("y = MAX(X[1..N+1])"), "y 2 X[1] X[2] X[3] 4 3 4 233 7");
    // An empty range contributes no operand and no count.
    EXPECT_EQ(Code("y = MAX(X[3..1], 5)"), "y 2 4 5 4 1 4 233 7");
    EXPECT_EQ(Code("y = AVERAGE(X[1..2,1..2])"), "y 3 X[1,1] X[1,2] X[2,1] X[2,2] 4 4 4 233 7");
}

TEST_F(SubscriptsTest, RunTimeSubscriptsInsideAFunctionBecomeArrayElements) {
    OpenFunction("F", {"i"});
    // local1 is the parameter i, local2 the new local Y.
    EXPECT_EQ(Code("Y := X[i]"), "local2 1 'X' 4 local1 4 2 4 234 7");
    // The count before the final 4 234 covers the array's name as well as its subscripts: 2 for
    // X[i], 3 for X[i+1, 2].
    EXPECT_EQ(Code("Z := X[i+1, 2]"), "local3 1 'X' 4 local1 1 5 4 2 4 3 4 234 7");
    // A constant subscript stays a local of its own.
    EXPECT_EQ(Code("W := X[1+1]"), "local4 local5 7");
    // The list runs F, i, Y, Z, W, X[2], so five steps from its head reach the local made for
    // X[1+1].
    EXPECT_EQ(RoutineTable[1]->Params->Next->Next->Next->Next->Next->Name, "X[2]");
}

TEST_F(SubscriptsTest, RangesInsideAFunctionAreLocals) {
    OpenFunction("F", {"a"});
    // The range creates local2 to local4. The next statement finds V[1] and V[2] there again, so
    // its own new variable Y becomes local5.
    EXPECT_EQ(Code("F := MAX(V[1..3])"), "local0 2 local2 local3 local4 4 3 4 233 7");
    // Subscripted locals followed by another argument.
    EXPECT_EQ(Code("Y := MAX(V[1], V[2])"), "local5 2 local2 4 local3 4 2 4 233 7");
    EXPECT_EQ(Code("Z := MAX(X[a], 2)"), "local6 2 1 'X' 4 local1 4 2 4 234 4 2 4 2 4 233 7");
    // The parameter a has no value at compile time, so the number of elements can't be worked out
    // and the range is refused.
    Compile("G := MAX(V[1..a])");
    EXPECT_EQ(ErrorCode, ErrSubscriptNotSet);
}

// Without brackets there is no subscript to turn into an operand, so the call sets the error and
// leaves the text untouched.
TEST_F(SubscriptsTest, RewriteOfANameWithoutSubscriptIsRefused) {
    std::string text = "(y)=(X)";
    TNameOperand name;
    name.Start = 5;
    name.End = 5;
    name.Name = "X";
    RewriteArrayElement(text, name);
    EXPECT_EQ(ErrorCode, ErrBadSubscript);
    EXPECT_EQ(text, "(y)=(X)");
}

TEST_F(SubscriptsTest, DecimalCommaSeparatesSubscriptsWithSemicolons) {
    // The character sets and DecimalSeparator are separate settings and are switched together, so
    // that numbers and list separators are read by the same convention.
    BuildCharacterSets(',');
    DecimalSeparator = ',';
    EXPECT_EQ(Code("y = X[1;2] + X[N;N+1]"), "y X[1;2] X[2;3] 5 7");
    EXPECT_EQ(Code("y = SUM(X[i];i=1;3)"), "y 195 X[1] X[2] 5 X[3] 5 197 197 4 7");
    // Here 1,5 is the single number 1.5 and not two subscripts, and a subscript must be an
    // integer.
    Compile("y = X[1,5]");
    EXPECT_EQ(ErrorCode, ErrBadSubscript);
    Compile("y = SIN(X;Y)");
    EXPECT_EQ(ErrorCode, ErrArgumentCount);
    // The arguments are 1.5, 2.5 and N = 2, so the largest is 2.5.
    EXPECT_EQ(Value("MAX(1,5; 2,5; N)"), 2.5L);
    int32_t error = -1;
    EXPECT_EQ(EvaluateIntegerText("3,0", error), 3);
    EXPECT_EQ(error, 0);
}

TEST_F(SubscriptsTest, ArgumentEndsAndNameStarts) {
    struct Case {
        std::string text;
        int32_t from;
        bool found;
        int32_t at;
    };
    // Positions count from 1. Commas inside brackets, parentheses or quotes are skipped, so
    // "f(a,b),c" ends its first argument at 7. With no separator the search stops at an unmatched
    // closing parenthesis, 4 in "a+b)", or one past the end, 4 in "abc".
    const Case cases[] = {
        {"a,b", 1, true, 2},        {"f(a,b),c", 1, true, 7}, {"X[1,2],c", 1, true, 7},
        {"'x,y',c", 1, true, 6},    {"a+b)", 1, false, 4},   {"abc", 1, false, 4},
    };
    for (const Case& c : cases) {
        int32_t position = c.from;
        // Set to the opposite of the expected result, so the function must write it to pass.
        bool found = !c.found;
        FindArgumentEnd(c.text, position, found);
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(position, c.at) << c.text;
    }
    // The result is the position just before the name: 3, the plus sign, for "bcd", and 0 when the
    // name begins the text.
    EXPECT_EQ(FindNameStartBack("(a+bcd)", 6), 3);
    EXPECT_EQ(FindNameStartBack("abc", 3), 0);
}

}  // namespace
}  // namespace qel
