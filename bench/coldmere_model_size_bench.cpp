// Times models that call the refrigerant library's routines of one numeric input,
// written one equation per line as a user writes them (two calls on each line, the
// names in their listed case and in capitals), with 1,000 and with 10,000 calls:
// compiling and solving, processor time per call, best of three. A call must cost
// the same whatever the size of the model: the goal is a ratio of at most 1.25
// between the time per call of the larger model and of the smaller.
#include <cstdio>
#include <string>
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr double kGoalRatio = 1.25;

// The functions of one numeric input the model calls, in turn.
const char* const kCalls[] = {"Tck('R22', 0)",         "PDewT('R22', 250)", "VBubT('R12', 260)",
                              "PBubT('R407C', 263.15)", "TDewP('R134a', 3E5)", "PDEWT('R22', 270)"};

std::string Model(int calls) {
    std::string text;
    const int kinds = static_cast<int>(std::size(kCalls));
    for (int line = 0; line < calls / 2; ++line) {
        text += "y" + std::to_string(line + 1) + " = " + kCalls[(2 * line) % kinds] + " + " +
                kCalls[(2 * line + 1) % kinds] + "\r\n";
    }
    return text;
}

// Processor seconds of the best of three compiles and solves; negative after an error.
double BestSeconds(HeadlessSession& session, const std::string& text) {
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        session.Editor().SetText(text);
        ClearErrorState();
        const TBenchTimes t = TimeBenchStep(
            [&] { CompileEquations(session.Editor().Text(), TCompileOptions{.Intent = TCompileIntent::Solve}); });
        if (ErrorCode > 0) {
            std::fprintf(stderr, "coldmere_model_size_bench: the model stopped with error %d: %s\n", ErrorCode,
                         ErrorBoxText(ErrorCode).c_str());
            return -1;
        }
        if (best < 0 || t.cpu < best) best = t.cpu;
    }
    return best;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "coldmere_model_size_bench")) return 1;
    const int small = 1000, large = 10000;
    const double smallSeconds = BestSeconds(session, Model(small));
    const double largeSeconds = BestSeconds(session, Model(large));
    if (smallSeconds <= 0 || largeSeconds <= 0) return 1;
    const double smallPerCall = smallSeconds / small, largePerCall = largeSeconds / large;
    const double ratio = largePerCall / smallPerCall;
    std::printf("coldmere_model_size_bench: refrigerant library calls of one input, one equation a line\n");
    std::printf("  %6d calls: %8.1f us per call (compile and solve, processor time)\n", small, 1e6 * smallPerCall);
    std::printf("  %6d calls: %8.1f us per call\n", large, 1e6 * largePerCall);
    std::printf("  ratio %.2f (goal: at most %.2f) %s\n", ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT MET");
    return 0;
}
