// Floating-point faults inside a block's Newton iteration: whether the fault comes
// from the residuals of the block or from a Jacobian entry, the Solve command reports
// the fault's own message on the equation that raised it, followed by the block it
// ended, and the first fault of an evaluation is the one reported even when later
// steps of it fail another way.
#include <gtest/gtest.h>
#include <algorithm>
#include <cfenv>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageTable.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class BlockFaultMessagesTest : public SolvedTextTest {
protected:
    // The statement the error selected, without the blanks and line end around it.
    std::string SelectedStatement() const {
        std::string s = editor_.SelectedText();
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
        return s.substr(std::min(s.find_first_not_of(' '), s.size()));
    }
};

// Every unknown starts from its default guess 1, so the first residuals of the block
// are taken at x = y = 1 and the first Jacobian entry of x at x = 1.00001 (the relative
// step), the value of the literal 1.00001.
TEST_F(BlockFaultMessagesTest, EachFaultIsReportedOnTheEquationThatRaisedIt) {
    struct Case {
        const char* what;
        std::string text;
        int32_t error;
        const char* statement;
    };
    const Case cases[] = {
        {"residual: division by zero", Text({"x + y = 3", "x*y = 2 + 1/(x - 1)"}), ErrFaultDivisionByZero,
         "x*y = 2 + 1/(x - 1)"},
        {"residual: zero by zero", Text({"x + y = 3", "x*y = 2 + (x - 1)/(y - 1)"}), ErrFaultInvalidOperation,
         "x*y = 2 + (x - 1)/(y - 1)"},
        {"residual: overflow", Text({"a = 1E3000", "x + y = 3", "x*y = 2 + a*a*x"}), ErrFaultOverflow,
         "x*y = 2 + a*a*x"},
        // ln(-infinity) would be a message of its own; the division came first.
        {"residual: division by zero, then a logarithm of it", Text({"x + y = 3", "x*y = 2 + ln(1 - 1/(x - 1))"}),
         ErrFaultDivisionByZero, "x*y = 2 + ln(1 - 1/(x - 1))"},
        {"residual: the second of three equations", Text({"x + y + z = 3", "x*z = 1/(y - 1)", "x*y*z = 1"}),
         ErrFaultDivisionByZero, "x*z = 1/(y - 1)"},
        {"Jacobian: division by zero", Text({"x + y = 3", "x*y = 2 + 1/(x - 1.00001)"}), ErrFaultDivisionByZero,
         "x*y = 2 + 1/(x - 1.00001)"},
        {"Jacobian: zero by zero", Text({"x + y = 3", "x*y = 2 + (x - 1.00001)/(x - 1.00001)"}),
         ErrFaultInvalidOperation, "x*y = 2 + (x - 1.00001)/(x - 1.00001)"},
        {"Jacobian: overflow", Text({"a = 1E3000", "x + y = 3", "x*y = 2 + a*(x - 1)*a"}), ErrFaultOverflow,
         "x*y = 2 + a*(x - 1)*a"},
        // The overflow comes before the invalid subtraction of the two infinities.
        {"Jacobian: overflow, then infinity minus infinity",
         Text({"a = 1E3000", "x + y = 3", "x*y = 2 + a*(x - 1)*a - a*(x - 1)*a"}), ErrFaultOverflow,
         "x*y = 2 + a*(x - 1)*a - a*(x - 1)*a"},
        {"Jacobian: division by zero, then a logarithm of it",
         Text({"x + y = 3", "x*y = 2 + ln(1 - 1/(x - 1.00001))"}), ErrFaultDivisionByZero,
         "x*y = 2 + ln(1 - 1/(x - 1.00001))"},
        {"Jacobian: division by zero in a function's statement",
         Text({"FUNCTION f(u)", "  f := 1/(u - 1.00001)", "END", "x + y = 3", "x*y = 2 + f(x)"}),
         ErrFaultDivisionByZero, "f := 1/(u - 1.00001)"},
        {"Jacobian: the last equation of three", Text({"x + y + z = 3", "x*y*z = 1", "x*z = 1/(y - 1.00001)"}),
         ErrFaultDivisionByZero, "x*z = 1/(y - 1.00001)"},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        // A test run before may leave a flag raised, and the solve keeps the caller's.
        std::feclearexcept(FE_ALL_EXCEPT);
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.what;
        ASSERT_FALSE(platform_.shownBoxes.empty()) << c.what;
        // The fault's own message, then the block it ended and that block's variables.
        const std::string box = platform_.shownBoxes.back().text;
        EXPECT_EQ(box.substr(0, box.find('\n')), LoadMessageText(c.error)) << c.what;
        EXPECT_NE(box.find("\nBlock "), std::string::npos) << c.what << ": " << box;
        EXPECT_EQ(SelectedStatement(), c.statement) << c.what;
        // The caller's flags are its own again: nothing of the solve is left raised.
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << c.what;
    }
}

}  // namespace
}  // namespace qel::test
