// The Integral table from the $INTEGRALTABLE directive of a model, filled row by row by
// the integration loops, checked against integrals known in closed form, and the
// messages of directives that make no table.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "solver/integrals/Integrals.h"
#include "support/SolvedTextTest.h"
#include "tables/IntegralTableSetup.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class IntegralTableSetupTest : public test::SolvedTextTest {
protected:
    TTableForm* Window() { return TableFormOf(IntegralTableKind); }
    // The rows of the window, one vector per column.
    std::vector<std::vector<Extended>> Shown() {
        std::vector<std::vector<Extended>> columns;
        TTableForm* w = Window();
        if (!w) return columns;
        for (const TTableColumn& c : w->Columns)
            columns.emplace_back(c.Values.begin() + 1, c.Values.begin() + 1 + TableRows[IntegralTableKind]);
        return columns;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        if (TTableForm* w = Window())
            for (const TTableColumn& c : w->Columns) names.push_back(c.Name);
        return names;
    }
};

TEST_F(IntegralTableSetupTest, RowsAtTheOutputStepsFollowKnownIntegrals) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        double step;  // of the first column between rows
        int rows;
        double (*exact)(double t);  // the last column at t
        double tolerance;
    };
    const Case cases[] = {
        // A falling body: the trapezoidal rule is exact for a speed linear in time.
        {"$INTEGRALTABLE t:0.5, v, Distance\r\ng = 9.81\r\nv = g*t\r\nDistance = INTEGRAL(v, t, 0, 3, 0.1)",
         {"t", "v", "Distance"}, 0.5, 7, [](double t) { return 9.81 * t * t / 2; }, 1e-9},
        // dy/dt = -y, y(0) = 1: y = exp(-t), to the rule's error of order step^2.
        {"$IntegralTable t:0.25 y\r\ny = 1 + INTEGRAL(-y, t, 0, 1, 0.001)", {"t", "y"}, 0.25, 5,
         [](double t) { return std::exp(-t); }, 1e-6},
        // Without an output step the integral's own step places the rows.
        {"$INTEGRALTABLE t F\r\nF = INTEGRAL(2*t, t, 0, 1, 0.1)", {"t", "F"}, 0.1, 11,
         [](double t) { return t * t; }, 1e-9},
        // Integrating downwards: the rows go from the lower limit towards the upper.
        {"$INTEGRALTABLE t:0.25 F\r\nF = INTEGRAL(1, t, 1, 0, 0.05)", {"t", "F"}, -0.25, 5,
         [](double t) { return t - 1; }, 1e-9},
    };
    for (const Case& c : cases) {
        Solve(c.text);
        ASSERT_EQ(ErrorCode, 0) << c.text << ": " << ErrorBoxText(ErrorCode);
        EXPECT_TRUE(platform_.shownBoxes.empty()) << c.text;
        ASSERT_TRUE(Window()) << c.text;
        EXPECT_EQ(Names(), c.names) << c.text;
        ASSERT_EQ(TableRows[IntegralTableKind], c.rows) << c.text;
        const auto shown = Shown();
        const double start = static_cast<double>(shown.front().front());
        for (int r = 0; r < c.rows; ++r) {
            const double t = start + r * c.step;
            EXPECT_NEAR(static_cast<double>(shown.front()[static_cast<std::size_t>(r)]), t, 1e-9) << c.text << " row " << r + 1;
            EXPECT_NEAR(static_cast<double>(shown.back()[static_cast<std::size_t>(r)]), c.exact(t), c.tolerance)
                << c.text << " row " << r + 1;
        }
    }
}

TEST_F(IntegralTableSetupTest, NestedIntegralsFillTheTableOfEitherVariable) {
    // Inner(x) = x/2 along y at every point of x; Outer = x^2/4 along x.
    const std::string model = "Inner = INTEGRAL(x*y, y, 0, 1, 0.05)\r\nOuter = INTEGRAL(Inner, x, 0, 2, 0.05)";
    Solve("$INTEGRALTABLE x:0.5 Inner, Outer\r\n" + model);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(TableRows[IntegralTableKind], 5);
    auto shown = Shown();
    for (std::size_t r = 0; r < 5; ++r) {
        const double x = 0.5 * static_cast<double>(r);
        EXPECT_NEAR(static_cast<double>(shown[1][r]), x / 2, 1e-9) << r;
        EXPECT_NEAR(static_cast<double>(shown[2][r]), x * x / 4, 1e-9) << r;
    }
    EXPECT_NEAR(static_cast<double>(ValueOf("Outer")), 1, 1e-9);

    // The inner variable's table holds the last inner integration, at x = 2: y^2.
    Solve("$INTEGRALTABLE y:0.25 Inner\r\n" + model);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(TableRows[IntegralTableKind], 5);
    shown = Shown();
    for (std::size_t r = 0; r < 5; ++r) {
        const double y = 0.25 * static_cast<double>(r);
        EXPECT_NEAR(static_cast<double>(shown[0][r]), y, 1e-9) << r;
        EXPECT_NEAR(static_cast<double>(shown[1][r]), y * y, 1e-9) << r;
    }
}

TEST_F(IntegralTableSetupTest, AStepNeedingTooManyRowsIsWidenedSoTheWholeRangeFits) {
    Solve("$INTEGRALTABLE t:0.0001 F\r\nF = INTEGRAL(2, t, 0, 1, 0.0001)");
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(TableRows[IntegralTableKind], MaxIntegralTableRows);
    const auto shown = Shown();
    EXPECT_NEAR(static_cast<double>(shown[0][2500]), 0.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(shown[0].back()), 1, 1e-9);
    EXPECT_NEAR(static_cast<double>(shown[1].back()), 2, 1e-9);
}

TEST_F(IntegralTableSetupTest, ArrayRangesGiveTheirElementsAsColumns) {
    Solve("$INTEGRALTABLE t:0.5, F[1..2]\r\nF[1] = INTEGRAL(1, t, 0, 1, 0.1)\r\nF[2] = 2*F[1]");
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    EXPECT_EQ(Names(), (std::vector<std::string>{"t", "F[1]", "F[2]"}));
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(static_cast<double>(shown[2].back()), 2, 1e-9);
}

TEST_F(IntegralTableSetupTest, DirectivesThatMakeNoTableSayWhy) {
    const std::string model = "\r\nv = 2*t\r\nF = INTEGRAL(v, t, 0, 1, 0.1)";
    struct Case {
        const char* directive;
        int32_t answer;                 // to the box
        const char* box;
        bool solved;                    // the calculation went on
        std::vector<std::string> names; // of the table made, none when empty
    };
    const Case cases[] = {
        {"t:abc v", platform::mrOK,
         "abc is not a legal integration table output increment.  An Integral Table will not be created.", true, {}},
        {"v, F", platform::mrOK,
         "v must be an integration variable in the equation-based integral. An Integral Table will not be created.", true,
         {}},
        {"t, v, nosuch, F", platform::mrOK,
         "Variable nosuch was not found.  This variable will not be included in the Integral Table.", true,
         {"t", "v", "F"}},
        {"t, v, nosuch, F", platform::mrCancel, "Variable nosuch was not found.", false, {}},
        {"t, v+1", platform::mrOK, "Syntax error in the $IntegralTable directive.", false, {}},
        {"t,,v", platform::mrOK, "Syntax error in the $IntegralTable directive.", false, {}},
    };
    for (const Case& c : cases) {
        FreeTableForm(IntegralTableKind);
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        Solve(std::string("$INTEGRALTABLE ") + c.directive + model);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.directive;
        EXPECT_EQ(platform_.shownBoxes[0].text.rfind(c.box, 0), 0u) << platform_.shownBoxes[0].text;
        EXPECT_EQ(ErrorCode, c.solved ? 0 : ErrCancelled) << c.directive;
        EXPECT_EQ(SolutionAvailable, c.solved ? 1 : 0) << c.directive;
        if (c.solved) {
            EXPECT_NEAR(static_cast<double>(ValueOf("F")), 1, 1e-9) << c.directive;
        }
        EXPECT_EQ(Names(), c.names) << c.directive;
    }
}

// INTEGRALVALUE reads the rows written so far and, beyond the last, the point the
// integration stands at: as a delay along the integration, and after it. v = 2 t.
TEST_F(IntegralTableSetupTest, IntegralValueReadsTheRowsAlongAndAfterTheIntegration) {
    struct Case {
        std::string text;
        const char* name;
        double expected;
    };
    const std::string table = "$INTEGRALTABLE t:0.5 v, s\r\n";
    const Case cases[] = {
        // After the integration (s = INTEGRAL(v, t, 0, 2, 0.1) follows each text), a
        // row and a point between rows.
        {table + "v = 2*t\r\na = INTEGRALVALUE(1, v)", "a", 2},
        {table + "a = INTEGRALVALUE(1.25, v)\r\nv = 2*t", "a", 2.5},
        {table + "v = 2*t\r\na = INTEGRALVALUE(2, s)", "a", 4},
        // Before the lower limit: the first row.
        {table + "v = 2*t + 1\r\na = INTEGRALVALUE(-1, v)", "a", 1},
        // Along the integration: v now (4 in all), and v half a unit before (the
        // integral of 2 (t - 0.5) from 0.5 to 2 is 2.25), in either order of the lines.
        {table + "v = 2*t\r\nw = INTEGRALVALUE(t, v)\r\ns2 = INTEGRAL(w, t, 0, 2, 0.1)", "s2", 4},
        {table + "w = INTEGRALVALUE(t, v)\r\ns2 = INTEGRAL(w, t, 0, 2, 0.1)\r\nv = 2*t", "s2", 4},
        {table + "v = 2*t\r\nw = INTEGRALVALUE(t - 0.5, v)\r\ns2 = INTEGRAL(w, t, 0, 2, 0.1)", "s2", 2.25},
        {table + "s2 = INTEGRAL(w, t, 0, 2, 0.1)\r\nw = INTEGRALVALUE(t - 0.5, v)\r\nv = 2*t", "s2", 2.25},
    };
    for (const Case& c : cases) {
        Solve(c.text + "\r\ns = INTEGRAL(v, t, 0, 2, 0.1)");
        ASSERT_EQ(ErrorCode, 0) << c.text << ": " << MessageText;
        EXPECT_NEAR(static_cast<double>(ValueOf(c.name)), c.expected, 1e-9) << c.text;
    }
}

TEST_F(IntegralTableSetupTest, IntegralValueWithNothingToReadSaysSo) {
    struct Case {
        const char* text;
        int32_t error;
    };
    const Case cases[] = {
        // A value ahead of the integration.
        {"$INTEGRALTABLE t:0.5 v\r\nv = 2*t\r\nw = INTEGRALVALUE(t + 0.5, v)\r\ns = INTEGRAL(w, t, 0, 2, 0.1)",
         ErrIntegralValueRange},
        // A value the integration needs at its start, beyond it.
        {"$INTEGRALTABLE t:0.5 v\r\nv = 2*t\r\na = INTEGRALVALUE(1, v)\r\ns = INTEGRAL(v*a, t, 0, 2, 0.1)",
         ErrIntegralValueRange},
        {"$INTEGRALTABLE t:0.5 v\r\nv = 2*t\r\ns = INTEGRAL(v, t, 0, 2, 0.1)\r\na = INTEGRALVALUE(1, s)",
         ErrNotInIntegralTable},
        {"v = 2*t\r\ns = INTEGRAL(v, t, 0, 2, 0.1)\r\na = INTEGRALVALUE(1, v)", ErrNoIntegralTable},
    };
    for (const Case& c : cases) {
        FreeTableForm(IntegralTableKind);
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.text << ": " << MessageText;
        EXPECT_EQ(SolutionAvailable, 0) << c.text;
    }
}

// The Integral table is held with the other open tables: a new model, and the closing
// of every table (as opening a document does), take the window and its rows, so that
// nothing reads the rows of a table that is gone.
TEST_F(IntegralTableSetupTest, TheTableAndItsRowsGoWithANewModelAndWithTheOtherTables) {
    struct Case {
        const char* what;
        void (*close)();
    };
    const Case cases[] = {
        {"new model", [] { ResetModel(); }},
        {"every table closed", [] { FreeTableForms(); }},
    };
    for (const Case& c : cases) {
        Solve("$INTEGRALTABLE t:0.5 F\r\nF = INTEGRAL(1, t, 0, 2, 0.1)");
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        ASSERT_NE(Window(), nullptr) << c.what;
        EXPECT_EQ(IntegralTable.Rows, 5) << c.what;
        c.close();
        EXPECT_EQ(Window(), nullptr) << c.what;
        EXPECT_EQ(TableRows[IntegralTableKind], NoTableRows) << c.what;
        Solve("n = NTABLEROWS('Integral')");
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(ValueOf("n"), 0) << c.what;
    }
}

}  // namespace
}  // namespace qel
