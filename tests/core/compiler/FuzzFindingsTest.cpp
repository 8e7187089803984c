// Texts in which the compile fuzzer found a fault, compiled as the fuzzer compiles
// them (a check, then again reusing unchanged statements): each must end in its
// message and, under the sanitizers, without a leak or an overrun.
#include <gtest/gtest.h>
#include <string>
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
    };
    for (const Case& c : cases) {
        editor_.SetText(c.text);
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

}  // namespace
}  // namespace qel
