#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/MinMaxSettings.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/minmax/MinMaxSetup.h"
#include "support/MemoryParametricTable.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

std::vector<std::string> offered;

// The dialog hook of the dispatcher: notes the candidates and cancels.
int32_t NoteCandidates() {
    offered.clear();
    for (int16_t index : FindMinMaxCandidates(false)) offered.push_back(VariableAt(MainModule, index)->Name);
    return platform::mrCancel;
}

class MinMaxSetupTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        ResetMinMaxSettings();
        offered.clear();
    }
    void TearDown() override {
        SetCalculationMode(TCalculationMode::Plain);
        SolvedTextTest::TearDown();
    }
    void Prepare(const std::string& text) {
        SetCalculationMode(TCalculationMode::MinMax);
        SolveDispatchHooks.MinMaxDlg = NoteCandidates;
        Solve(text, TCompileIntent::MinMax);
    }
};

TEST_F(MinMaxSetupTest, AClosedBlockOffersNoneOfItsVariablesAndTheRestComeSortedByName) {
    // x and y are fixed by their two equations whatever the others are; f follows
    // from one equation and may be the objective.
    Prepare("x + y = 3\r\nx - y = 1\r\nf = (b - x)^2 + A^2 + y");
    EXPECT_EQ(DegreesOfFreedom, 2);
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "b", "f"}));
    EXPECT_EQ(MainModule->BlockSize, 3);
}

TEST_F(MinMaxSetupTest, DisplayNamesNameTheModuleOfAModuleVariable) {
    ASSERT_GE(ModuleList.size(), 1u);
    TModuleRecord pump;
    pump.Name = "PUMP";
    ModuleList.push_back(&pump);
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"@1\\W", "PUMP\\W"},
        {"@7\\W", "7\\W"},         // no module 7: the digits stay
        {"@x", "@x"},               // no "\": unchanged
        {"a@1\\b@1\\c", "aPUMP\\bPUMP\\c"},
    };
    for (const auto& c : cases) EXPECT_EQ(CandidateDisplayName(c.name), c.shown) << c.name;
    ModuleList.pop_back();
}

TEST_F(MinMaxSetupTest, TableModeOffersTheColumnsNotEnteredAndCountsTheEnteredOnes) {
    Prepare("f = (x - 1)^2 + (y - 2)^2 + z^2\r\nc = 4");
    test::MemoryParametricTable table;
    // x entered; y and c (fixed by an equation) calculated: the list holds more
    // than the solve list's free variables and is sized by what it holds.
    table.Use({FindVariable("x"), FindVariable("y"), FindVariable("c")}, 2, 1);
    EXPECT_EQ(CountTableInputs(1), 1);
    ClearErrorState();
    EXPECT_TRUE(PrepareMinMax(1));
    EXPECT_EQ(DegreesOfFreedom, 2);
    std::vector<std::string> names;
    for (int16_t index : FindMinMaxCandidates(true)) names.push_back(VariableAt(MainModule, index)->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "y"}));
}

}  // namespace
}  // namespace qel
