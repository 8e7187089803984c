// An equation holding a quotient of two nearly equal differences, as a counterflow
// exchanger's effectiveness does when its capacity rates are nearly equal: the terms
// of each difference are some 1/(1 - Cr) times the quotient, and a residual judged
// against them passed NTU 2.2 for 2.5. Judged against the terms a user reads (the
// quotient's value), the solve reaches the root or says it did not.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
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

}  // namespace
}  // namespace qel::test
