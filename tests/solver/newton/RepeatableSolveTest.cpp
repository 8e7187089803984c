// A model solves the same on every run: models whose Jacobian is singular at the
// start take the perturbed restart, whose draws must not depend on the program's
// clock-seeded generator (the one RANDOM uses) or on what was solved before.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class RepeatableSolveTest : public SolvedTextTest {
protected:
    // Every variable's name and value, and the outcome, of the solve just made.
    std::string Outcome() {
        std::string text = "error " + std::to_string(ErrorCode) + "\n";
        for (int32_t i = 1; i <= MainModule->NumVariables; ++i) {
            const TVariableRecord* v = MainModule->Variables[static_cast<std::size_t>(i)];
            if (!v) continue;
            char value[64];
            std::snprintf(value, sizeof value, "%.21Lg", static_cast<long double>(v->Value));
            text += v->Name + "=" + value + "\n";
        }
        return text;
    }
};

TEST_F(RepeatableSolveTest, ASingularStartGivesTheSameResultInTwentyRunsInARow) {
    const char* models[] = {"four-component-flash.txt", "box-3d.txt", "powell-badly-scaled.txt"};
    for (const char* model : models) {
        const std::string text = ReadFileText(TestDataFolder() + "/models/" + model);
        ASSERT_FALSE(text.empty()) << model;
        std::string first;
        for (int run = 1; run <= 20; ++run) {
            // The program's generator stands wherever start-up or RANDOM left it.
            std::srand(static_cast<unsigned>(run * 7919));
            Solve(text);
            const std::string outcome = Outcome();
            if (run == 1) first = outcome;
            else EXPECT_EQ(outcome, first) << model << ", run " << run;
        }
    }
}

}  // namespace
}  // namespace qel::test
