// Texts in which the compile fuzzer found a fault, compiled as the fuzzer compiles
// them (a check, then again reusing unchanged statements): each must end in its
// message and, under the sanitizers, without a leak or an overrun.
#include <gtest/gtest.h>
#include <string>
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class FuzzFindingsTest : public test::SolvedTextTest {};

TEST_F(FuzzFindingsTest, EachTextEndsInItsMessage) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        // A failed statement after an IF with an ELSE was held by the ELSE branch
        // alone, which freed only itself.
        {"failed line after IF ... ELSE", "FUNCTION r()\r\nIF(R)THEN i:=6 ELSE r:=R\r\n?"},
        {"failed line after IF ... ELSE in the middle",
         "FUNCTION f(x)\r\nIF x > 1 THEN y := 1 ELSE y := 2\r\ny := (\r\nf := y\r\nEND\r\nz = f(2)\r\n"},
        // A module defined again with a header that fails: the equations of its
        // earlier definition were dropped.
        {"module header failing on its second definition",
         "MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\nMODULE Pipe(k, Q \r\n  dP = k*Q^3\r\nEND\r\n"},
        // The same, as the fuzzer left it: a module defined three times, calls of
        // bytes, lines ended in CR alone here and there.
        {"module defined three times", std::string(
         "{ A MODULE Pipe(k,in seriesw; the pressure\r@  dropes the flow@. }\r\n"
         "MODULE Pipe(k, Q : dP)\r\n"
         "  dP = k*Q^2\r\n"
         "END\r ELSELL P{pe(2, Q : dP0)\r\n"
         "C Q e of its own, solved together\r\n"
         "  with tZ = 3ther\r\n"
         "  with#tZ = 3 + 2he main program. Two pipes in series carry the same flow; the pressure\r@  dropes the flow@. }\r\n"
         "MODULE Pipe(k, Q : dP)\r\n"
         "  dP = k*Q^3\r\n"
         "END\r ELSELL P{pe(2, Q : dP0)\r\n"
         "CALL \x11\0\0\0\0\0\0\0Q : dP2)\r\n"
         "dP1 + dP2 = 20\r c\xd2" "alled twice: each CADULE Pipe(k, Q e of its own, solved together\r\n"
         "  with tZ = 3 + 2he main program. Two pipes in series carry the same flow; the pressure\r@  dropes the flow@. }\r\n"
         "MODULE Pipe(k, Q \0\0\0\0\0\0\0\0 dP = k*Q^2\r\n"
         "END\r ELSELL P{pe(2, Q : dP0)\r\n"
         "CALL \x11\0\0\0\0\0\0\0Q : dP2)\r\n"
         "dP1 + dP2 = 20\r\n", 695)},
    };
    for (const Case& c : cases) {
        editor_.SetRawText(c.text);
        for (int pass = 0; pass < 2; ++pass) {
            ClearErrorState();
            CheckOnly = 1;
            EquationsCompiled = 0;
            CompileEquations(editor_.Text(), TCompileOptions{});
            EXPECT_GT(ErrorCode, 0) << c.what << " (pass " << pass + 1 << ")";
        }
        ClearErrorState();
        ResetModel();
    }
}

// A failed compile keeps the equations it did not reach, for the next compile to
// use again: those of a module whose new header fails stay with the module.
TEST_F(FuzzFindingsTest, AModuleWhoseHeaderFailsKeepsItsEquations) {
    for (const char* header : {"MODULE Pipe(k, Q ", "MODULE Pipe(k, 3 : dP)"}) {
        SCOPED_TRACE(header);
        editor_.SetText(std::string("MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\n") + header + "\r\n");
        ClearErrorState();
        CheckOnly = 1;
        EquationsCompiled = 0;
        CompileEquations(editor_.Text(), TCompileOptions{});
        EXPECT_GT(ErrorCode, 0);
        TModuleRecord* pipe = ModuleList.size() > 1 ? ModuleList[1] : nullptr;
        ASSERT_NE(pipe, nullptr);
        ASSERT_NE(pipe->FirstEquation, nullptr);
        EXPECT_EQ(pipe->FirstEquation->Text, "dP=k*Q^2");
        ClearErrorState();
        ResetModel();
    }
}

}  // namespace
}  // namespace qel
