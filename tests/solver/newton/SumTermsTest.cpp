// A block row that is a long sum is differenced term by term: its Jacobian entries
// must be the difference quotients of the whole row, and a block holding such a row
// must solve to its root.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "solver/newton/Jacobian.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/newton/SumTerms.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

struct TRowCase {
    std::string name;
    std::vector<std::string> lines;
    long double start;  // the k-th variable of the row starts at start + 7k/100 of it
};

class SumTermsTest : public test::SolvedTextTest {
protected:
    void TearDown() override {
        FreeIncidenceLists();
        SolvedTextTest::TearDown();
    }

    // The row of the most variables in the model: each variable's change of the residual
    // by its terms against the whole row evaluated again. Returns whether the row split.
    bool CheckTermsChangeAsTheWholeRow(const TRowCase& c) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& line : c.lines) text += line + "\r\n";
        Solve(text, TCompileIntent::CompileOnly);
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        if (ErrorCode != 0) return false;
        TEquationRecord* row = nullptr;
        std::vector<int32_t> variables;
        for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next) {
            std::vector<int32_t> found;
            ForEachVariableOperand(e->Tokens, [&](int32_t index) {
                if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
            });
            if (found.size() > variables.size()) {
                row = e;
                variables = found;
            }
        }
        EXPECT_NE(row, nullptr);
        EXPECT_GE(variables.size(), 4u);
        if (!row || variables.size() < 4) return false;
        for (std::size_t k = 0; k < variables.size(); ++k)
            MainModule->Variables[static_cast<std::size_t>(variables[k])]->Value = c.start * (1 + 0.07L * k);
        const Extended base = EvaluateResidual(row);
        TSumTerms terms;
        EXPECT_TRUE(TSumTerms::Worth(*row, static_cast<int32_t>(variables.size())));
        if (!terms.Split(row, false)) return false;
        for (const int32_t index : variables) {
            TVariableRecord& v = *MainModule->Variables[static_cast<std::size_t>(index)];
            SCOPED_TRACE(v.Name);
            EXPECT_TRUE(terms.Holds(index));
            const Extended old = v.Value;
            v.Value = old * 1.00001L;
            const Extended whole = EvaluateResidual(row) - base;
            const Extended byTerms = terms.Change(index);
            v.Value = old;
            EXPECT_EQ(ErrorCode, 0);
            EXPECT_NEAR(static_cast<double>(byTerms), static_cast<double>(whole),
                        1E-9 * std::fabs(static_cast<double>(whole)) + 1E-15);
        }
        return true;
    }
};

// The point and the row written out in the test: S = 2a - 3b + c^2 + d + e^3/(1 + e)
// + exp(a)/4 - g - 10, with a in two terms and d under two minus signs.
const std::map<std::string, long double> kPoint = {{"a", 1.3L}, {"b", 0.4L}, {"c", 1.7L},
                                                   {"d", 0.6L}, {"e", 1.1L}, {"g", 2.2L}};

long double SumRow(const std::map<std::string, long double>& x) {
    const long double e = x.at("e");
    return 2 * x.at("a") - 3 * x.at("b") + x.at("c") * x.at("c") + x.at("d") + e * e * e / (1 + e) +
           std::exp(x.at("a")) / 4 - x.at("g") - 10;
}

TEST_F(SumTermsTest, ALongSumRowGetsTheDifferenceQuotientsOfTheWholeRow) {
    Solve(Text({"FUNCTION FF(x)", "  FF := x^3/(1 + x)", "END",
                "2*a - b*3 + c^2 - (-d) + FF(e) + exp(a)/4 - g = 10", "a - b = 1", "b + c = 2", "c*d = 1",
                "d - e = 0.5", "e + g = 3"}),
          TCompileIntent::CompileOnly);
    ASSERT_EQ(ErrorCode, 0);
    for (const auto& [name, value] : kPoint) {
        ASSERT_NE(Var(name), nullptr) << name;
        Var(name)->Value = value;
    }
    AnalyzeStructure();
    ASSERT_EQ(ErrorCode, 0);
    TModuleRecord* m = MainModule;
    ASSERT_EQ(m->BlockCount, 1);
    m->BlockFirst = 1;
    m->BlockLast = m->BlockEnds[1];
    ASSERT_EQ(m->BlockLast, 6);
    TEquationRecord* sum = nullptr;
    for (int32_t r = 1; r <= 6; ++r) {
        TEquationRecord* e = RowEquation(m, r);
        e->RawResidual = EvaluateResidual(e);
        if (e->Tokens.size() > 30) sum = e;
    }
    ASSERT_NE(sum, nullptr);

    // The row splits into its eight terms, whose signed values add up to the row.
    TSumTerms terms;
    ASSERT_TRUE(TSumTerms::Worth(*sum, 6));
    ASSERT_TRUE(terms.Split(sum, false));
    EXPECT_EQ(terms.Terms().size(), 8u);
    long double total = 0;
    for (const auto& term : terms.Terms()) total += term.Sign * term.Base;
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(SumRow(kPoint)), 1E-15);

    ComputeJacobian();
    ASSERT_EQ(ErrorCode, 0);
    int32_t checked = 0;
    const auto& entries = IncidenceEntries(m);
    for (int32_t r = 1; r <= 6; ++r) {
        if (RowEquation(m, r) != sum) continue;
        for (int32_t h = m->RowHeads[r]; h; h = entries[h].NextInRow) {
            const std::string name = m->Variables[static_cast<std::size_t>(entries[h].VarIndex)]->Name;
            std::map<std::string, long double> moved = kPoint;
            const std::string key(1, static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
            const long double old = moved.at(key);
            moved[key] = old * 1.00001L;
            const long double expected = (SumRow(moved) - SumRow(kPoint)) / (moved[key] - old);
            EXPECT_NEAR(static_cast<double>(entries[h].Value), static_cast<double>(expected),
                        1E-9 * std::fabs(static_cast<double>(expected)))
                << name;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
}

// Rows whose terms call property functions, MAX, user FUNCTIONs, or hold a SUM in a
// product or a sum under a minus sign: for every variable, the change of the terms
// over a difference step must be the change of the whole row, evaluated apart.
TEST_F(SumTermsTest, TheTermsOfARowChangeAsTheWholeRowDoes) {
    const std::vector<TRowCase> cases = {
        {"property calls", {"$UNITS SI K", "Enthalpy(Air, T=T1) - 2*T2 + T3*T4 - Density(Air, T=T2, P=P1)*x = 0"}, 300},
        {"a SUM in a product, a sum under minus", {"-(a + b) + 3*SUM(c[i], i=1, 2) - d/(1 + a) = 7"}, 1.1L},
        {"MAX and a function", {"MAX(a, b) + c^2 - ln(d) + a*b = 1"}, 1.3L},
        {"a FUNCTION in two terms",
         {"FUNCTION FF(x, y)", "  FF := x*y^2", "END", "2*FF(a, b) - 3*FF(c, d) + a - e = 2"}, 0.9L},
    };
    for (const TRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CheckTermsChangeAsTheWholeRow(c));
    }
}

// Rows generated from the forms a user writes: products of groups, groups under
// minus and in functions, quotients of sums, powers, FUNCTIONs; a term may hold one
// variable or several, a variable may stand in several terms.
TEST_F(SumTermsTest, GeneratedRowsChangeByTheirTermsAsTheWholeRowDoes) {
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    const char* forms[] = {"2.5*%s",        "%s^2",          "sin(%s)",         "%s*%s",
                           "-(%s - %s)",    "exp(%s/5)",     "(%s + %s)*3",     "%s/(1 + %s)",
                           "FF(%s, %s)",    "ln(1 + %s^2)",  "-%s",             "(%s - 2*%s)^2",
                           "sqrt(1 + %s)",  "(%s + 1)/(%s + 2)"};
    std::mt19937 draw(20261218);
    int split = 0;
    for (int row = 0; row < 60; ++row) {
        std::uniform_int_distribution<int> count(4, 9), form(0, 13), name(0, 5), sign(0, 2);
        std::string text;
        const int terms = count(draw);
        for (int t = 0; t < terms; ++t) {
            char term[64];
            const std::string f = forms[form(draw)];
            std::snprintf(term, sizeof term, f.c_str(), names[name(draw)], names[name(draw)]);
            text += (t == 0 ? "" : sign(draw) == 0 ? " - " : " + ") + std::string(term);
            if (t == terms / 2 && sign(draw) == 0) text += " = 1";  // terms on both sides
        }
        if (text.find('=') == std::string::npos) text += " = 4";
        // Every variable in the row, so that it holds all six.
        text += " + 0*(a + b + c + d + e + f)";
        const TRowCase c{text, {"FUNCTION FF(x, y)", "  FF := x*y^2 - y", "END", text}, 0.8L + 0.01L * row};
        SCOPED_TRACE(text);
        split += CheckTermsChangeAsTheWholeRow(c) ? 1 : 0;
        FreeIncidenceLists();
    }
    // Plain arithmetic, functions and FUNCTIONs: every row splits.
    EXPECT_EQ(split, 60);
}

TEST_F(SumTermsTest, ABlockOfParallelPipesSolvesToTheRootComputedApart) {
    Solve(Text({"FUNCTION FrictionFactor(Re, RelRough)",
                "  FrictionFactor := (-1.8*log10((RelRough/3.7)^1.11 + 6.9/Re))^(-2)", "END", "rho = 998",
                "mu = 0.001", "Q = 0.060977440741551889594", "DUPLICATE i = 1, 6", "  D[i] = 0.05 + 0.05*i/6",
                "  L[i] = 100 + 0.1*i", "  f[i] = FrictionFactor(rho*v[i]*D[i]/mu, 0.0001/D[i])",
                "  DP = f[i]*L[i]/D[i]*rho*v[i]^2/2", "END", "SUM(v[i]*pi*D[i]^2/4, i=1, 6) = Q"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    const double root[] = {1.5858116213457796498, 1.7290167979939229364, 1.8650940451173264231,
                           1.9950990317600260828, 2.1198423461637127037, 2.2399632692092391912};
    EXPECT_NEAR(static_cast<double>(ValueOf("DP")), 52369.140742550335761, 52369.14 * 1E-7);
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "v[" + std::to_string(i) + "]";
        EXPECT_NEAR(static_cast<double>(ValueOf(name)), root[i - 1], root[i - 1] * 1E-7) << name;
    }
}

}  // namespace
}  // namespace qel
