// The end of every solve is heard by listeners above the solver, with how it ended.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/errors/ErrorState.h"
#include "support/ModelEventRecorder.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class SolveFinishedEventTest : public test::SolvedTextTest {};

TEST_F(SolveFinishedEventTest, EachSolveTellsWhetherItSolved) {
    struct Case {
        const char* model;
        int32_t ended;
    } cases[] = {
        {"x + y = 5\r\nx - y = 1", SolveEndedSolved},
        // No real x has a negative square.
        {"x^2 = -4", SolveEndedUnsolved},
        // One equation too few: nothing is solved, the counts are reported.
        {"x + y = 5", SolveEndedUnsolved},
    };
    AutomationRun = 1;  // no question is asked
    for (const Case& c : cases) {
        test::ModelEventRecorder heard;
        Solve(c.model);
        EXPECT_EQ(heard.Arguments(ModelEvent::SolveFinished), (std::vector<int32_t>{c.ended})) << c.model;
    }
}

TEST_F(SolveFinishedEventTest, ACheckThatDoesNotSolveTellsNothing) {
    test::ModelEventRecorder heard;
    editor_.SetText("x = 2");
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CheckOnly});
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(heard.Count(ModelEvent::SolveFinished), 0u);
}

}  // namespace
}  // namespace qel
