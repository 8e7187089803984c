// Models whose quantities are small or large, written as engineers write them: each
// must solve to a root computed apart (mpmath's findroot at 40 digits, or a closed
// form, noted with each case) and never be accepted at a wrong point. How a product
// is written, whether every term stands on one side, and the units chosen must not
// decide the answer. The default relative residual of 1E-6 promises values to about
// that: each is checked to 1E-5 (the wrong points these models were accepted at
// were off by factors of 2 to 5).
#include <gtest/gtest.h>
#include <cmath>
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

}  // namespace
}  // namespace qel::test
