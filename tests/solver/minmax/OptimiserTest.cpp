#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/SolveModel.h"
#include "solver/minmax/Optimiser.h"
#include "support/RecordingSolveObserver.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

struct TVary {
    std::string name;
    Extended lower, upper, guess;
};

// What the Find Minimum or Maximum dialog would be told; the dialog hook is a plain
// function, so it reads its choice from here.
struct TChoice {
    std::string objective;
    std::vector<TVary> vary;
    int16_t method = 2;
    uint8_t maximize = 0;
    int32_t maxCalls = 400;
    Extended tolerance = 1E-4L;
};
TChoice choice;
int dialogCalls = 0;

int32_t ChoiceDialog() {
    ++dialogCalls;
    MinMaxSettings.ObjectiveVar = static_cast<int16_t>(FindVariable(choice.objective));
    MinMaxSettings.NumIndependent = static_cast<int16_t>(choice.vary.size());
    for (std::size_t j = 0; j < choice.vary.size(); ++j) {
        const int32_t index = FindVariable(choice.vary[j].name);
        MinMaxSettings.Independent[j] = static_cast<int16_t>(index);
        TVariableRecord* v = VariableAt(MainModule, index);
        v->Lower = choice.vary[j].lower;
        v->Upper = choice.vary[j].upper;
        v->Guess = choice.vary[j].guess;
    }
    MinMaxSettings.Method = choice.method;
    MinMaxSettings.Maximize = choice.maximize;
    MinMaxSettings.MaxIterations = choice.maxCalls;
    MinMaxSettings.Tolerance = choice.tolerance;
    if (!IndependentBoundsSet()) return platform::mrCancel;
    SetMinMaxMode(true);
    return platform::mrOK;
}

class OptimiserTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        ResetMinMaxSettings();
        ResetCalculationGlobals();
        choice = TChoice{};
        dialogCalls = 0;
        SolveDispatchHooks.Observer = &observer_;
    }
    void TearDown() override {
        SetCalculationMode(TCalculationMode::Plain);
        ResetMinMaxSettings();
        SolvedTextTest::TearDown();
    }
    // Calculate > Min/Max on the text with the choice made in the dialog.
    void Optimise(const std::string& text) {
        observer_.finished.clear();
        SetCalculationMode(TCalculationMode::MinMax);
        SolveDispatchHooks.MinMaxDlg = ChoiceDialog;
        Solve(text, TCompileIntent::MinMax);
    }
    // The summary of the search (the last solve the dispatcher reported).
    const TSolveSummary& Search() const { return observer_.finished.back(); }
    // Min/Max that must end by its own test: without an error and without the
    // question of the call limit (answered No, should it come).
    bool OptimisedToConvergence(const std::string& text) {
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrNo};
        Optimise(text);
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        if (ErrorCode != 0 || observer_.finished.empty()) return false;
        EXPECT_EQ(Search().Termination, TSolveTermination::Converged) << Search().FunctionCalls << " calls";
        EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes.front().text;
        return true;
    }

    test::RecordingSolveObserver observer_;
};

struct TOneVariableCase {
    const char* what;
    const char* text;
    uint8_t maximize;
    int16_t method;
    Extended lower, upper, guess;
    Extended x, f;      // the optimum
    Extended accuracy;  // of x
};

// (x - 2)^2 + 1 and its mirror image, and the can of unit volume with the least
// surface: r = (1 / (2 pi))^(1/3) = 0.541926, h = 2 r, A = 3 (2 pi)^(1/3) = 5.535810.
const TOneVariableCase kOneVariable[] = {
    {"golden section, parabola", "f = (x - 2)^2 + 1", 0, 1, -3, 5, 0, 2, 1, 2E-4L},
    {"parabolic search, parabola", "f = (x - 2)^2 + 1", 0, 2, -3, 5, 0.5L, 2, 1, 1E-4L},
    {"golden section, maximum", "f = 3 - (x - 1)^2", 1, 1, -3, 5, 0, 1, 3, 2E-4L},
    {"parabolic search, maximum", "f = 3 - (x - 1)^2", 1, 2, -3, 5, 4, 1, 3, 1E-4L},
    {"golden section, can", "V = 1\r\nV = pi * r^2 * h\r\nA = 2 * pi * r^2 + 2 * pi * r * h", 0, 1, 0.1L, 2, 1,
     0.5419261L, 5.5358104L, 5E-4L},
    {"parabolic search, can", "V = 1\r\nV = pi * r^2 * h\r\nA = 2 * pi * r^2 + 2 * pi * r * h", 0, 2, 0.1L, 2, 1,
     0.5419261L, 5.5358104L, 5E-4L},
    // The optimum on a bound: on it, not short of it where the search stops.
    {"golden section, on the upper bound", "f = (x - 2)^2 + 1", 0, 1, 0, 1, 0, 1, 2, 1E-6L},
    {"parabolic search, on the upper bound", "f = (x - 2)^2 + 1", 0, 2, 0, 1, 0, 1, 2, 1E-6L},
    {"parabolic search, on the lower bound", "f = (x + 2)^2 + 1", 0, 2, 0, 1, 0.5L, 0, 5, 1E-6L},
};

TEST_F(OptimiserTest, OneIndependentVariableFindsTheOptimum) {
    for (const TOneVariableCase& c : kOneVariable) {
        SCOPED_TRACE(c.what);
        const bool can = std::string(c.text).find("pi") != std::string::npos;
        choice.objective = can ? "A" : "f";
        choice.vary = {{can ? "r" : "x", c.lower, c.upper, c.guess}};
        choice.maximize = c.maximize;
        choice.method = c.method;
        Optimise(c.text);
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(dialogCalls, 1);
        ASSERT_FALSE(observer_.finished.empty());
        EXPECT_TRUE(Search().Converged());
        const Extended x = ValueOf(can ? "r" : "x");
        EXPECT_NEAR(static_cast<double>(x), static_cast<double>(c.x), static_cast<double>(c.accuracy));
        EXPECT_NEAR(static_cast<double>(ValueOf(choice.objective)), static_cast<double>(c.f), 1E-6);
        // The model is left solved at the best point met.
        EXPECT_EQ(x, MinMaxRun.BestPoint[0]);
        EXPECT_NEAR(static_cast<double>(ValueOf(choice.objective)), static_cast<double>(Search().Objective), 1E-9);
        if (can) {
            EXPECT_NEAR(static_cast<double>(ValueOf("h")), 1 / (M_PI * static_cast<double>(x * x)), 1E-9);
        }
        EXPECT_GT(Search().FunctionCalls, 3);
        EXPECT_LE(Search().FunctionCalls, 400);
        dialogCalls = 0;
    }
}

// The units a property function gives the variable it sets are those a Solve of the
// same model at a fixed point gives them, after a search too.
TEST_F(OptimiserTest, VariablesSetByPropertyFunctionsKeepTheirUnits) {
    const std::string model = "h = enthalpy(Air, T=T)\r\nc = SpecHeat(Air, T=T)\r\nv = volume(Air, T=T, P=100)\r\n";
    // The search first, on a model no solve has given units yet.
    choice.objective = "f";
    choice.vary = {{"T", 250, 400, 280}};
    Optimise(model + "f = (T - 300)^2");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("T")), 300, 1E-2);
    std::vector<std::string> searched;
    for (const char* name : {"h", "c", "v"}) searched.push_back(Var(name)->Units);
    // The objective, set by no property function, has none.
    EXPECT_EQ(Var("f")->Units, "");
    Solve("T = 280\r\n" + model);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    std::vector<std::string> solved;
    for (const char* name : {"h", "c", "v"}) solved.push_back(Var(name)->Units);
    EXPECT_EQ(solved, (std::vector<std::string>{"kJ/kg", "kJ/kg-K", "m^3/kg"}));
    EXPECT_EQ(searched, solved);
}

struct TSeveralCase {
    const char* what;
    const char* text;
    int16_t method;
    std::vector<TVary> vary;
    std::vector<Extended> optimum;
    Extended f;
    Extended accuracy;
};

// A quadratic bowl, Rosenbrock's valley inside its bounds, three variables, and
// the open box of unit volume with the least material: x = y = 2^(1/3), h = x / 2,
// A = 3 * 2^(2/3) = 4.762203.
const TSeveralCase kSeveral[] = {
    {"direct search, bowl", "f = (x - 1)^2 + 2 * (y + 0.5)^2 + 3", 1, {{"x", -5, 5, 3}, {"y", -5, 5, 2}}, {1, -0.5L}, 3,
     1E-3L},
    {"variable metric, bowl", "f = (x - 1)^2 + 2 * (y + 0.5)^2 + 3", 2, {{"x", -5, 5, 3}, {"y", -5, 5, 2}}, {1, -0.5L},
     3, 1E-3L},
    {"direct search, Rosenbrock", "f = (1 - x)^2 + 100 * (y - x^2)^2", 1, {{"x", -2, 2, -1.2L}, {"y", -1, 3, 1}},
     {1, 1}, 0, 2E-2L},
    {"variable metric, Rosenbrock", "f = (1 - x)^2 + 100 * (y - x^2)^2", 2, {{"x", -2, 2, -1.2L}, {"y", -1, 3, 1}},
     {1, 1}, 0, 2E-2L},
    {"variable metric, three variables", "f = (a - 1)^2 + (b - 2)^2 + (c + 3)^2 + a * b / 10", 2,
     {{"a", -10, 10, 0}, {"b", -10, 10, 0}, {"c", -10, 10, 0}}, {0.9022556L, 1.9548872L, -3}, 0.1879699L, 2E-3L},
    {"direct search, open box", "V = 1\r\nV = x * y * h\r\nA = x * y + 2 * x * h + 2 * y * h", 1,
     {{"x", 0.2L, 5, 1}, {"y", 0.2L, 5, 1.5L}}, {1.2599210L, 1.2599210L}, 4.7622032L, 3E-3L},
    {"variable metric, open box", "V = 1\r\nV = x * y * h\r\nA = x * y + 2 * x * h + 2 * y * h", 2,
     {{"x", 0.2L, 5, 1}, {"y", 0.2L, 5, 1.5L}}, {1.2599210L, 1.2599210L}, 4.7622032L, 3E-3L},
};

TEST_F(OptimiserTest, SeveralIndependentVariablesFindTheOptimum) {
    for (const TSeveralCase& c : kSeveral) {
        SCOPED_TRACE(c.what);
        const bool box = std::string(c.text).find("V = 1") != std::string::npos;
        choice.objective = box ? "A" : "f";
        choice.vary = c.vary;
        choice.method = c.method;
        choice.tolerance = 1E-6L;
        choice.maxCalls = 4000;
        Optimise(c.text);
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        for (std::size_t j = 0; j < c.vary.size(); ++j) {
            EXPECT_NEAR(static_cast<double>(ValueOf(c.vary[j].name)), static_cast<double>(c.optimum[j]),
                        static_cast<double>(c.accuracy))
                << c.vary[j].name;
            EXPECT_EQ(ValueOf(c.vary[j].name), MinMaxRun.BestPoint[j]);
        }
        EXPECT_NEAR(static_cast<double>(ValueOf(choice.objective)), static_cast<double>(c.f), 1E-4);
        EXPECT_NEAR(static_cast<double>(ValueOf(choice.objective)), static_cast<double>(MinMaxRun.BestValue), 1E-9);
        // The independent variables are unknowns again for the next solve.
        for (const TVary& v : c.vary) EXPECT_GT(Var(v.name)->SolvePos, 0) << v.name;
    }
}

// The direct search ends by its step test on a smooth bowl, in few calls at the
// default tolerance; in Rosenbrock's curved valley, where the steps shrink long
// before the optimum, a point is taken for the optimum only where the objective
// rises along every variable: the search goes on to (1, 1), or says that it stopped
// at its call limit, never that a point of the valley's slope is the optimum.
TEST_F(OptimiserTest, TheDirectSearchStopsByItsTestOnlyAtAnOptimum) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<TVary> vary;
        int32_t maxCalls;
        Extended optimum[2];
        Extended accuracy;  // of x and y; the valley is flat along its floor
        int32_t mostCalls;
    } cases[] = {
        {"bowl", "f = (x - 1)^2 + 2 * (y + 0.5)^2 + 3", {{"x", -5, 5, 0.3L}, {"y", -5, 5, 0.7L}}, 400, {1, -0.5L},
         2E-4L, 60},
        {"Rosenbrock", "f = (1 - x)^2 + 100 * (y - x^2)^2", {{"x", -2, 2, -1}, {"y", -1, 3, 1}}, 20000, {1, 1}, 2E-2L,
         20000},
        // From here the search once stopped at (0.9918, 0.9837), where each variable
        // alone is at its lowest while the valley still descends: the quadratic in
        // both variables together says it is no optimum, and the search goes on.
        {"Rosenbrock from (-1.2, 1)", "f = (1 - x)^2 + 100 * (y - x^2)^2", {{"x", -2, 2, -1.2L}, {"y", -1, 3, 1}},
         20000, {1, 1}, 1E-3L, 20000},
        // A start at 0, where the relative step test gives no step: a sweep that
        // moved nothing once ended as "diverged"; the search crawls, but gets there.
        {"Rosenbrock from (0, 0)", "f = (1 - x)^2 + 100 * (y - x^2)^2", {{"x", -2, 2, 0}, {"y", -1, 3, 0}}, 20000,
         {1, 1}, 1E-3L, 81920},
        {"Rosenbrock from (1.5, 2.5)", "f = (1 - x)^2 + 100 * (y - x^2)^2", {{"x", -2, 2, 1.5L}, {"y", -1, 3, 2.5L}},
         20000, {1, 1}, 1E-3L, 20000},
        // A narrow valley along x = 2*y.
        {"tilted valley", "f = (x - 2*y)^2*1000 + (y - 0.5)^2", {{"x", -3, 3, 2}, {"y", -3, 3, -1}}, 20000, {1, 0.5L},
         1E-3L, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choice = TChoice{};
        choice.objective = "f";
        choice.vary = c.vary;
        choice.method = 1;
        choice.maxCalls = c.maxCalls;
        Optimise(c.text);
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(Search().Termination, TSolveTermination::Converged);
        EXPECT_LE(Search().FunctionCalls, c.mostCalls);
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_NEAR(static_cast<double>(ValueOf(c.vary[j].name)), static_cast<double>(c.optimum[j]),
                        static_cast<double>(c.accuracy))
                << c.vary[j].name << " after " << Search().FunctionCalls << " calls";
    }
}

// Stopped by its call limit before its test is met (No to doubling the limit), the
// direct search in Rosenbrock's valley says that it did not converge, and shows its
// best point, never a point of the valley as the optimum.
TEST_F(OptimiserTest, ADirectSearchStoppedByItsCallLimitSaysSo) {
    choice.objective = "f";
    choice.vary = {{"x", -2, 2, -1}, {"y", -1, 3, 1}};
    choice.method = 1;
    choice.maxCalls = 150;
    platform_.answers = {platform::mrNo};
    Optimise("f = (1 - x)^2 + 100 * (y - x^2)^2");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Search().Termination, TSolveTermination::IterationLimit);
    EXPECT_EQ(ValueOf("x"), MinMaxRun.BestPoint[0]);
    EXPECT_EQ(ValueOf("y"), MinMaxRun.BestPoint[1]);
    int questions = 0;
    for (const auto& box : platform_.shownBoxes)
        if (box.text == LoadMessageText(MsgDoubleCallLimit)) ++questions;
    EXPECT_EQ(questions, 1);
}

// Optima inside the bounds, on one bound and in a corner, minimised and maximised,
// by both methods of several variables: each ends converged (no question of the
// call limit) at the optimum worked out by hand, never beyond a bound.
TEST_F(OptimiserTest, OptimaInsideAndOnBoundsEndConvergedByBothMethods) {
    struct Case {
        const char* what;
        const char* text;
        uint8_t maximize;
        std::vector<TVary> vary;
        Extended optimum[2];
        Extended f;
    } cases[] = {
        // Inside: the bowl's centre.
        {"bowl", "f = (x - 1)^2 + 2 * (y + 0.5)^2 + 3", 0, {{"x", -5, 5, 1}, {"y", -5, 5, 1}}, {1, -0.5L}, 3},
        // From the upper corner, and from 0 in the middle of the bounds.
        {"bowl from its upper corner", "f = (x - 0.5)^2 + (y - 0.3)^2", 0, {{"x", 0, 1, 1}, {"y", 0, 1, 1}}, {0.5L, 0.3L},
         0},
        {"bowl from 0", "f = (x - 0.5)^2 + (y - 0.3)^2", 0, {{"x", -1, 1, 0}, {"y", -1, 1, 0}}, {0.5L, 0.3L}, 0},
        // The convex bowl maximised: of its four corners (81, 101, 41, 21) the one
        // its slope leads to from (1, 1) is the highest, (-5, 5): 64 + 36 + 1.
        {"bowl maximised", "f = (x - 3)^2 + (y + 1)^2 + 1", 1, {{"x", -5, 5, 1}, {"y", -5, 5, 1}}, {-5, 5}, 101},
        {"bowl maximised from (0, 0)", "f = (x - 3)^2 + (y + 1)^2 + 1", 1, {{"x", -5, 5, 0}, {"y", -5, 5, 0}}, {-5, 5},
         101},
        // A plane: the lowest corner, and the highest.
        {"plane minimised", "f = x + y", 0, {{"x", -5, 5, 1}, {"y", -5, 5, 1}}, {-5, -5}, -10},
        {"plane maximised", "f = x + y", 1, {{"x", 1, 3, 2}, {"y", -1, 1, 0.5L}}, {3, 1}, 4},
        // On one bound: y would go to 7 and stops at 5, x inside at 1: 0 + 2^2.
        {"bowl cut by a bound", "f = (x - 1)^2 + (y - 7)^2", 0, {{"x", -5, 5, 0}, {"y", -5, 5, 0}}, {1, 5}, 4},
        // Concave in x, rising in y: x inside at 1, y on its upper bound 2.
        {"ridge maximised", "f = 2 - (x - 1)^2 + y", 1, {{"x", -3, 3, 0}, {"y", 0, 2, 1}}, {1, 2}, 4},
        // A saddle on the start's corner: level along x and along y alone, rising
        // along both together, to the opposite corner.
        {"saddle maximised from its corner", "f = x * y", 1, {{"x", 0, 1, 0}, {"y", 0, 1, 0}}, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        for (int16_t method : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + (method == 1 ? ", direct search" : ", variable metric"));
            choice = TChoice{};
            choice.objective = "f";
            choice.vary = c.vary;
            choice.method = method;
            choice.maximize = c.maximize;
            if (!OptimisedToConvergence(c.text)) continue;
            for (std::size_t j = 0; j < 2; ++j) {
                const Extended v = ValueOf(c.vary[j].name);
                EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.optimum[j]), 1E-3) << c.vary[j].name;
                EXPECT_GE(v, c.vary[j].lower) << c.vary[j].name;
                EXPECT_LE(v, c.vary[j].upper) << c.vary[j].name;
            }
            EXPECT_NEAR(static_cast<double>(ValueOf("f")), static_cast<double>(c.f), 1E-5);
        }
    }
}

// Generated optima of 1 to 4 variables, each inside its bounds, on its lower or upper
// bound (one bound, or all of them: a corner) or at 0, searched from starts on the
// lower bounds, on the upper bounds, at 0, inside and mixed, by both methods. The
// objective is a sum of weighted squares (the variables inside coupled in pairs, which
// keeps its centre), written on one line or through a line per variable, minimised or
// maximised as its mirror image: its optimum is the centre, clamped into the bounds.
struct TGeneratedOptimum {
    std::string what, text;
    uint8_t maximize = 0;
    int16_t method = 1;
    std::vector<TVary> vary;
    std::vector<Extended> optimum;
    std::vector<int> side;  // -1 on the lower bound, +1 on the upper, 0 inside
    Extended f = 0;         // the objective there
};

// Values drawn to three decimals, written exactly so.
double Rounded(double x) { return std::round(x * 1000) / 1000; }
std::string Number(double x) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << x;
    return s.str();
}
// (x - c) written as a user would.
std::string Difference(const std::string& x, double c) {
    return "(" + x + (c < 0 ? " + " + Number(-c) : " - " + Number(c)) + ")";
}

std::vector<TGeneratedOptimum> GenerateOptima() {
    std::mt19937 random(20270314);
    auto uniform = [&](double a, double b) {
        return Rounded(a + (b - a) * static_cast<double>(random() % 1000001) / 1E6);
    };
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    // Bounds that hold 0 inside or on an end (one set that does not).
    const double bounds[][2] = {{0, 1}, {-1, 1}, {-3, 2}, {-2, 0}, {-10, 10}, {0.5, 4}};
    // Where each variable's optimum lies: inside (also at 0), on a bound, in a corner.
    enum Kind { Inside, Mixed, Corner, Zero };
    std::vector<TGeneratedOptimum> out;
    for (int n = 1; n <= 4; ++n)
        for (Kind kind : {Inside, Mixed, Corner, Zero, Mixed})
            for (const char* start : {"lower", "upper", "zero", "inside", "mixed"})
                for (int16_t method : {1, 2}) {
                    TGeneratedOptimum g;
                    g.maximize = static_cast<uint8_t>(below(2));
                    const double offset = below(3) == 0 ? 0 : uniform(-5, 5);
                    const bool lines = below(2) == 1;
                    std::string sum = Number(offset), equations;
                    std::vector<double> centre, weight;
                    int insideSoFar = -1;
                    for (int j = 0; j < n; ++j) {
                        const std::string x = "x" + std::to_string(j + 1);
                        const auto& b = bounds[below(kind == Zero ? 5 : 6)];
                        const double lo = b[0], hi = b[1], range = hi - lo;
                        int side = 0;
                        if (kind == Corner || (kind == Mixed && below(2) == 0)) side = below(2) == 0 ? -1 : 1;
                        double c = lo + uniform(0.15, 0.85) * range;
                        if (kind == Zero && lo < 0 && 0 < hi) c = 0;
                        if (side < 0) c = lo - uniform(0.05, 1) * range;
                        if (side > 0) c = hi + uniform(0.05, 1) * range;
                        c = Rounded(c);
                        const double w = uniform(0.5, 3);
                        centre.push_back(c);
                        weight.push_back(w);
                        // The start: on a bound, at 0 (or the middle where 0 lies
                        // outside), inside, or any of them.
                        std::string how = start;
                        if (how == "mixed") how = std::array<const char*, 4>{"lower", "upper", "zero", "inside"}[below(4)];
                        double guess = lo + uniform(0.1, 0.9) * range;
                        if (how == "lower") guess = lo;
                        if (how == "upper") guess = hi;
                        if (how == "zero") guess = lo <= 0 && 0 <= hi ? 0 : (lo + hi) / 2;
                        g.vary.push_back({x, lo, hi, guess});
                        g.side.push_back(side);
                        g.optimum.push_back(side < 0 ? lo : side > 0 ? hi : c);
                        const std::string term = Difference(x, c);
                        if (lines) {
                            equations += "d" + std::to_string(j + 1) + " = " + term + "^2\r\n";
                            sum += " + " + Number(w) + " * d" + std::to_string(j + 1);
                        } else {
                            sum += " + " + Number(w) + " * " + term + "^2";
                        }
                        // Two variables inside coupled: the weighted squares stay
                        // positive definite, the centre their lowest point.
                        if (side == 0 && insideSoFar >= 0) {
                            const double k = Rounded(0.5 * std::sqrt(w * weight[static_cast<std::size_t>(insideSoFar)]));
                            sum += " + " + Number(k) + " * " + term + " * " +
                                   Difference("x" + std::to_string(insideSoFar + 1), centre[static_cast<std::size_t>(insideSoFar)]);
                            insideSoFar = -1;
                        } else if (side == 0) {
                            insideSoFar = j;
                        }
                    }
                    g.f = offset;
                    for (int j = 0; j < n; ++j) {
                        const double d = static_cast<double>(g.optimum[static_cast<std::size_t>(j)]) - centre[static_cast<std::size_t>(j)];
                        g.f += weight[static_cast<std::size_t>(j)] * d * d;
                    }
                    g.text = equations + "f = " + (g.maximize ? "-(" + sum + ")" : sum);
                    if (g.maximize) g.f = -g.f;
                    g.what = std::to_string(n) + " variables, " +
                             std::array<const char*, 4>{"inside", "mixed", "corner", "at 0"}[kind] + ", start " + start +
                             (method == 1 ? ", method 1" : ", method 2");
                    g.method = method;
                    out.push_back(std::move(g));
                }
    return out;
}

// Every generated optimum is found, converged, without the question of the call
// limit: a variable on a bound to 1E-6 of it; the objective to 1E-6 of its value (the
// variable-metric method stops on a change of 1E-7 of it); a variable inside to the
// tolerance relative to its optimum (near 0, Tolerance x sqrt(Tolerance) x its range)
// by the direction-set method, and by the variable-metric method as near as that
// objective allows: (x - x*) H (x - x*) / 2 at most the objective's gap, the Hessian's
// least eigenvalue at least 0.75 for these weights and couplings.
TEST_F(OptimiserTest, GeneratedOptimaAreFoundFromEveryStartByBothMethods) {
    const Extended tolerance = 1E-4L;
    const double T = static_cast<double>(tolerance);
    for (const TGeneratedOptimum& g : GenerateOptima()) {
        std::string vary;
        for (const TVary& v : g.vary)
            vary += " " + v.name + ":" + Number(static_cast<double>(v.lower)) + ":" + Number(static_cast<double>(v.upper)) +
                    ":" + Number(static_cast<double>(v.guess));
        SCOPED_TRACE(g.what + "," + vary + "\n" + g.text);
        choice = TChoice{};
        choice.objective = "f";
        choice.vary = g.vary;
        choice.method = g.method;
        choice.maximize = g.maximize;
        choice.tolerance = tolerance;
        choice.maxCalls = 20000;
        if (!OptimisedToConvergence(g.text)) continue;
        const double f = static_cast<double>(g.f);
        const double fAccuracy = 1E-6 * (1 + std::fabs(f));
        EXPECT_NEAR(static_cast<double>(ValueOf("f")), f, fAccuracy);
        for (std::size_t j = 0; j < g.vary.size(); ++j) {
            const double x = static_cast<double>(ValueOf(g.vary[j].name));
            const double optimum = static_cast<double>(g.optimum[j]);
            const double range = static_cast<double>(g.vary[j].upper - g.vary[j].lower);
            double accuracy = 1E-6;
            if (g.side[j] == 0)
                accuracy = g.method == 1 ? 10 * std::max(T * std::fabs(optimum), T * std::sqrt(T) * range)
                                         : std::sqrt(2 * fAccuracy / 0.75);
            EXPECT_NEAR(x, optimum, accuracy) << g.vary[j].name << (g.side[j] == 0 ? " inside" : " on its bound");
        }
    }
}

// Badly scaled quadratics: each variable x = s u with s from 1E-12 to 1E12, the
// objective F (offset + q(u)) with F from 1E-12 to 1E10 and q a positive definite
// quadratic in u (weighted squares, coupled in pairs or not), written as a user would
// (in x/s, or multiplied out in x). The optimum within the bounds is computed apart:
// of every choice of each variable free, on its lower or on its upper bound, the one
// whose free variables solve the gradient's equations inside their bounds and whose
// bounded ones the objective falls toward (the conditions that fix a convex
// quadratic's lowest point in a box).
struct TScaledQuadratic {
    int n = 0;
    std::vector<double> s, c, w, lower, upper;  // lower and upper in u
    std::vector<std::vector<double>> k;         // couplings, k[i][j] for i < j
    double F = 1, offset = 0;
};

// The gradient of q at u, component j.
double GradientOf(const TScaledQuadratic& q, const std::vector<double>& u, int j) {
    double g = 2 * q.w[j] * (u[j] - q.c[j]);
    for (int l = 0; l < q.n; ++l)
        if (l != j) g += q.k[std::min(j, l)][std::max(j, l)] * (u[l] - q.c[l]);
    return g;
}

std::vector<double> BoxOptimum(const TScaledQuadratic& q) {
    const int n = q.n;
    int choices = 1;
    for (int j = 0; j < n; ++j) choices *= 3;
    for (int code = 0; code < choices; ++code) {
        std::vector<int> side(static_cast<std::size_t>(n));
        for (int j = 0, r = code; j < n; ++j, r /= 3) side[j] = r % 3 - 1;  // -1 lower, 0 free, +1 upper
        std::vector<double> u(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) u[j] = side[j] < 0 ? q.lower[j] : side[j] > 0 ? q.upper[j] : q.c[j];
        // The free variables: H_ff (u_f - c_f) = -H_fb (u_b - c_b), by elimination.
        std::vector<int> free;
        for (int j = 0; j < n; ++j)
            if (side[j] == 0) free.push_back(j);
        const std::size_t m = free.size();
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0));
        for (std::size_t r = 0; r < m; ++r) {
            const int i = free[r];
            for (std::size_t t = 0; t < m; ++t) {
                const int j = free[t];
                a[r][t] = i == j ? 2 * q.w[i] : q.k[std::min(i, j)][std::max(i, j)];
            }
            for (int j = 0; j < n; ++j)
                if (side[j] != 0) a[r][m] -= q.k[std::min(i, j)][std::max(i, j)] * (u[j] - q.c[j]);
        }
        for (std::size_t r = 0; r < m; ++r)
            for (std::size_t t = r + 1; t < m; ++t) {
                const double factor = a[t][r] / a[r][r];
                for (std::size_t col = r; col <= m; ++col) a[t][col] -= factor * a[r][col];
            }
        for (std::size_t r = m; r-- > 0;) {
            double sum = a[r][m];
            for (std::size_t t = r + 1; t < m; ++t) sum -= a[r][t] * (u[free[t]] - q.c[free[t]]);
            u[free[r]] = q.c[free[r]] + sum / a[r][r];
        }
        bool holds = true;
        for (int j = 0; j < n && holds; ++j) {
            const double g = GradientOf(q, u, j);
            if (side[j] == 0) holds = u[j] >= q.lower[j] && u[j] <= q.upper[j];
            else holds = side[j] < 0 ? g >= 0 : g <= 0;
        }
        if (holds) return u;
    }
    return {};
}

std::string Exact(double x) {
    std::ostringstream s;
    s << std::setprecision(17) << x;
    return s.str();
}

TEST_F(OptimiserTest, BadlyScaledOptimaAreFoundFromEveryStartByBothMethods) {
    std::mt19937 random(91);
    auto uniform = [&](double a, double b) { return a + (b - a) * static_cast<double>(random() % 1000001) / 1E6; };
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    auto scale = [&] { return std::pow(10.0, std::round(uniform(-12, 12))) * uniform(1, 9.9); };
    const double bounds[][2] = {{0, 1}, {-1, 1}, {-3, 2}, {-2, 0}, {-10, 10}, {0.5, 4}};
    enum Kind { Inside, OnBounds, Coupled, CoupledOnBounds };
    int checked = 0;
    for (int n = 1; n <= 3; ++n)
        for (Kind kind : {Inside, OnBounds, Coupled, CoupledOnBounds})
            for (const char* start : {"lower", "upper", "zero", "inside", "mixed"})
                for (int16_t method : {1, 2}) {
                    if (n == 1 && (kind == Coupled || kind == CoupledOnBounds)) continue;
                    TScaledQuadratic q;
                    q.n = n;
                    // The objective up to some 1E12 at its largest: the block solver
                    // gives up on an objective of 1E15 from the guess of 1 (a solve's
                    // matter, not the search's).
                    q.F = std::pow(10.0, std::round(uniform(-12, 9))) * uniform(1, 9.9);
                    q.offset = below(3) == 0 ? 0 : uniform(1, 5);
                    q.k.assign(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0));
                    const bool maximize = below(2) == 1, multipliedOut = below(2) == 1;
                    for (int j = 0; j < n; ++j) {
                        const auto& b = bounds[below(6)];
                        q.s.push_back(scale());
                        q.lower.push_back(b[0]);
                        q.upper.push_back(b[1]);
                        q.w.push_back(uniform(0.5, 3));
                        const double range = b[1] - b[0];
                        double c = b[0] + uniform(0.15, 0.85) * range;
                        const bool outside = (kind == OnBounds || kind == CoupledOnBounds) && (j == 0 || below(2) == 0);
                        if (outside) c = below(2) == 0 ? b[0] - uniform(0.05, 1) * range : b[1] + uniform(0.05, 1) * range;
                        q.c.push_back(c);
                    }
                    // Couplings of at most half the geometric mean of the two weights:
                    // with n <= 3 the quadratic stays positive definite.
                    if (kind == Coupled || kind == CoupledOnBounds)
                        for (int i = 0; i < n; ++i)
                            for (int j = i + 1; j < n; ++j)
                                q.k[i][j] = (below(2) ? 1 : -1) * uniform(0.1, 0.5) * std::sqrt(q.w[i] * q.w[j]);
                    const std::vector<double> u = BoxOptimum(q);
                    ASSERT_EQ(u.size(), static_cast<std::size_t>(n));
                    // The text: a line for each difference and each term, as a user
                    // would write it (in x/s, or multiplied out in x with F and the
                    // scales in the coefficients).
                    std::string text, sum = Exact(multipliedOut ? q.F * q.offset : q.offset);
                    auto coefficient = [&](double a, int i, int j) {
                        return multipliedOut ? a * q.F / (q.s[i] * q.s[j]) : a;
                    };
                    for (int j = 0; j < n; ++j) {
                        const std::string x = "x" + std::to_string(j + 1), d = "d" + std::to_string(j + 1);
                        const double c = multipliedOut ? q.c[j] * q.s[j] : q.c[j];
                        text += d + " = " + (multipliedOut ? x : x + "/" + Exact(q.s[j])) +
                                (c < 0 ? " + " + Exact(-c) : " - " + Exact(c)) + "\r\n";
                        text += "q" + std::to_string(j + 1) + " = " + Exact(coefficient(q.w[j], j, j)) + "*" + d + "^2\r\n";
                        sum += " + q" + std::to_string(j + 1);
                    }
                    for (int i = 0; i < n; ++i)
                        for (int j = i + 1; j < n; ++j)
                            if (q.k[i][j] != 0) {
                                const std::string name = "k" + std::to_string(i + 1) + std::to_string(j + 1);
                                text += name + " = " + Exact(coefficient(q.k[i][j], i, j)) + "*d" + std::to_string(i + 1) +
                                        "*d" + std::to_string(j + 1) + "\r\n";
                                sum += " + " + name;
                            }
                    const std::string sign = maximize ? "-" : "";
                    text += "f = " + sign + (multipliedOut ? "(" + sum + ")" : Exact(q.F) + "*(" + sum + ")");
                    choice = TChoice{};
                    choice.objective = "f";
                    choice.method = method;
                    choice.maximize = maximize;
                    choice.maxCalls = 20000;
                    std::string vary;
                    for (int j = 0; j < n; ++j) {
                        const double lo = q.lower[j] * q.s[j], hi = q.upper[j] * q.s[j];
                        std::string how = start;
                        if (how == "mixed") how = std::array<const char*, 4>{"lower", "upper", "zero", "inside"}[below(4)];
                        double guess = lo + uniform(0.1, 0.9) * (hi - lo);
                        if (how == "lower") guess = lo;
                        if (how == "upper") guess = hi;
                        if (how == "zero") guess = lo <= 0 && 0 <= hi ? 0 : (lo + hi) / 2;
                        choice.vary.push_back({"x" + std::to_string(j + 1), lo, hi, guess});
                        vary += " x" + std::to_string(j + 1) + ":" + Exact(lo) + ":" + Exact(hi) + ":" + Exact(guess);
                    }
                    SCOPED_TRACE(std::string("method ") + std::to_string(method) + ", start " + start + "," + vary + "\n" +
                                 text);
                    if (!OptimisedToConvergence(text)) continue;
                    ++checked;
                    // The objective to 1E-6 of its size; a variable on a bound to 1E-6 of
                    // its range; one inside as near as that objective allows: in u,
                    // (u - u*) H (u - u*) / 2 at most the gap, H's least eigenvalue at
                    // least the least weight (Gershgorin on the weights' scale).
                    double qStar = q.offset;
                    for (int j = 0; j < n; ++j) qStar += q.w[j] * (u[j] - q.c[j]) * (u[j] - q.c[j]);
                    for (int i = 0; i < n; ++i)
                        for (int j = i + 1; j < n; ++j) qStar += q.k[i][j] * (u[i] - q.c[i]) * (u[j] - q.c[j]);
                    const double gap = 1E-6 * (qStar + 1);
                    EXPECT_NEAR(static_cast<double>(ValueOf("f")) / q.F, maximize ? -qStar : qStar, gap);
                    const double leastWeight = *std::min_element(q.w.begin(), q.w.end());
                    for (int j = 0; j < n; ++j) {
                        const double x = static_cast<double>(ValueOf("x" + std::to_string(j + 1))) / q.s[j];
                        const bool onBound = u[j] == q.lower[j] || u[j] == q.upper[j];
                        const double range = q.upper[j] - q.lower[j];
                        const double accuracy = onBound ? 1E-6 * range : std::sqrt(2 * gap / leastWeight);
                        EXPECT_NEAR(x, u[j], accuracy) << "x" << j + 1 << (onBound ? " on its bound" : " inside");
                        EXPECT_GE(ValueOf("x" + std::to_string(j + 1)), choice.vary[j].lower);
                        EXPECT_LE(ValueOf("x" + std::to_string(j + 1)), choice.vary[j].upper);
                    }
                }
    EXPECT_GT(checked, 0);
}

TEST_F(OptimiserTest, DegreesOfFreedomOutsideOneToTenAreRefused) {
    std::string eleven = "f = x1";
    for (int i = 1; i <= 11; ++i) eleven += " + x" + std::to_string(i);
    struct {
        const char* text;
        int32_t error;
        const char* message;
    } cases[] = {
        {"x = 2\r\ny = x + 1", ErrNoDegreesOfFreedom, "The number of degrees of freedom is 0.  Optimization is not possible."},
        {eleven.c_str(), ErrTooManyDegreesOfFreedom,
         "The number of degrees of freedom is 11.  The maximum degrees of freedom is 10."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrNo};
        Optimise(c.text);
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(dialogCalls, 0);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, std::string(c.message) + " Show Debug information?");
        // The search never started, and the next calculation is no search.
        EXPECT_TRUE(observer_.finished.empty());
        EXPECT_EQ(CalculationMode(), TCalculationMode::Plain);
    }
}

TEST_F(OptimiserTest, ContinuingDoublesTheCallLimitAndNoEndsTheRunAtItsBestPoint) {
    choice.objective = "f";
    choice.vary = {{"x", -3, 5, 0}};
    choice.method = 1;
    choice.tolerance = 1E-9L;
    choice.maxCalls = 10;
    platform_.answers = {platform::mrYes, platform::mrNo};
    Optimise("f = (x - 2)^2 + 1");
    // Yes doubled 10 to 20 and the count went on; No ended with the 20 calls made:
    // stopped by its limit, without an error, at its best point.
    EXPECT_EQ(MinMaxSettings.MaxIterations, 20);
    EXPECT_EQ(Search().FunctionCalls, 20);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Search().Termination, TSolveTermination::IterationLimit);
    EXPECT_EQ(Search().MessageId, 0);
    EXPECT_EQ(ValueOf("x"), MinMaxRun.BestPoint[0]);
    EXPECT_NEAR(static_cast<double>(ValueOf("x")), 2, 0.05);
    int questions = 0;
    for (const auto& box : platform_.shownBoxes)
        if (box.text == LoadMessageText(MsgDoubleCallLimit)) ++questions;
    EXPECT_EQ(questions, 2);
}

TEST_F(OptimiserTest, CallLimitNeverWrapsWhenTypedLargeOrDoubledOften) {
    // 40000 would be -25536 in 16 bits and stop the run at its first solve.
    choice.objective = "f";
    choice.vary = {{"x", -3, 5, 0}};
    choice.maxCalls = 40000;
    Optimise("f = (x - 2)^2 + 1");
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(ValueOf("x")), 2, 1E-3);
    // 400 doubled seven times is 51200, and doubling stops at the maximum.
    int64_t limit = 400;
    for (int i = 0; i < 7; ++i) limit = ClampFunctionCallLimit(2 * limit);
    EXPECT_EQ(limit, 51200);
    for (int i = 0; i < 10; ++i) limit = ClampFunctionCallLimit(2 * limit);
    EXPECT_EQ(limit, MaxFunctionCallLimit);
    EXPECT_EQ(ClampFunctionCallLimit(-25536), 1);
}

TEST_F(OptimiserTest, BadSettingsGiveTheirMessageAndSolveNothing) {
    Solve("f = (x - 2)^2 + y^2");  // compiled, counts differ: nothing solved
    const int16_t f = static_cast<int16_t>(FindVariable("f"));
    const int16_t x = static_cast<int16_t>(FindVariable("x"));
    const int16_t y = static_cast<int16_t>(FindVariable("y"));
    struct {
        const char* what;
        int16_t objective;
        Extended lower, upper;
        int32_t error;
        const char* text;
    } cases[] = {
        {"objective not a variable", 999, -1, 1, ErrNotDefined, "The variable to minimize or maximize (999) is not defined."},
        {"lower above upper", f, 3, 1, ErrComposedText, "The lower and upper bounds of each independepent variable must be set."},
        {"no upper bound", f, 3, InfiniteValue, ErrComposedText,
         "The lower and upper bounds of each independepent variable must be set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearErrorState();
        MinMaxSettings.ObjectiveVar = c.objective;
        MinMaxSettings.NumIndependent = 2;
        MinMaxSettings.Independent[0] = x;
        MinMaxSettings.Independent[1] = y;
        Var("x")->Lower = c.lower;
        Var("x")->Upper = c.upper;
        Var("y")->Lower = -1;
        Var("y")->Upper = 1;
        Var("x")->Value = 7;
        TSolveOptions options = TSolveOptions::FromSettings();
        options.Mode = TCalculationMode::MinMax;
        options.StartFromGuesses = false;
        const TSolveSummary summary = SolveModel(*MainModule, options, observer_);
        EXPECT_EQ(summary.Termination, TSolveTermination::Failed);
        EXPECT_EQ(summary.MessageId, c.error);
        EXPECT_EQ(ErrorBoxText(summary.MessageId), c.text);
        EXPECT_EQ(summary.FunctionCalls, 0);
        EXPECT_EQ(ValueOf("x"), 7);
    }
}

TEST_F(OptimiserTest, AModelThatFailsMidSearchKeepsItsErrorAndTheBestPoint) {
    // Toward its minimum the search reaches x < 1, where ln(x - 1) fails.
    choice.objective = "f";
    choice.vary = {{"x", 0.5L, 4, 3}};
    choice.method = 1;
    choice.tolerance = 1E-9L;
    platform_.answers = {platform::mrOK};
    Optimise("f = x + y\r\ny = ln(x - 1)");
    EXPECT_GT(ErrorCode, 0);
    EXPECT_NE(ErrorCode, ErrMinMaxCallLimit);
    EXPECT_EQ(Search().Termination, TSolveTermination::Failed);
    EXPECT_EQ(Search().MessageId, ErrorCode);
    ASSERT_LT(Search().Objective, BlankValue);
    const Extended x = ValueOf("x");
    EXPECT_EQ(x, MinMaxRun.BestPoint[0]);
    EXPECT_GT(x, 1);
    EXPECT_NEAR(static_cast<double>(ValueOf("y")), std::log(static_cast<double>(x) - 1), 1E-9);
    EXPECT_NEAR(static_cast<double>(ValueOf("f")), static_cast<double>(MinMaxRun.BestValue), 1E-9);
    EXPECT_EQ(SolutionAvailable, 0);
}

TEST_F(OptimiserTest, AGuessOutsideItsBoundsMovesToTheirMiddleOnlyWhenAllBoundsAreSet) {
    Solve("f = x^2 + y^2");
    MinMaxSettings.NumIndependent = 2;
    MinMaxSettings.Independent[0] = static_cast<int16_t>(FindVariable("x"));
    MinMaxSettings.Independent[1] = static_cast<int16_t>(FindVariable("y"));
    Var("x")->Lower = 1, Var("x")->Upper = 3, Var("x")->Guess = 0;
    Var("y")->Lower = -1, Var("y")->Upper = 1, Var("y")->Guess = 5;
    EXPECT_TRUE(IndependentBoundsSet());
    EXPECT_EQ(Var("x")->Guess, 2);
    EXPECT_EQ(Var("y")->Guess, 0);
    // An unset bound fails the check; variables checked after it keep their guess.
    Var("x")->Upper = BlankValue, Var("y")->Guess = 5;
    EXPECT_FALSE(IndependentBoundsSet());
    EXPECT_EQ(Var("y")->Guess, 5);
    Var("x")->Upper = 3, Var("x")->Lower = -InfiniteValue;
    EXPECT_FALSE(IndependentBoundsSet());
}

}  // namespace
}  // namespace qel
