// Equations with a single unknown are solved as the text is read when they can be;
// their unknown's guess and bounds are the model's all the same, those of a
// variable-information file named by $INCLUDE above or below the equation: the
// answer never depends on where the equation or the $INCLUDE stands, and is never a
// value outside the bounds.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class EarlySolvesTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;  // as qelsolve: a failure's message stays in the summary
        folder_ = test::MakeTempFolder();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    std::string folder_;
};

struct TEquation {
    const char* what;
    const char* text;   // in x, with the constant c
    double c;
    std::function<double(double)> f;  // the residual, as the test computes it
    const char* units;  // a $UNITS line, or none
};

// The roots of f within [lower, upper]: sign changes on a fine grid, each closed in
// by bisection.
std::vector<double> RootsWithin(const std::function<double(double)>& f, double lower, double upper) {
    std::vector<double> roots;
    const int steps = 20000;
    double a = lower, fa = f(a);
    for (int i = 1; i <= steps; ++i) {
        const double b = lower + (upper - lower) * i / steps, fb = f(b);
        if (fa == 0) roots.push_back(a);
        else if (fa * fb < 0) {
            double lo = a, hi = b, flo = fa;
            for (int k = 0; k < 200; ++k) {
                const double mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            roots.push_back((lo + hi) / 2);
        }
        a = b, fa = fb;
    }
    if (fa == 0) roots.push_back(a);
    return roots;
}

std::string Number(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Each equation, with guesses and bounds that hold one root, none, or a guess outside
// them, written four ways: the $INCLUDE first and the equation solved as it is read;
// the constant after the equation, so the solve's pass solves it; the $INCLUDE below the
// equation; and the constant first. All four end alike: at the one root within the
// bounds (computed here apart), or with an error and no value outside the bounds.
TEST_F(EarlySolvesTest, AnEquationSolvedAsItIsReadHonoursItsGuessAndBoundsWhereverItStands) {
    const double kE = 1.2019705137733259, kEcc = 0.967;
    const TEquation equations[] = {
        {"cubic", "x^3 - x = c", 0.1, [](double x) { return x * x * x - x - 0.1; }, nullptr},
        {"square", "x^2 = c", 4, [](double x) { return x * x - 4; }, nullptr},
        {"exponential", "exp(x*2) = c", 0.25, [](double x) { return std::exp(2 * x) - 0.25; }, nullptr},
        {"signed square", "x*abs(x) = c", -1, [](double x) { return x * std::fabs(x) + 1; }, nullptr},
        {"Kepler", "x - 0.967*sin(x) = c", 0.3, [](double x) { return x - 0.967 * std::sin(x) - 0.3; }, "$UNITS SI RAD"},
        {"true anomaly", "tan(x/2) = c", std::sqrt((1 + kEcc) / (1 - kEcc)) * std::tan(kE / 2),
         [=](double x) { return std::tan(x / 2) - std::sqrt((1 + kEcc) / (1 - kEcc)) * std::tan(kE / 2); }, "$UNITS SI RAD"},
    };
    struct TBounds {
        double lower, upper;
    };
    const TBounds bounds[] = {{-2, -0.5}, {0.5, 2.5}, {-0.5, 0.5}, {-3, 0}, {0, 3.1416}, {1.5, 3}};
    int checked = 0;
    for (const TEquation& eq : equations) {
        for (const TBounds& b : bounds) {
            const std::vector<double> roots = RootsWithin(eq.f, b.lower, b.upper);
            if (roots.size() > 1) continue;  // which one is found depends on the guess
            const double range = b.upper - b.lower;
            for (double guess : {b.lower, b.lower + 0.3 * range, b.lower + 0.7 * range, b.upper, b.upper + range}) {
                const bool guessInside = guess >= b.lower && guess <= b.upper;
                const std::string var = "x\t" + Number(guess) + "\t" + Number(b.lower) + "\t" + Number(b.upper) + "\tA3\t1\t\r\n";
                const std::string path = folder_ + "/x.var";
                std::ofstream(path, std::ios::binary) << var;
                const std::string include = "$INCLUDE " + path + "\r\n";
                const std::string units = eq.units ? std::string(eq.units) + "\r\n" : std::string();
                const std::string constant = "c = " + Number(eq.c) + "\r\n";
                const std::string equation = std::string(eq.text) + "\r\n";
                const std::string forms[] = {units + include + constant + equation, units + include + equation + constant,
                                             units + constant + equation + include, units + equation + constant + include};
                // The first form's outcome is the one every form must have.
                bool firstSolved = false;
                int32_t firstMessage = 0;
                double firstX = 0;
                for (std::size_t k = 0; k < std::size(forms); ++k) {
                    SCOPED_TRACE(std::string(eq.what) + ", bounds " + Number(b.lower) + ".." + Number(b.upper) +
                                 ", guess " + Number(guess) + ", form " + std::to_string(k) + ":\n" + forms[k]);
                    const TDispatchSummary solve = Solve(forms[k]);
                    const double x = static_cast<double>(ValueOf("x"));
                    ++checked;
                    if (k == 0) {
                        firstSolved = solve.Solved;
                        firstMessage = solve.MessageId;
                        firstX = x;
                    } else {
                        EXPECT_EQ(solve.Solved, firstSolved) << solve.MessageText;
                        EXPECT_EQ(solve.MessageId, firstMessage) << solve.MessageText;
                        if (solve.Solved && firstSolved) {
                            EXPECT_NEAR(x, firstX, 1E-12 * (1 + std::fabs(firstX)));
                        }
                    }
                    if (!guessInside) {
                        EXPECT_TRUE(solve.Failed()) << "x = " << Number(x);
                        EXPECT_EQ(solve.MessageId, ErrGuessOutsideBounds) << solve.MessageText;
                        continue;
                    }
                    // Solved: at the one root within the bounds. Else a message (a
                    // guess on a bound the slope points beyond may not get there).
                    if (!solve.Solved) {
                        EXPECT_TRUE(solve.Failed());
                        EXPECT_GT(solve.MessageId, 0);
                        continue;
                    }
                    ASSERT_EQ(roots.size(), 1u) << "solved at x = " << Number(x) << " where no root lies";
                    EXPECT_GE(x, b.lower);
                    EXPECT_LE(x, b.upper);
                    EXPECT_NEAR(x, roots[0], 1E-6 * (1 + std::fabs(roots[0])));
                }
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// The guess and bounds set in the Variable Information (kept in the variable's record
// from one compile to the next) choose the root of an equation solved as the text is
// read, as they do for one left to the solve.
TEST_F(EarlySolvesTest, TheVariableInformationChoosesTheRootOfAnEquationSolvedAsItIsRead) {
    struct TCase {
        double guess, lower, upper;
    };
    const auto f = [](double x) { return x * x * x - x - 0.1; };
    const TCase cases[] = {{-1, -2, -0.5}, {-0.1, -0.5, 0.5}, {2, 0.5, 3}, {-1, -1E10, 1E10}};
    for (const char* text : {"x^3 - x = 0.1\r\n", "x^3 - x = c\r\nc = 0.1\r\n"}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(text) + "guess " + Number(c.guess));
            ASSERT_FALSE(Solve(text).Failed());  // the variable exists, with the default guess
            TVariableRecord* x = Var("x");
            ASSERT_NE(x, nullptr);
            x->Guess = c.guess;
            x->Lower = c.lower;
            x->Upper = c.upper;
            // The root the guess picks, computed apart: the one within the bounds (for
            // the wide ones, the one nearest the guess).
            const std::vector<double> roots = RootsWithin(f, c.lower == -1E10 ? -1.5 : c.lower, c.upper == 1E10 ? -0.5 : c.upper);
            ASSERT_EQ(roots.size(), 1u);
            const TDispatchSummary solve = Solve(text);
            ASSERT_TRUE(solve.Solved) << solve.MessageText;
            EXPECT_NEAR(static_cast<double>(ValueOf("x")), roots[0], 1E-7);
        }
    }
}

// A value that a subscript or a DUPLICATE limit used while the text was read cannot
// change afterwards: a .VAR file named below its equation that would choose another
// root stops the compile with a message; named above it, the text is read with the
// root it chooses.
TEST_F(EarlySolvesTest, AValueUsedWhileReadingIsNeverChangedByAFileNamedBelowIt) {
    struct TCase {
        const char* name;
        const char* text;  // the variable's equation, and a statement that reads its value
    } cases[] = {
        {"N", "N^2 = 9\r\nDUPLICATE i = 1, -N\r\n  a[i] = i\r\nEND\r\n"},
        {"M", "M^2 = 9\r\nb[-M] = 2\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = folder_ + "/" + c.name + ".var";
        std::ofstream(path, std::ios::binary) << c.name << "\t-1\t-infinity\tinfinity\tA3\t1\t\r\n";
        const std::string include = "$INCLUDE " + path + "\r\n";
        // Below: the text was read with the root 3 of the default guess 1; the file's
        // guess -1 would make it -3.
        TDispatchSummary solve = Solve(c.text + include);
        EXPECT_FALSE(solve.Solved);
        EXPECT_EQ(solve.MessageId, ErrEarlyValueReopened) << solve.MessageText;
        // Above: the root -3 of the guess -1, and the text read with it.
        solve = Solve(include + c.text);
        ASSERT_TRUE(solve.Solved) << solve.MessageText;
        EXPECT_NEAR(static_cast<double>(ValueOf(c.name)), -3, 1E-6);
        EXPECT_NE(Var(std::string(c.name) == "N" ? "a[3]" : "b[3]"), nullptr);
    }
}

}  // namespace
}  // namespace qel
