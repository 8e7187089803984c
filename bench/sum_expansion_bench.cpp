// SUM and PRODUCT with an index expand into one term per index value when they are
// compiled. This times models holding one long expansion each, compiled and solved
// as the Solve command does, and prints terms per second (best of 3):
//   s = SUM(1/i^2, i=1, n)              -> pi^2/6 - 1/n + ... (Basel series)
//   p = PRODUCT(1 + 1/(i*(i+2)), i=1, n) = 2(n+1)/(n+2)   (telescoping product)
//   q = PRODUCT(2, i=1, n)               a term without the index
// The values are printed beside what they must be, so a fast wrong answer shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "bench/BenchTimer.h"
#include "bench/BenchSession.h"
#include "shell/HeadlessSession.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

constexpr int kTerms = 100000;

struct TCase {
    const char* title;
    int terms;
    std::string text;
    const char* variable;
    long double expected;
};

Extended ValueOf(const std::string& name) {
    const int32_t index = FindVariable(name);
    return index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)]->Value : BlankValue;
}

// Seconds for one Solve of the text; negative after an error (printed).
double SolveSeconds(EquationTextBuffer& editor, const std::string& text) {
    editor.SetText(text);
    ClearErrorState();
    EquationsCompiled = 0;
    const double t0 = BenchCpuSeconds();
    CompileEquations(editor.Text(), TCompileOptions{.SetUpIntegralTable = true});
    const double t1 = BenchCpuSeconds();
    if (ErrorCode > 0) {
        std::fprintf(stderr, "sum_expansion_bench: error %d: %s\n", ErrorCode,
                     (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
        return -1;
    }
    return (t1 - t0);
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "sum_expansion_bench")) return 1;
    EquationTextBuffer& editor = session.Editor();

    const std::string n = std::to_string(kTerms);
    const long double pi = 3.14159265358979323846264338327950288L;
    const TCase cases[] = {
        {"SUM(1/i^2, i=1, n)", kTerms, "s = SUM(1/i^2, i=1, " + n + ")", "s",
         pi * pi / 6 - 1.0L / kTerms + 1.0L / (2.0L * kTerms * kTerms)},
        {"PRODUCT(1 + 1/(i*(i+2)), i=1, n)", kTerms, "p = PRODUCT(1 + 1/(i*(i+2)), i=1, " + n + ")", "p",
         2.0L * (kTerms + 1) / (kTerms + 2)},
        {"PRODUCT(2, i=1, 1000)", 1000, "q = PRODUCT(2, i=1, 1000)", "q", std::ldexp(1.0L, 1000)},
    };
    std::printf("sum_expansion_bench: compile and solve, best of 3\n");
    int status = 0;
    for (const TCase& c : cases) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const double seconds = SolveSeconds(editor, c.text);
            if (seconds < 0) return 1;
            best = std::min(best, seconds);
        }
        const long double value = ValueOf(c.variable);
        const bool right = std::fabs(value - c.expected) <= 1e-12L * std::fabs(c.expected);
        if (!right) status = 1;
        std::printf("  %-34s %7d terms %8.3f s %12.0f terms/s  value %.15Lg (expected %.15Lg)%s\n", c.title, c.terms,
                    best, c.terms / best, value, c.expected, right ? "" : "  WRONG");
    }
    // PRODUCT(2, i=1, 100000) overflows: it is timed for the expansion alone.
    {
        const std::string text = "q = PRODUCT(2, i=1, " + n + ")";
        editor.SetText(text);
        ClearErrorState();
        EquationsCompiled = 0;
        const double t0 = BenchCpuSeconds();
        CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
        const double t1 = BenchCpuSeconds();
        const double seconds = (t1 - t0);
        std::printf("  %-34s %7d terms %8.3f s %12.0f terms/s  (compile only, error %d)\n", "PRODUCT(2, i=1, n)",
                    kTerms, seconds, kTerms / seconds, ErrorCode);
    }
    return status;
}
