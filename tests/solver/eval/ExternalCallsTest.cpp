#include <gtest/gtest.h>
#include <cfenv>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "platform/SharedLibraries.h"
#include "solver/eval/ExternalCalls.h"
#include "solver/eval/Interpreter.h"
#include "support/QelTest.h"
#include "support/TestLibraries.h"

namespace qel {
namespace {

constexpr TTokenCode kExternalProcedure = 254;
constexpr TTokenCode kExternalFunction = 255;

class ExternalCallsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::string folder = test::MakeTempFolder();
        test::PlaceTestLibrary(test::TestLibrary::Sound, folder, "routines.dll");
        ASSERT_EQ(LoadRoutineLibrary(folder, "routines.dll"), 4);
        callCount_ = reinterpret_cast<int (*)()>(
            platform::SharedLibrarySymbol(FindExternalFunction("CUBE")->LibraryHandle, "QelTestCallCount"));
        ASSERT_NE(callCount_, nullptr);
    }
    void TearDown() override {
        DestroyModelStore();
        QelTest::TearDown();
    }

    // Evaluates an equation whose code pushes the values as constants, then runs op.
    Extended Run(const std::vector<Extended>& values, TTokenCode op) {
        TEquationRecord& e = equations_.emplace_back();
        for (Extended v : values) {
            e.Constants.push_back(v);
            e.Tokens.push_back(tkConstant);
        }
        e.Tokens.push_back(op);
        ClearErrorState();
        return EvaluateEquation(&e, 0);
    }
    // function(text; inputs...)
    Extended Function(const std::string& name, const std::string& text, std::vector<Extended> inputs) {
        std::vector<Extended> values{static_cast<Extended>(FindExternalFunction(name)->Number),
                                     static_cast<Extended>(text.empty() ? 0 : PoolString(text))};
        values.insert(values.end(), inputs.begin(), inputs.end());
        values.push_back(static_cast<Extended>(inputs.size() + 1));
        return Run(values, kExternalFunction);
    }
    // Output k of CALL procedure(text; inputs : m outputs).
    Extended Procedure(const std::string& name, const std::string& text, std::vector<Extended> inputs, int m, int k) {
        std::vector<Extended> values{static_cast<Extended>(text.empty() ? 0 : PoolString(text))};
        values.insert(values.end(), inputs.begin(), inputs.end());
        values.push_back(static_cast<Extended>(inputs.size() + 1));
        values.push_back(m);
        values.push_back(FindExternalProcedure(name)->Number);
        values.push_back(k);
        return Run(values, kExternalProcedure);
    }

    std::deque<TEquationRecord> equations_;
    int (*callCount_)() = nullptr;
};

TEST_F(ExternalCallsTest, FunctionsReturnTheirValueOrStopWithTheirText) {
    EXPECT_EQ(Function("CUBE", "", {3}), 27);
    EXPECT_EQ(ErrorCode, 0);
    // The text handed back unchanged is no message; the fault the library raised and
    // handled inside (1/0) is not the equation's.
    EXPECT_EQ(Function("TEXTLEN", "abcd", {0.5L}), 4.5L);
    EXPECT_EQ(ErrorCode, 0);

    struct Case {
        const char* what;
        std::string name, text;
        std::vector<Extended> inputs;
        std::string message;
    };
    const Case cases[] = {
        {"refused text", "TEXTLEN", "fail", {1}, "TEXTLEN refuses the text fail"},
        {"too many arguments", "CUBE", "", {1, 2}, "CUBE takes one argument"},
        {"no argument", "CUBE", "", {}, "CUBE takes one argument"},
    };
    for (const Case& c : cases) {
        Function(c.name, c.text, c.inputs);
        EXPECT_EQ(ErrorCode, ErrComposedText) << c.what;
        EXPECT_EQ(MessageText, c.message) << c.what;
    }
    // A number that no function has (the library was not loaded this time).
    Run({7, 0, 1, 2}, kExternalFunction);
    EXPECT_EQ(ErrorCode, ErrExternalNotFound);
}

TEST_F(ExternalCallsTest, ProcedureOutputsOfOneCallCostOneLibraryCall) {
    for (const char* name : {"STATS", "FSTATS"}) {
        const int before = callCount_();
        // The three output statements of CALL STATS(2, 3, 4 : s, p, m).
        EXPECT_EQ(Procedure(name, "", {2, 3, 4}, 3, 1), 9) << name;
        EXPECT_EQ(Procedure(name, "", {2, 3, 4}, 3, 2), 24) << name;
        EXPECT_EQ(Procedure(name, "", {2, 3, 4}, 3, 3), 3) << name;
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_EQ(callCount_() - before, 1) << name;
        // A different text (another substance, say) calls again.
        EXPECT_EQ(Procedure(name, "neg", {2, 3, 4}, 3, 1), -9) << name;
        EXPECT_EQ(Procedure(name, "neg", {2, 3, 4}, 3, 2), -24) << name;
        EXPECT_EQ(callCount_() - before, 2) << name;
        // So does a changed input.
        EXPECT_EQ(Procedure(name, "neg", {2, 3, 5}, 3, 2), -30) << name;
        EXPECT_EQ(callCount_() - before, 3) << name;
    }
}

TEST_F(ExternalCallsTest, ACallWithOtherCountsIsNeverAnsweredFromTheLastOne) {
    for (const char* name : {"STATS", "FSTATS"}) {
        EXPECT_EQ(Procedure(name, "", {2, 3, 4}, 3, 1), 9);
        const int before = callCount_();
        // The same leading inputs, one fewer: the library must see the call and refuse it.
        Procedure(name, "", {2, 3}, 3, 1);
        EXPECT_EQ(ErrorCode, ErrComposedText) << name;
        EXPECT_NE(MessageText.find("takes 3 inputs and gives 3 outputs"), std::string::npos) << MessageText;
        EXPECT_EQ(callCount_() - before, 1) << name;
        // A failed call is not remembered: made again, it reaches the library again.
        Procedure(name, "", {2, 3}, 3, 1);
        EXPECT_EQ(ErrorCode, ErrComposedText) << name;
        EXPECT_EQ(callCount_() - before, 2) << name;
        // The call before it, which succeeded, is still remembered.
        EXPECT_EQ(Procedure(name, "", {2, 3, 4}, 3, 1), 9);
        EXPECT_EQ(callCount_() - before, 2) << name;
    }
}

TEST_F(ExternalCallsTest, FortranErrorCodesAndLimits) {
    const int before = callCount_();
    Procedure("FSTATS", "", {-1, 3, 4}, 3, 1);
    EXPECT_EQ(ErrorCode, ErrExternalRoutineFailed);
    EXPECT_EQ(MessageText, "Error 7 in external routine FSTATS.");
    // A failed call is never reused.
    Procedure("FSTATS", "", {-1, 3, 4}, 3, 2);
    EXPECT_EQ(ErrorCode, ErrExternalRoutineFailed);
    EXPECT_EQ(callCount_() - before, 2);

    // The record holds 100 inputs and 100 outputs: more is refused before the call.
    std::vector<Extended> many(101, 1);
    Procedure("FSTATS", "", many, 3, 1);
    EXPECT_EQ(ErrorCode, ErrStackLimit);
    Procedure("FSTATS", "", {1, 2, 3}, 101, 1);
    EXPECT_EQ(ErrorCode, ErrStackLimit);
    EXPECT_EQ(callCount_() - before, 2);
}

TEST_F(ExternalCallsTest, InComplexModeTheResultsAreReal) {
    MainModule->ComplexMode = 1;
    EXPECT_EQ(Function("CUBE", "", {3}), 27);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Procedure("FSTATS", "", {2, 3, 4}, 3, 2), 24);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    MainModule->ComplexMode = 0;
}

TEST_F(ExternalCallsTest, AnOutputBeyondTheListGivesOne) {
    EXPECT_EQ(Procedure("STATS", "", {2, 3, 4}, 3, 4), 1);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(ExternalCallsTest, AProcedureWithoutWorkIsNotCalled) {
    RegisterRefFluidProcedure(nullptr);  // its work comes with the property models
    Run({0, 1, 2, 3, 1, 0, 1}, kExternalProcedure);
    EXPECT_EQ(ErrorCode, ErrExternalNotFound);
    Run({0, 1, 2, 3, 1, 99, 1}, kExternalProcedure);
    EXPECT_EQ(ErrorCode, ErrExternalNotFound);
}

}  // namespace
}  // namespace qel
