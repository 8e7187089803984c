// Compiles a generated Equations text of 9,000 equations (comments, continuation
// lines and statement separators included) and prints equations per second: once
// from scratch and once more with every statement unchanged, when each keeps its
// compiled code. Arguments: the number of equations (default 9,000; at most 9,000,
// as a model holds 10,000 variables), "scratch" to leave out the second compile
// (for a profiler), and "separate" or "interleaved" to compile two arrays of N/2
// elements instead, a[i] = i and b[i] = a[i]*2, set in two DUPLICATE blocks or in one
// (either order must cost the same). Prints wall and processor time: on a busy
// machine the second is the steadier.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "shell/HeadlessSession.h"
#include "platform/HeadlessPlatform.h"
#include "windows/EquationTextBuffer.h"

namespace {

int kEquations = 9000;

enum class TArrayOrder { None, Separate, Interleaved };

std::string Name(int i) { return "x" + std::to_string(i); }

std::string Equation(int i) {
    if (i <= 2) return Name(i) + " = " + std::to_string(i) + ".5";
    switch (i % 4) {
        case 0: return Name(i) + " = " + Name(i - 1) + " * 1.0001 + (1 + " + Name(i - 2) + ")^0.5";
        case 1: return Name(i) + " = -" + Name(i - 1) + "^2 / (3 + " + Name(i - 2) + "^2)";
        case 2: return Name(i) + " = (" + Name(i - 1) + " + " + Name(i - 2) + ") / 2";
        default: return "2 * " + Name(i) + " - 1 = -" + Name(i - 1) + "/1000 + 3.25E-2";
    }
}

std::string GenerateText() {
    std::string text = "{ Generated model: " + std::to_string(kEquations) + " equations }\r\n";
    int i = 1;
    while (i <= kEquations) {
        if (i % 5 == 0 && i < kEquations) {
            text += Equation(i) + "; " + Equation(i + 1) + "\r\n";  // two on one line
            i += 2;
            continue;
        }
        std::string eq = Equation(i);
        if (i % 7 == 0) {
            std::size_t cut = eq.find('=') + 1;
            eq = eq.substr(0, cut) + " &\r\n    " + eq.substr(cut);  // continued
        }
        if (i % 3 == 0) eq += "  \"equation " + std::to_string(i) + "\"";
        text += eq + "\r\n";
        ++i;
    }
    return text;
}

// Two arrays, each of half the equations, set by DUPLICATE blocks.
std::string GenerateArrayText(TArrayOrder order) {
    const std::string half = std::to_string(kEquations / 2);
    const std::string first = "  a[i] = i\r\n";
    const std::string second = "  b[i] = a[i]*2\r\n";
    const std::string open = "DUPLICATE i = 1, " + half + "\r\n";
    if (order == TArrayOrder::Separate) return open + first + "END\r\n" + open + second + "END\r\n";
    return open + first + second + "END\r\n";
}

qel::TBenchTimes CompileSeconds() {
    qel::ClearErrorState();
    qel::EquationsCompiled = 0;
    return qel::TimeBenchStep([] {
        qel::CompileEquations(qel::EquationWindow().Text(), qel::TCompileOptions{.Intent = qel::TCompileIntent::CompileOnly});
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qel;
    bool scratchOnly = false;
    TArrayOrder arrays = TArrayOrder::None;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "scratch") == 0) {
            scratchOnly = true;
        } else if (std::strcmp(argv[i], "separate") == 0) {
            arrays = TArrayOrder::Separate;
        } else if (std::strcmp(argv[i], "interleaved") == 0) {
            arrays = TArrayOrder::Interleaved;
        } else if (const int n = std::atoi(argv[i]); n >= 10 && n <= 9000) {
            kEquations = n;
        } else {
            std::fprintf(stderr, "usage: compile_bench [EQUATIONS (10..9000)] [scratch] [separate|interleaved]\n");
            return 2;
        }
    }
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "compile_bench")) return 1;
    EquationTextBuffer& editor = session.Editor();
    editor.SetText(arrays == TArrayOrder::None ? GenerateText() : GenerateArrayText(arrays));

    const TBenchTimes fresh = CompileSeconds();
    if (ErrorCode != 0) {
        std::fprintf(stderr, "compile_bench: error %d: %s\n", ErrorCode, MessageText.c_str());
        return 1;
    }
    int count = 0;
    for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next) ++count;
    std::printf("compile_bench: %d equations, %d characters, %d lines\n", count, editor.TextLength(),
                editor.LineCount());
    auto show = [count](const char* title, const TBenchTimes& t) {
        std::printf("  %-24s %8.3f s  %10.0f equations/s   processor %8.3f s  %10.0f equations/s\n", title,
                    t.wall, count / t.wall, t.cpu, count / t.cpu);
    };
    show("compile from scratch:", fresh);
    // The target holds for one core: the processor time, not the wall time of a busy machine.
    constexpr double kGoal = 100000;
    std::printf("  goal: at least %.0f equations/s from scratch (processor time): %s\n", kGoal,
                count / fresh.cpu >= kGoal ? "met" : "NOT MET");
    if (scratchOnly) return 0;
    const TBenchTimes again = CompileSeconds();
    if (ErrorCode != 0) {
        std::fprintf(stderr, "compile_bench: error %d on the second compile: %s\n", ErrorCode, MessageText.c_str());
        return 1;
    }
    show("compile, all unchanged:", again);
    return 0;
}
