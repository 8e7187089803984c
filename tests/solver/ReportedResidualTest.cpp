// The largest residual a solve's report prints is the one a user recomputes from the
// values it prints: each equation's sides from the values as printed (17 digits),
// their difference over the right side (the scale of an equation whose sides are not
// near 0). A floor or a scale taken from terms the iteration blew up must not make it
// smaller than that.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "solver/SolveReport.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

using Values = std::map<std::string, long double>;
// One equation as the test computes it: its left and right sides.
struct TSides {
    std::function<long double(const Values&)> left, right;
};

class ReportedResidualTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;
    }
    // The value as printed with 17 significant digits, read back.
    long double Printed(const std::string& name) {
        char text[48];
        std::snprintf(text, sizeof text, "%.17Lg", static_cast<long double>(ValueOf(name)));
        return std::strtold(text, nullptr);
    }
    // The residual of the report's figures line.
    static long double Reported(const TDispatchSummary& summary) {
        for (const std::string& line : SolveReportLines(summary)) {
            const std::size_t at = line.find("largest residual ");
            if (at != std::string::npos) return std::strtold(line.c_str() + at + 17, nullptr);
        }
        return NAN;
    }
};

TEST_F(ReportedResidualTest, TheReportedResidualIsTheOneRecomputedFromThePrintedValues) {
    const auto v = [](const char* name) { return [name](const Values& x) { return x.at(name); }; };
    const std::vector<TSides> acid = {
        {v("Ka"), [](const Values& x) { return x.at("H") * x.at("A") / x.at("HA"); }},
        {[](const Values& x) { return x.at("HA") + x.at("A"); }, v("C")},
        {v("H"), v("A")}};
    const std::vector<TSides> exchanger = {
        {v("epsi"),
         [](const Values& x) {
             const long double e = std::exp(-x.at("NTU") * (1 - x.at("Cr")));
             return (1 - e) / (1 - x.at("Cr") * e);
         }},
        {v("q"), [](const Values& x) { return x.at("epsi") * x.at("Cmin") * (x.at("Thi") - x.at("Tci")); }}};
    const std::vector<TSides> circle = {
        {[](const Values& x) { return x.at("x") * x.at("x") + x.at("y") * x.at("y"); }, [](const Values&) { return 5.0L; }},
        {[](const Values& x) { return x.at("x") * x.at("y"); }, [](const Values&) { return 2.0L; }}};
    const std::string exchangerText =
        "mh = 2\r\ncph = 4180\r\nmc = 2.000000002\r\ncpc = 4180\r\nThi = 90\r\nTci = 20\r\nTho = 40\r\nU = 1200\r\n"
        "Ch = mh*cph\r\nCc = mc*cpc\r\nCmin = min(Ch, Cc)\r\nCr = min(Ch, Cc)/max(Ch, Cc)\r\nq = Ch*(Thi - Tho)\r\n"
        "q = Cc*(Tco - Tci)\r\nq = epsi*Cmin*(Thi - Tci)\r\n"
        "epsi = (1 - exp(-NTU*(1 - Cr)))/(1 - Cr*exp(-NTU*(1 - Cr)))\r\nNTU = U*A/Cmin\r\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        const std::vector<TSides>* equations;
    } cases[] = {
        {"weak acid in mol/L", "Ka = 1.8E-5\r\nC = 1E-4\r\nKa = H*A/HA\r\nHA + A = C\r\nH = A\r\n",
         {"Ka", "C", "H", "A", "HA"}, &acid},
        {"weak acid in pmol/L", "Ka = 1.8E-11\r\nC = 1E-10\r\nKa = H*A/HA\r\nHA + A = C\r\nH = A\r\n",
         {"Ka", "C", "H", "A", "HA"}, &acid},
        {"exchanger with Cr = 1 - 1E-9", exchangerText, {"epsi", "NTU", "Cr", "q", "Cmin", "Thi", "Tci"}, &exchanger},
        {"circle and hyperbola", "x^2 + y^2 = 5\r\nx*y = 2\r\n", {"x", "y"}, &circle},
    };
    for (const auto& c : cases) {
        const TDispatchSummary summary = Solve(c.text);
        ASSERT_TRUE(summary.Solved) << c.what << ": " << summary.MessageText;
        Values x;
        for (const std::string& name : c.names) x[name] = Printed(name);
        long double largest = 0;
        for (const TSides& e : *c.equations) {
            const long double r = e.right(x);
            largest = std::max(largest, std::fabs((e.left(x) - r) / r));
        }
        const long double reported = std::fabs(Reported(summary));
        // The report prints three digits; below 1E-13 the printed digits themselves
        // leave no more to recompute.
        EXPECT_LE(largest, reported * 1.01L + 1E-13L) << c.what;
        EXPECT_LE(reported, largest * 1.01L + 1E-13L) << c.what;
    }
}

}  // namespace
}  // namespace qel::test
