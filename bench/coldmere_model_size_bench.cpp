// Models that call the refrigerant library's routines of one numeric input, written
// one equation per line as a user writes them (two calls on each line, the names in
// their listed case and in capitals), with 1,000 and with 10,000 calls, each model
// compiled and solved from scratch. Each line's inputs differ a little from the last
// line's, so that every call does the library's work (no call finds an earlier one's
// result). A call must cost the same whatever the size of the model: the goal is a
// ratio of at most 1.25 between the instructions a call of the larger model and of the
// smaller (callgrind, counted in a second run of the program under valgrind). The
// processor time a call (best of 3) is printed beside, and that of the same lines with
// two built-in functions in place of the library's, to tell the model's share of the
// time's growth from the calls'. The work a call is the same at both sizes; what grows
// in time is not that work (most likely the larger model's memory and the library's
// data competing for the processor's caches), and on a shared machine it varies from
// run to run.
#include <cstdio>
#include <map>
#include <string>
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/model/ModelStore.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr double kGoalRatio = 1.25;

// The functions of one numeric input the model calls, in turn, with their input at
// the first line and its step from line to line (Tck's input is not used).
struct TCall {
    const char* head;  // up to the input
    double input;
    double step;
};
const TCall kCalls[] = {{"Tck('R22', ", 0, 0},          {"PDewT('R22', ", 250, 1E-3},
                        {"VBubT('R12', ", 260, 1E-3},   {"PBubT('R407C', ", 263.15, 1E-3},
                        {"TDewP('R134a', ", 3E5, 2},     {"PDEWT('R22', ", 270, 1E-3}};

std::string CallText(int k, int line) {
    const TCall& c = kCalls[k % static_cast<int>(std::size(kCalls))];
    char input[32];
    std::snprintf(input, sizeof input, "%.6f", c.input + c.step * line);
    return std::string(c.head) + input + ")";
}

// The same lines with two built-in functions in place of the library's: what a line
// costs without the library, at the two sizes.
std::string PlainText(int k, int line) {
    char text[48];
    std::snprintf(text, sizeof text, k % 2 ? "exp(%.6f)" : "sqrt(%.6f)", 1 + 1E-6 * line);
    return text;
}

std::string Model(int calls, bool library = true) {
    std::string text;
    auto call = library ? CallText : PlainText;
    for (int line = 0; line < calls / 2; ++line)
        text += "y" + std::to_string(line + 1) + " = " + call(2 * line, line) + " + " + call(2 * line + 1, line) +
                "\r\n";
    return text;
}

// Processor seconds of the best of three compiles and solves, each of a fresh model;
// negative after an error.
double BestSeconds(HeadlessSession& session, const std::string& text, const std::string& label) {
    double best = -1;
    for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
        ResetModel();  // an unchanged statement of the last round would be kept, its calls not made
        session.Editor().SetText(text);
        ClearErrorState();
        double cpu = 0;
        CountedStep(label, [&] {
            cpu = TimeBenchStep([&] {
                CompileEquations(session.Editor().Text(), TCompileOptions{.Intent = TCompileIntent::Solve});
            }).cpu;
        });
        if (BenchStepFailed("coldmere_model_size_bench", label)) return -1;
        if (best < 0 || cpu < best) best = cpu;
    }
    return best;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "coldmere_model_size_bench")) return 1;
    const int sizes[] = {1000, 10000};
    // The library is loaded by the first model that names one of its routines: not a call's cost.
    if (BestSeconds(session, Model(10), "load") < 0) return 1;
    double seconds[2] = {}, plainSeconds[2] = {};
    for (int k = 0; k < 2; ++k) {
        seconds[k] = BestSeconds(session, Model(sizes[k]), std::to_string(sizes[k]));
        plainSeconds[k] = BestSeconds(session, Model(sizes[k], false), "plain " + std::to_string(sizes[k]));
        if (seconds[k] <= 0 || plainSeconds[k] <= 0) return 1;
    }
    if (BenchCounting()) return 0;
    const std::map<std::string, double> counts = CountBenchInstructions("");
    std::printf("coldmere_model_size_bench: refrigerant library calls of one input, one equation a line,\n"
                "compiled and solved from scratch\n");
    double perCall[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const auto found = counts.find(std::to_string(sizes[k]));
        if (found != counts.end()) perCall[k] = found->second / sizes[k];
        char instructions[32] = "-";
        if (perCall[k] > 0) std::snprintf(instructions, sizeof instructions, "%.0f", perCall[k]);
        std::printf("  %6d calls: %8s instructions a call, %6.1f us a call (processor time)\n", sizes[k],
                    instructions, 1e6 * seconds[k] / sizes[k]);
    }
    const double time = (seconds[1] / sizes[1]) / (seconds[0] / sizes[0]);
    const double plainTime = (plainSeconds[1] / sizes[1]) / (plainSeconds[0] / sizes[0]);
    std::printf("  the same lines with sqrt and exp in place of the library's routines: %.2f us a call at %d, "
                "%.2f at %d, ratio in processor time %.2f\n",
                1e6 * plainSeconds[0] / sizes[0], sizes[0], 1e6 * plainSeconds[1] / sizes[1], sizes[1], plainTime);
    if (perCall[0] > 0 && perCall[1] > 0) {
        const double ratio = perCall[1] / perCall[0];
        std::printf("  ratio %.2f in instructions (goal: at most %.2f): %s; in processor time %.2f\n", ratio,
                    kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT MET", time);
    } else {
        std::printf("  ratio in processor time %.2f (instructions not counted: no valgrind)\n", time);
    }
    return 0;
}
