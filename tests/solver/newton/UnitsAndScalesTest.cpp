// Models whose quantities are small or large, written as engineers write them: each
// must solve to a root computed apart (mpmath's findroot at 40 digits, or a closed
// form, noted with each case) and never be accepted at a wrong point. How a product
// is written, whether every term stands on one side, and the units chosen must not
// decide the answer. The default relative residual of 1E-6 promises values to about
// that: each is checked to 1E-5 (the wrong points these models were accepted at
// were off by factors of 2 to 5).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class UnitsAndScalesTest : public SolvedTextTest {
protected:
    // A variable-information file giving the guesses, included by the model.
    std::string Guesses(const std::vector<std::pair<std::string, std::string>>& guesses) {
        const std::string path = MakeTempFolder() + "/guesses.var";
        std::ofstream out(path, std::ios::binary);
        for (const auto& [name, guess] : guesses) out << name << "\t" << guess << "\t-infinity\tinfinity\tA4\t1\t\r\n";
        return "$INCLUDE " + path + "\r\n";
    }
};

struct Expected {
    const char* name;
    long double value, relative;
};

TEST_F(UnitsAndScalesTest, SmallQuantitiesSolveToTheirRootInEveryForm) {
    // Diode fed through 1 GOhm from 1 V (Is = 1E-12 A, Vt = 0.025852 V): mpmath gives
    // Vn = 0.17367872798106198883, Id = (1 - Vn)/1E9.
    const std::string diode = "Vs = 1\r\nR = 1E9\r\nIs = 1E-12\r\nVt = 0.025852\r\n(Vs - Vn)/R = Id\r\n";
    const std::vector<Expected> diodeRoot = {{"Vn", 0.17367872798106198883L, 1E-5L},
                                             {"Id", 8.2632127201893801117E-10L, 1E-5L}};
    // 0.01 M acetic acid, Ka = 1.8E-5, Kw = 1E-14: mpmath gives [H+] =
    // 4.1535952968368638318E-4, [OH-] = 2.4075528031379025656E-11.
    const std::string acid = "Ka = 1.8E-5\r\nKw = 1E-14\r\nC0 = 0.01\r\n";
    const std::vector<Expected> acidRoot = {{"H", 4.1535952968368638318E-4L, 1E-5L},
                                            {"OH", 2.4075528031379025656E-11L, 1E-5L},
                                            {"HA", 9.5846404943918416482E-3L, 1E-5L}};
    const auto acidGuesses = Guesses({{"H", "1E-4"}, {"A", "1E-4"}, {"HA", "0.01"}, {"OH", "1E-10"}});
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> root;
    };
    const Case cases[] = {
        {"diode, Is*(exp(Vn/Vt) - 1)", diode + "Id = Is*(exp(Vn/Vt) - 1)\r\n", diodeRoot},
        {"diode, Is*exp(Vn/Vt) - Is", diode + "Id = Is*exp(Vn/Vt) - Is\r\n", diodeRoot},
        {"diode, every term on the left", diode + "Id - Is*(exp(Vn/Vt) - 1) = 0\r\n", diodeRoot},
        {"acid, every term on the left",
         acid + "Ka*HA - H*A = 0\r\nH*OH - Kw = 0\r\nH - OH - A = 0\r\nHA + A - C0 = 0\r\n" + acidGuesses, acidRoot},
        {"acid, as written in a textbook",
         acid + "Ka = H*A/HA\r\nKw = H*OH\r\nH = OH + A\r\nC0 = HA + A\r\n" + acidGuesses, acidRoot},
        // 10 pF through 1 kOhm to 90 % of the supply: t = RC ln 10, in seconds and in
        // nanoseconds, each from a guess of one time constant.
        {"RC charging time in s", "0.9 = 1 - exp(-t/(1000*10E-12))\r\n" + Guesses({{"t", "1E-8"}}),
         {{"t", 1E-8L * 2.3025850929940456840L, 1E-5L}}},
        {"RC charging time in ns", "0.9 = 1 - exp(-t/(1*10))\r\n" + Guesses({{"t", "10"}}),
         {{"t", 10 * 2.3025850929940456840L, 1E-5L}}},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        EXPECT_EQ(ErrorCode, 0) << c.what << ": " << MessageText;
        for (const Expected& v : c.root)
            EXPECT_NEAR(static_cast<double>(ValueOf(v.name) / v.value), 1.0, static_cast<double>(v.relative))
                << c.what << ": " << v.name;
    }
}

// The discrete boundary-value problem of More, Garbow and Hillstrom (number 28), n =
// 1000, from its standard start x[i] = t(t - 1): the Laplacian makes it
// ill-conditioned, so one Newton step leaves a small residual far from the root.
// Reference: SciPy's hybr to a residual of 5E-17 gives x[1] = -4.99250701257911E-4
// and x[500] = -0.1666109517277872.
TEST_F(UnitsAndScalesTest, AnIllConditionedBlockIsNotAcceptedAfterOneStep) {
    std::string text = "n = 1000\r\nh = 1/(n + 1)\r\nx[0] = 0\r\nx[1001] = 0\r\nduplicate i = 1, 1000\r\n"
                       "  2*x[i] - x[i-1] - x[i+1] + h^2*(x[i] + i*h + 1)^3/2 = 0\r\nend\r\n";
    std::vector<std::pair<std::string, std::string>> guesses;
    for (int i = 1; i <= 1000; ++i) {
        const long double t = i / 1001.0L;
        char value[40];
        std::snprintf(value, sizeof value, "%.19Lg", t * (t - 1));
        guesses.push_back({"x[" + std::to_string(i) + "]", value});
    }
    Solve(text + Guesses(guesses));
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("x[500]")), -0.1666109517277872, 1E-10);
    EXPECT_NEAR(static_cast<double>(ValueOf("x[1]")), -4.99250701257911E-4, 1E-12);
}

// The Bratu problem u'' + 3 exp(u) = 0 by central differences, N = 9,000: each
// equation's terms (u/h^2, some 1E8) dwarf what it says about u, so a residual that is
// small against them after a step of 0.4 % left u 1.2E-5 from its root. Reference:
// Newton with the exact tridiagonal Jacobian (scipy.sparse) from u = 1 gives
// u[4500] = 0.640146693102596 (to the 3E-12 of double precision).
TEST_F(UnitsAndScalesTest, TermsFarLargerThanTheResidualDoNotStopNewtonEarly) {
    Solve("h = 1/9001\r\nu[0] = 0\r\nu[9001] = 0\r\nduplicate i = 1, 9000\r\n"
          "  (u[i-1] - 2*u[i] + u[i+1])/h^2 + 3*exp(u[i]) = 0\r\nend\r\n");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("u[4500]")), 0.640146693102596, 1E-9);
}

// A block's root depends on the block alone: the flash of four components (its
// Jacobian singular at the guesses) solves to the same root with an unrelated block
// before it and with its lines reversed. Reference: the Rachford-Rice root by mpmath,
// beta = 0.42773809912747363670.
TEST_F(UnitsAndScalesTest, ABlocksRootDoesNotDependOnUnrelatedLinesOrOrder) {
    std::vector<std::string> lines = {"z1 = 0.3", "z2 = 0.2", "z3 = 0.3", "z4 = 0.2",
                                      "K1 = 3.5", "K2 = 1.6", "K3 = 0.5", "K4 = 0.15"};
    for (const char* i : {"1", "2", "3", "4"}) {
        lines.push_back(std::string("y") + i + " = K" + i + "*x" + i);
        lines.push_back(std::string("z") + i + " = beta*y" + i + " + (1 - beta)*x" + i);
    }
    lines.push_back("y1 - x1 + y2 - x2 + y3 - x3 + y4 - x4 = 0");
    std::string inOrder, reversed;
    for (const std::string& line : lines) inOrder += line + "\r\n";
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) reversed += *line + "\r\n";
    const std::string texts[] = {inOrder, "u + v = 3\r\nu*v = 2\r\n" + inOrder, reversed};
    for (const std::string& text : texts) {
        Solve(text);
        EXPECT_EQ(ErrorCode, 0) << text << MessageText;
        EXPECT_NEAR(static_cast<double>(ValueOf("beta")), 0.42773809912747363670, 1E-9) << text;
    }
}

// A weak acid from the default guesses of 1, its concentrations written in a unit s
// times mol/L (Ka = 1.8E-5 s, C = 1E-4 s): the roots scale with s, A = H = s a with a
// a root of a^2 + 1.8E-5 a - 1.8E-9 = 0, computed here (without bounds the negative
// one solves the equations too). At s = 1E-6 the values are 1E-11 below their
// guesses; they must still move to a root, not stop because their steps are small
// beside a guess of 1.
TEST_F(UnitsAndScalesTest, AWeakAcidSolvesFromTheDefaultGuessesInAnyUnit) {
    const long double ka = 1.8E-5L, c = 1E-4L;
    const long double positive = (-ka + std::sqrt(ka * ka + 4 * ka * c)) / 2;
    const long double negative = (-ka - std::sqrt(ka * ka + 4 * ka * c)) / 2;
    for (const char* s : {"1E-6", "1E-4", "0.003", "0.01", "0.1", "1", "1000", "1E6"}) {
        const long double scale = std::strtold(s, nullptr);
        for (const char* form : {"Ka*HA - H*A = 0", "Ka = H*A/HA", "Ka*HA = H*A"}) {
            const std::string text =
                std::string("s = ") + s + "\r\nKa = 1.8E-5*s\r\nC = 1E-4*s\r\n" + form + "\r\nHA + A = C\r\nH = A\r\n";
            Solve(text);
            EXPECT_EQ(ErrorCode, 0) << s << ", " << form << ": " << MessageText;
            const long double a = ValueOf("A") > 0 ? positive : negative;
            EXPECT_NEAR(static_cast<double>(ValueOf("A") / (scale * a)), 1.0, 1E-5) << s << ", " << form;
            EXPECT_NEAR(static_cast<double>(ValueOf("HA") / (scale * (c - a))), 1.0, 1E-5) << s << ", " << form;
        }
    }
}

// A counterflow exchanger whose capacity ratio is 1 - 1E-9: the effectiveness is a
// quotient of two differences of nearly equal terms, both some 1E-9 of them. Its root
// NTU (2.4999999969 for the effectiveness 5/7) is found here by bisection on the same
// formula; from every guess, alone or in a block, and multiplied out, the program must
// give it to what the tolerance promises (a residual of 1E-6 in the effectiveness is
// 3.5E-6 in NTU), not stop 0.16 % off because its residual was judged against the large
// terms of the numerator and denominator.
TEST_F(UnitsAndScalesTest, AQuotientOfNearlyEqualDifferencesIsJudgedAgainstItsValue) {
    const long double cr = 2.0L / 2.000000002L, target = 5.0L / 7;
    const auto epsilon = [&](long double ntu) {
        return (1 - std::exp(-ntu * (1 - cr))) / (1 - cr * std::exp(-ntu * (1 - cr)));
    };
    long double lo = 1, hi = 5;
    for (int i = 0; i < 200; ++i) (epsilon((lo + hi) / 2) < target ? lo : hi) = (lo + hi) / 2;
    const long double root = (lo + hi) / 2;
    const std::string givens = "mh = 2\r\ncph = 4180\r\nmc = 2.000000002\r\ncpc = 4180\r\nThi = 90\r\nTci = 20\r\n"
                               "Tho = 40\r\nU = 1200\r\nCh = mh*cph\r\nCc = mc*cpc\r\nCmin = min(Ch, Cc)\r\n"
                               "Cr = min(Ch, Cc)/max(Ch, Cc)\r\nq = Ch*(Thi - Tho)\r\nq = Cc*(Tco - Tci)\r\n";
    const std::string quotient = "epsi = (1 - exp(-NTU*(1 - Cr)))/(1 - Cr*exp(-NTU*(1 - Cr)))\r\n";
    const std::string multiplied = "epsi*(1 - Cr*exp(-NTU*(1 - Cr))) = 1 - exp(-NTU*(1 - Cr))\r\n";
    const struct {
        const char* what;
        std::string text;
    } forms[] = {
        {"alone, as a quotient", givens + "q = epsi*Cmin*(Thi - Tci)\r\n" + quotient + "NTU = U*A/Cmin\r\n"},
        {"alone, multiplied out", givens + "q = epsi*Cmin*(Thi - Tci)\r\n" + multiplied + "NTU = U*A/Cmin\r\n"},
        {"in a block with q", givens.substr(0, givens.find("q = Ch")) + "q = Cc*(Tco - Tci)\r\nTco = 70\r\n" +
                                   "q = epsi*Cmin*(Thi - Tci)\r\n" + quotient + "NTU = U*A/Cmin\r\n"},
    };
    for (const auto& form : forms)
        for (const char* guess : {"1", "2.5", "5", "0"}) {
            Solve(form.text + Guesses({{"NTU", guess}}));
            EXPECT_EQ(ErrorCode, 0) << form.what << ", guess " << guess << ": " << MessageText;
            EXPECT_NEAR(static_cast<double>(ValueOf("NTU") / root), 1.0, 1E-5) << form.what << ", guess " << guess;
        }
}

// Equations whose every term is tiny (a root of 2E-18 written with its cube, a pair at
// 1E-12): judged against their own terms like any other, never as met because the
// terms are small in themselves. The cube root and the pair's root by hand; a sum of
// squares against a negative side has no solution and must never be reported solved.
// An equation of one unknown whose root is small in the units chosen solves from a
// guess near its root, as it does in units where the root is near 1: its search
// steps on the guess's own size. The root is worked out apart (the p-th root of the
// side), and the value found must be within the tolerance's reach of it.
TEST_F(UnitsAndScalesTest, ASmallRootSolvesFromAGuessNearItInEveryForm) {
    for (const int p : {2, 3, 5, 8})
        for (const double root : {1E-17, 1E-25, 3E-40, 1E-100}) {
            const double side = std::pow(root, p);
            if (!(side > 1E-300)) continue;  // a double holds it whole
            char c[40];
            std::snprintf(c, sizeof c, "%.17g", side);
            const std::string power = "x^" + std::to_string(p);
            for (const std::string& form : {power + " = " + c, std::string(c) + " = " + power, power + "/" + c + " = 1"})
                for (const double guess : {root, 2 * root, 0.6 * root}) {
                    char g[40];
                    std::snprintf(g, sizeof g, "%.17g", guess);
                    const std::string what = form + " from " + g;
                    platform_.answers.assign(1, platform::mrCancel);
                    platform_.shownBoxes.clear();
                    const bool solved = Solve(form + "\r\n" + Guesses({{"x", g}})).Solved && platform_.shownBoxes.empty();
                    EXPECT_TRUE(solved) << what;
                    if (solved) {
                        EXPECT_NEAR(static_cast<double>(ValueOf("x") / root), 1, 1E-6 / p + 1E-9) << what;
                    }
                }
        }
}

// An equation against 0 whose sum is multiplied by a factor is judged as the sum
// multiplied out: a 15 x 15 grid with convection and an exp source, its cell equation
// written plain, or multiplied and divided by factors on either side, solves to the
// same values (the plain form's agree with a Newton iteration of SciPy's to 2E-11).
TEST_F(UnitsAndScalesTest, ASumMultipliedByAFactorIsJudgedAsTheSumMultipliedOut) {
    const std::string sum = "1.0*(u[i-1,j] + u[i+1,j] + u[i,j-1] + u[i,j+1] - 4*u[i,j]) - 0.2*(u[i+1,j] - u[i-1,j]) "
                            "+ 0.1*(u[i,j+1] - u[i,j-1]) + 0.01*exp(u[i,j])";
    const auto grid = [&](const std::string& cell) {
        return std::string("N = 15\r\nDUPLICATE j=1,N\r\n u[0,j] = 1.0 + 0.5*j/(N+1)\r\n u[N+1,j] - u[N,j] = 0.1\r\nEND\r\n") +
               "DUPLICATE i=1,N\r\n u[i,0] - u[i,1] = -0.3*(u[i,0] - 2.0)\r\n u[i,N+1] = 0\r\nEND\r\n" +
               "DUPLICATE i=1,N\r\n DUPLICATE j=1,N\r\n  " + cell + " = 0\r\n END\r\nEND\r\n";
    };
    platform_.answers.assign(1, platform::mrCancel);
    ASSERT_TRUE(Solve(grid(sum)).Solved);
    std::vector<Extended> plain;
    for (int i = 1; i <= 15; ++i) plain.push_back(ValueOf("u[" + std::to_string(i) + "," + std::to_string(16 - i) + "]"));
    for (const std::string& cell : {"2.0*(" + sum + ")", "(" + sum + ")*1E-6", "-3*(" + sum + ")", "1E6*(" + sum + ")/7"}) {
        // Each form from the same guesses: the values a solve leaves go.
        for (int32_t k = 1; k <= MainModule->NumVariables; ++k)
            if (TVariableRecord* v = MainModule->Variables[static_cast<std::size_t>(k)]) v->Value = v->Guess;
        platform_.answers.assign(1, platform::mrCancel);
        platform_.shownBoxes.clear();
        const TDispatchSummary summary = Solve(grid(cell));
        EXPECT_TRUE(summary.Solved && platform_.shownBoxes.empty()) << cell << ": " << summary.MessageText;
        for (int i = 1; i <= 15; ++i)
            EXPECT_NEAR(static_cast<double>(ValueOf("u[" + std::to_string(i) + "," + std::to_string(16 - i) + "]") - plain[i - 1]),
                        0, 1E-8) << cell;
    }
}

// A guess so far below the root that a step of its own size changes nothing in the
// residual's digits (1E-16 for a root near 1E4 behind a coefficient of 1E-47) is no
// singular equation: the search looks far out, then far in, and finds the root, which
// each case states apart.
TEST_F(UnitsAndScalesTest, AGuessFarBelowTheRootIsNoSingularEquation) {
    const struct {
        const char* equation;
        const char* guess;
        double root;
    } cases[] = {
        {"1E-47*(x - 11583.8) = 0", "1E-16", 11583.8}, {"1E-47*(x - 11583.8) = 0", "1E-20", 11583.8},
        {"1E-47*(x - 11583.8) = 0", "-1E-18", 11583.8}, {"-2.07E-47*(x - 11583.8) = 0", "7E-254", 11583.8},
        {"x^3 = 8E-54", "1E-250", 2E-18},               {"2*(x - 5) = 0", "1E-300", 5},
        {"x = 3E300*y\r\ny = 2", "1E-200", 6E300},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.equation) + " from " + c.guess;
        platform_.answers.assign(1, platform::mrCancel);
        platform_.shownBoxes.clear();
        const bool solved = Solve(std::string(c.equation) + "\r\n" + Guesses({{"x", c.guess}})).Solved && platform_.shownBoxes.empty();
        EXPECT_TRUE(solved) << what;
        if (solved) {
            EXPECT_NEAR(static_cast<double>(ValueOf("x")) / c.root, 1, 1E-6) << what;
        }
    }
}

TEST_F(UnitsAndScalesTest, EquationsOfTinyTermsAreJudgedAgainstThemAndNeverMetAtAWrongPoint) {
    // Solved without a word (a box says the equations are outside the tolerance, or
    // asks whether to go on iterating: No).
    const auto solved = [&](const std::string& text) {
        platform_.answers.assign(1, platform::mrCancel);
        platform_.shownBoxes.clear();
        return Solve(text).Solved && platform_.shownBoxes.empty();
    };
    for (const double root : {2E-18, 1E-30, 3E-60, 1E-100}) {
        char cube[40];
        std::snprintf(cube, sizeof cube, "%.17g", root * root * root);
        const std::string c = cube;
        for (const std::string& form : {"x^3 = " + c, c + " = x^3", "x*x*x = " + c, "x^3 - " + c + " = 0"})
            for (const double guess : {1.5 * root, 10 * root, 0.3 * root, 1.0}) {
                const std::string what = form + " from " + std::to_string(guess);
                char g[40];
                std::snprintf(g, sizeof g, "%.17g", guess);
                if (!solved(form + "\r\n" + Guesses({{"x", g}}))) continue;
                EXPECT_NEAR(static_cast<double>(ValueOf("x") / root), 1, 1E-5) << what;
            }
    }
    for (const double s : {1E-9, 1E-12, 1E-15, 1E-20}) {
        char side[40], pair[40];
        std::snprintf(side, sizeof side, "%.17g", 9 * s * s * s);
        std::snprintf(pair, sizeof pair, "%.17g", s);
        const std::string what = "x^3 + y^3 = " + std::string(side) + ", x - y = " + pair;
        if (solved("x^3 + y^3 = " + std::string(side) + "\r\nx - y = " + pair + "\r\n")) {
            EXPECT_NEAR(static_cast<double>(ValueOf("x") / (2 * s)), 1, 1E-5) << what;
            EXPECT_NEAR(static_cast<double>(ValueOf("y") / s), 1, 1E-5) << what;
        }
        std::snprintf(side, sizeof side, "%.17g", s * s);
        for (const std::string& none : {"x^2 + y^2 = -" + std::string(side) + "\r\nx - y = 0\r\n",
                                        "x^2 + y^2 = -" + std::string(side) + "\r\nx - y = 0\r\n" + Guesses({{"x", pair}, {"y", pair}})})
            EXPECT_FALSE(solved(none)) << none;
    }
}

// Powell's singular function, whose root 0 is where its Jacobian has rank 2 and every
// term vanishes: from the standard start and 10, 100 and 1000 times it, the program
// gives the root (to 1E-5 of the start's size), or fails; a point farther from it than
// 1E-10 of that size only with the warning that the Jacobian is singular there.
TEST_F(UnitsAndScalesTest, PowellsSingularFunctionEndsAtItsRootOrSaysItMayBeInaccurate) {
    for (const int times : {1, 10, 100, 1000}) {
        const std::string text = "x1 + 10*x2 = 0\r\nsqrt(5)*(x3 - x4) = 0\r\n(x2 - 2*x3)^2 = 0\r\nsqrt(10)*(x1 - x4)^2 = 0\r\n" +
                                 Guesses({{"x1", std::to_string(3 * times)}, {"x2", std::to_string(-times)},
                                          {"x3", "0"}, {"x4", std::to_string(times)}});
        const TDispatchSummary summary = Solve(text);
        if (summary.Failed()) continue;
        double farthest = 0;
        for (const char* x : {"x1", "x2", "x3", "x4"}) farthest = std::max(farthest, std::fabs(static_cast<double>(ValueOf(x))));
        EXPECT_LT(farthest, 1E-5 * times);
        if (farthest > 1E-10 * times) {
            EXPECT_LT(summary.MessageId, 0) << times;
            EXPECT_NE(summary.MessageText.find("Jacobian is singular"), std::string::npos) << times << ": " << summary.MessageText;
        }
    }
}

}  // namespace
}  // namespace qel::test
