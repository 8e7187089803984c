// External functions and procedures of loaded libraries, and the functions of
// equation libraries, named in the Equations text: compiled and solved.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "core/base/RunState.h"
#include "core/errors/MessageIds.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/model/ModelStore.h"
#include "platform/SharedLibraries.h"
#include "support/SolvedTextTest.h"
#include "support/TestLibraries.h"

namespace qel::test {
namespace {

class ExternalCallStatementsTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        PlaceTestLibrary(TestLibrary::Sound, folder_, "routines.so");
        ASSERT_TRUE(ScanLibraryFolder(folder_));
        ASSERT_NE(FindExternalProcedure("STATS"), nullptr);
        calls_ = reinterpret_cast<int (*)()>(
            platform::SharedLibrarySymbol(FindExternalProcedure("STATS")->LibraryHandle, "QelTestCallCount"));
        ASSERT_NE(calls_, nullptr);
    }
    void Expect(const char* name, double value, double tolerance = 1E-12) {
        EXPECT_NEAR(static_cast<double>(ValueOf(name)), value, tolerance) << name;
    }

    std::string folder_;
    int (*calls_)() = nullptr;
};

TEST_F(ExternalCallStatementsTest, ExternalFunctionsAreCalledFromEquations) {
    // CUBE(x) = 8 is solved for x through the library; a quoted text and a string
    // variable both reach TEXTLEN as its text.
    Solve(Text({"y = CUBE(3)", "CUBE(x) = 8", "n = TextLen('abcd', 1)", "s$ = 'abc'", "m = textlen(s$, 0)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("y", 27);
    Expect("x", 2, 1E-9);
    Expect("n", 5);
    Expect("m", 3);
    // The routine's refusal stops the solution with its text.
    Solve(Text({"n = TEXTLEN('fail', 1)"}));
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_EQ(MessageText, "TEXTLEN refuses the text fail");
    // A routine of the equations cannot take a registered name.
    Solve(Text({"FUNCTION Cube(x)", "  Cube := x*x*x", "END", "y = Cube(2)"}));
    EXPECT_EQ(ErrorCode, ErrExistingFunctionName);
}

TEST_F(ExternalCallStatementsTest, AnExplicitAssignmentCallsTheLibraryOnce) {
    // The assignment is solved from one evaluation of its right side, whatever that
    // calls; a form the solver must iterate calls the library at each step, with the
    // same answer.
    struct Case {
        const char* equation;
        bool once;
        double y;
    };
    const Case cases[] = {
        {"y = CUBE(x)", true, 8},
        {"y = 3*CUBE(x) - 1", true, 23},
        {"Y = cube(X)/2", true, 4},
        {"y + 0 = CUBE(x)", false, 8},
        {"y = CUBE(x) + 0*y", false, 8},
    };
    for (const Case& c : cases) {
        const int before = calls_();
        Solve(Text({"x = 2", c.equation}));
        ASSERT_EQ(ErrorCode, 0) << c.equation << ": " << MessageText;
        Expect("y", c.y, 1E-9);
        if (c.once) {
            EXPECT_EQ(calls_() - before, 1) << c.equation;
        } else {
            EXPECT_GT(calls_() - before, 1) << c.equation;
        }
    }
}

TEST_F(ExternalCallStatementsTest, EquationLibraryRoutinesAreCallableAndTheUsersStayTheirs) {
    std::ofstream(folder_ + "/Halves.lib", std::ios::binary)
        << "FUNCTION Half(x)\r\n  Half := x/2\r\nEND\r\nPROCEDURE Split(x : a, b)\r\n  a := x/3\r\n  b := x - a\r\nEND\r\n";
    Solve(Text({"FUNCTION Own(x)", "  Own := 2*x", "END", "y = Own(1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    LoadUserLibrary(folder_ + "/HALVES.LIB", false);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Solve(Text({"FUNCTION Own(x)", "  Own := 2*x", "END", "y = Half(Own(4))", "CALL Split(y : p, q)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("y", 4);
    Expect("p", 4.0 / 3, 1E-15);
    Expect("q", 8.0 / 3, 1E-15);
    for (int32_t i = 1; i <= RoutineCount; ++i) {
        const TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        const bool library = r->UpperName != "OWN";
        EXPECT_EQ(r->IsLibrary, library ? 1 : 0) << r->Name;
        if (library) {
            EXPECT_EQ(*r->LibraryFile, folder_ + "/Halves.lib");
        }
    }
}

TEST_F(ExternalCallStatementsTest, AProcedureCallGivesEveryOutputFromOneLibraryCall) {
    const int before = calls_();
    Solve(Text({"CALL STATS('x', 1, 2, 3 : s, p, m)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("s", 6);
    Expect("p", 6);
    Expect("m", 2);
    // Three outputs, inputs and text unchanged throughout the solve: one call.
    EXPECT_EQ(calls_() - before, 1);
    // A changed text is a new call; so is a changed input while the solver iterates.
    Solve(Text({"CALL STATS('x', 1, 2, 3 : s, p, m)", "CALL STATS('neg', 1, 2, 3 : s2, p2, m2)",
                "CALL STATS(x, 2, 3 : s3, p3, m3)", "s3 = 10"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("s", 6);
    Expect("s2", -6);
    Expect("p2", -6);
    Expect("x", 5, 1E-9);
    Expect("p3", 30, 1E-8);
}

// A CALL whose inputs are known runs once in a solve: two CALLs of one procedure
// with different inputs used to take turns with its one remembered call and ran
// twice each. Each form below runs the library as often as it has CALLs.
TEST_F(ExternalCallStatementsTest, EachCallWithKnownInputsRunsOnce) {
    struct Case {
        const char* what;
        std::string text;
        int calls;
    };
    // Every case has inputs of its own: a call remembered from a case before would
    // not run again.
    const Case cases[] = {
        {"one call", Text({"CALL STATS('x', 1, 2, 3 : s, p, m)"}), 1},
        {"two calls, different inputs",
         Text({"CALL STATS('x', 11, 12, 13 : s, p, m)", "CALL STATS('x', 14, 15, 16 : s2, p2, m2)"}), 2},
        {"two calls, different texts",
         Text({"CALL STATS('y', 21, 22, 23 : s, p, m)", "CALL STATS('neg', 21, 22, 23 : s2, p2, m2)"}), 2},
        {"three calls, inputs from variables",
         Text({"a = 2", "CALL STATS('x', a, 32, 33 : s, p, m)", "CALL STATS('x', 37, a, 33 : s2, p2, m2)",
               "CALL STATS('x', s, s2, 31 : s3, p3, m3)"}),
         3},
        {"the same call twice",
         Text({"CALL STATS('x', 41, 42, 43 : s, p, m)", "CALL STATS('x', 41, 42, 43 : s2, p2, m2)"}), 1},
    };
    for (const Case& c : cases) {
        const int before = calls_();
        Solve(c.text);
        ASSERT_EQ(ErrorCode, 0) << c.what << ": " << MessageText;
        EXPECT_EQ(calls_() - before, c.calls) << c.what;
    }
}

TEST_F(ExternalCallStatementsTest, AFortranStyleProcedureGetsABlankTextAndItsErrorsAreReported) {
    Solve(Text({"CALL FSTATS(1, 2, 3 : s, p, m)", "CALL fstats('neg', 2, 2, 2 : s2, p2, m2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("s", 6);
    Expect("m", 2);
    Expect("s2", -6);
    Expect("p2", -8);
    Solve(Text({"CALL FSTATS(-1, 2, 3 : s, p, m)"}));
    EXPECT_EQ(ErrorCode, ErrExternalRoutineFailed);
    EXPECT_NE(MessageText.find("Error 7 in external routine FSTATS"), std::string::npos) << MessageText;
}

TEST_F(ExternalCallStatementsTest, BadProcedureCallsGiveTheirMessages) {
    struct Case {
        const char* call;
        int32_t error;
    };
    const Case cases[] = {
        {"CALL STATS('x', 1, 2, 3)", ErrProcedureColonMissing},
        {"CALL STATS(1, 2 : a, b, c)", ErrComposedText},  // the library's own text
        {"CALL NOSUCH(1 : a)", ErrCallFormat},
        {"CALL CUBE(3 : a)", ErrCallFormat},    // a function is no procedure
        {"a = STATS(1, 2, 3)", ErrNotDefined},  // nor the reverse
    };
    for (const Case& c : cases) {
        Solve(Text({c.call}));
        EXPECT_EQ(ErrorCode, c.error) << c.call << ": " << MessageText;
    }
    Solve(Text({"CALL STATS(1, 2 : a, b, c)"}));
    EXPECT_EQ(MessageText, "STATS takes 3 inputs and gives 3 outputs");
}

TEST_F(ExternalCallStatementsTest, JanafGivesTheTabulatedIdealGasProperties) {
    // JANAF tables, N2 at 298.15 K: Cp 29.124 J/mol-K, S 191.609 J/mol-K.
    Solve(Text({"CALL JANAF('N2', 298.15 : Cp, h, s)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Expect("Cp", 29.124, 0.01);
    Expect("s", 191.609, 0.01);
    Solve(Text({"CALL JANAF('Unobtainium', 300 : Cp, h, s)"}));
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_FALSE(MessageText.empty());
}

TEST_F(ExternalCallStatementsTest, TheReferenceFluidProcedureIsThereFromStartUp) {
    ASSERT_NE(FindExternalProcedure("QELREFP6"), nullptr);
    // Without its outside library the call stops with a text that names the library.
    Solve(Text({"CALL QELREFP6('R134a', 1, 300, 1000 : h)"}));
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_NE(MessageText.find("REFP32"), std::string::npos) << MessageText;
}

}  // namespace
}  // namespace qel::test
