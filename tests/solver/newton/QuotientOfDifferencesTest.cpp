// An equation holding a quotient of two nearly equal differences, as a counterflow
// exchanger's effectiveness does when its capacity rates are nearly equal: the terms
// of each difference are some 1/(1 - Cr) times the quotient, and a residual judged
// against them passed NTU 2.2 for 2.5. Judged against the terms a user reads (the
// quotient's value), the solve reaches the root or says it did not.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class QuotientOfDifferencesTest : public SolvedTextTest {};

TEST_F(QuotientOfDifferencesTest, TheExchangerReachesItsNtuInEveryFormOrSaysItDidNot) {
    const std::string folder = MakeTempFolder();
    const char* forms[] = {
        "epsi = (1 - exp(-NTU*(1 - Cr)))/(1 - Cr*exp(-NTU*(1 - Cr)))",
        "epsi*(1 - Cr*exp(-NTU*(1 - Cr))) = 1 - exp(-NTU*(1 - Cr))",
        "epsi*(1 - Cr*exp(-NTU*(1 - Cr))) - (1 - exp(-NTU*(1 - Cr))) = 0",
        "(1 - exp(-NTU*(1 - Cr)))/(1 - Cr*exp(-NTU*(1 - Cr))) - epsi = 0",
        "1/epsi = (1 - Cr*exp(-NTU*(1 - Cr)))/(1 - exp(-NTU*(1 - Cr)))",
    };
    const long double eps = 5.0L / 7.0L;
    int quotientFormSolved = 0;
    for (const double d : {1E-3, 1E-6, 1E-9, 1E-12})
        for (const double guess : {1.0, 0.25, 5.0, 25.0})
            for (const char* form : forms) {
                std::ofstream(folder + "/ntu.var", std::ios::binary)
                    << "NTU\t" << guess << "\t-infinity\tinfinity\tA3\t1\t\r\n";
                char constants[96];
                std::snprintf(constants, sizeof constants, "Cr = 1/(1 + %.17g)\r\nepsi = 5/7\r\n", d);
                const std::string what = std::string(form) + ", " + constants + " guess " + std::to_string(guess);
                const TDispatchSummary s = Solve("$INCLUDE " + folder + "/ntu.var\r\n" + constants + form + "\r\n");
                if (!s.Solved) continue;
                if (form == forms[0]) ++quotientFormSolved;
                // The root apart: 1 - Cr = d/(1 + d), NTU = ln((1 - eps*Cr)/(1 - eps))/(1 - Cr).
                const long double gap = d / (1.0L + d);
                const long double ntu = std::log1p(eps * gap / (1 - eps)) / gap;
                EXPECT_NEAR(static_cast<double>(ValueOf("NTU") / ntu), 1, 1E-5) << what;
            }
    // The form as written in the textbook reaches the root at every ratio and guess.
    EXPECT_EQ(quotientFormSolved, 16);
}

// A side that is a small difference of nearly equal terms, b^2 - c with c a hair
// below b^2: the residual asks for more digits of x than the change rule, and the
// search goes on until it has them (it stopped on its change and called the equation
// constrained). The root apart: x = b -+ sqrt(b^2 - c), from a guess below or above
// b. Written with both sides, the small side is what the equation is judged against
// and the offset from b comes out to its digits; written against 0, the terms b^2 and
// c are, and x comes out to the next step the search would take (1E-6 of it).
TEST_F(QuotientOfDifferencesTest, ASideThatIsASmallDifferenceOfItsTermsIsReached) {
    const std::string folder = MakeTempFolder();
    struct Form { const char* text; bool sides; };
    const Form forms[] = {{"(x - b)^2 = b^2 - c", true}, {"b^2 - c = (x - b)^2", true},
                          {"(x - b)^2 - (b^2 - c) = 0", false}};
    for (const double b : {3.0, 3E5, 3E-5})
        for (const double d : {1E-8, 1E-10, 1E-12, 1E-13})
            for (const double side : {-1.0, 1.0})
                for (const Form& form : forms) {
                    const double guess = side < 0 ? b / 2 : 10 * b;
                    std::ofstream(folder + "/x.var", std::ios::binary)
                        << "x\t" << guess << "\t-infinity\tinfinity\tA3\t1\t\r\n";
                    char cText[40];
                    std::snprintf(cText, sizeof cText, "%.17g", b * b * (1 - d));
                    const std::string constants = "b = " + std::to_string(b) + "\r\nc = " + cText + "\r\n";
                    const std::string what = std::string(form.text) + ", " + constants + " guess " + std::to_string(guess);
                    const TDispatchSummary s = Solve("$INCLUDE " + folder + "/x.var\r\n" + form.text + "\r\n" + constants);
                    ASSERT_TRUE(s.Solved) << what;
                    const long double bl = std::strtold(std::to_string(b).c_str(), nullptr);
                    const long double offset = side * std::sqrt(bl * bl - std::strtold(cText, nullptr));
                    const long double x = ValueOf("x");
                    EXPECT_NEAR(static_cast<double>((x - (bl + offset)) / x), 0, 1E-5) << what;
                    if (form.sides) {
                        EXPECT_NEAR(static_cast<double>((x - bl) / offset), 1, 1E-5) << what;
                    }
                }
}

}  // namespace
}  // namespace qel::test
