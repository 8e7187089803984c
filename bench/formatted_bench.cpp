// Formats and draws a generated model of 10,000 equations and statements in the
// Formatted Equations view, on the recording surface (fixed metrics, no display):
// the first full pass, then scroll steps that format only the equations near the
// visible band. Arguments: the number of main-program equations (default 9,000; the
// rest up to 10,000 are statements of a FUNCTION). Prints wall and processor time.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "platform/HeadlessPlatform.h"
#include "platform/RecordingSurface.h"
#include "shell/HeadlessSession.h"
#include "windows/EquationTextBuffer.h"
#include "windows/formatted/FormattedView.h"

namespace {

int kEquations = 9000;
constexpr int kTotal = 10000;
constexpr int kScrollSteps = 20;

// Stacked fractions, exponents, roots and function calls, a comment on every fourth line.
std::string Equation(int i) {
    const std::string x = "T_" + std::to_string(i), a = "T_" + std::to_string(i - 1), b = "T_" + std::to_string(i - 2);
    if (i <= 2) return x + " = " + std::to_string(i) + ".25";
    switch (i % 4) {
        case 0: return x + " = " + a + "/(1 + " + b + "^2) + 0.001";
        case 1: return x + " = sqrt(" + a + "^2 + 1) - " + b + "/3";
        case 2: return x + " = (" + a + " + " + b + ")/(2 + sin(" + a + "))";
        default: return "\"step " + std::to_string(i) + "\" " + x + " = exp(-" + a + "/100) + " + b + "/1000";
    }
}

std::string GenerateText() {
    std::string text = "FUNCTION f(a, b)\r\n";
    for (int i = kEquations + 1; i < kTotal; ++i) text += "  c := (a + " + std::to_string(i) + ")/(b^2 + 1)\r\n";
    text += "  f := c\r\nEND\r\n";
    for (int i = 1; i <= kEquations; ++i) text += Equation(i) + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qel;
    if (argc > 1) {
        const int n = std::atoi(argv[1]);
        if (n < 10 || n > 9000) {
            std::fprintf(stderr, "usage: formatted_bench [MAIN-PROGRAM EQUATIONS (10..9000)]\n");
            return 2;
        }
        kEquations = n;
    }
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "formatted_bench")) return 1;
    session.Editor().SetText(GenerateText());
    ClearErrorState();
    CompileEquations(EquationWindow().Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    if (ErrorCode != 0) {
        std::fprintf(stderr, "formatted_bench: error %d: %s\n", ErrorCode, MessageText.c_str());
        return 1;
    }
    platform::RecordingSurface surface;
    FormattedView& view = TheFormattedView();
    TFormattedPass pass;
    pass.PageWidth = 1200;
    pass.DrawAll = true;
    pass.VisibleBottom = 800;
    bool ok = true;
    const TBenchTimes first = TimeBenchStep([&] { ok = view.Draw(surface, pass); });
    if (!ok) {
        std::fprintf(stderr, "formatted_bench: the first pass stopped: %s\n", MessageText.c_str());
        return 1;
    }
    const int32_t height = view.Bottom();
    std::printf("formatted_bench: %d equations and statements, %zu items drawn, %d pixels high\n", kTotal,
                view.Records().size(), height);
    std::printf("  %-28s %8.3f s   processor %8.3f s\n", "first full pass:", first.wall, first.cpu);
    // Scroll steps of a 800-pixel window through the middle of the model.
    pass.DrawAll = false;
    TBenchTimes steps;
    for (int k = 0; k < kScrollSteps; ++k) {
        surface.Drawings.clear();
        pass.VisibleTop = height / 2 + k * 40;
        pass.VisibleBottom = pass.VisibleTop + 800;
        const TBenchTimes t = TimeBenchStep([&] { view.Draw(surface, pass); });
        steps.wall += t.wall;
        steps.cpu += t.cpu;
    }
    std::printf("  %-28s %8.1f ms  processor %8.1f ms   (%zu drawings per step)\n", "scroll step (mean):",
                1000 * steps.wall / kScrollSteps, 1000 * steps.cpu / kScrollSteps, surface.Drawings.size());
    return 0;
}
