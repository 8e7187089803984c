// Models of many small arrays: N arrays of 10 elements (a1[1..10] .. aN[1..10], each
// element an explicit assignment), compiled and solved as the Solve command does,
// which ends by filling the Arrays table with a column for each array; then the
// Solution window's layout and SAVESOL of the same results with the Arrays window
// turned off, so that they list every element. Beside each, the same number of
// equations in one array. Prints, for each N, the processor time (best of 3) and
// the instructions (callgrind, counted in a second run of the program under valgrind)
// of the solve and of the layout and SAVESOL together, and the growth from the
// smallest N to the largest beside the goal (at most N^1.1). Arguments: the values of
// N (default 125 250 500 1000).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "windows/SolutionContent.h"

namespace {

using namespace qel;

constexpr int kElements = 10;

std::string ModelText(int arrays, bool oneArray) {
    std::string text = "{ " + std::to_string(arrays) + " arrays of " + std::to_string(kElements) + " }\r\n";
    for (int k = 1; k <= arrays; ++k)
        for (int i = 1; i <= kElements; ++i) {
            const int n = (k - 1) * kElements + i;
            text += (oneArray ? "a[" + std::to_string(n) : "a" + std::to_string(k) + "[" + std::to_string(i)) +
                    "] = " + std::to_string(i) + " + " + std::to_string(k) + "/1000\r\n";
        }
    return text;
}

struct TTimes {
    double solve = -1;
    double results = -1;
};

std::string Label(int arrays, bool oneArray, const char* step) {
    return std::to_string(arrays) + (oneArray ? " in one array " : " arrays ") + step;
}

bool RunOnce(int arrays, bool oneArray, const std::string& saved, TTimes& times) {
    const std::string text = ModelText(arrays, oneArray);
    Preferences.UseArraysWindow = 1;
    ResetModel();  // every compile from scratch: an unchanged statement would be kept
    ClearErrorState();
    CountedStep(Label(arrays, oneArray, "solve"),
                [&] { times.solve = TimeBenchStep([&] { CompileEquations(text, TCompileOptions{}); }).cpu; });
    if (ErrorCode != 0 || !TableForms[ArraysTableKind] || TableCols[ArraysTableKind] != (oneArray ? 1 : arrays)) {
        std::fprintf(stderr, "many_arrays_bench: no Arrays table of %d columns (error %d)\n", oneArray ? 1 : arrays,
                     ErrorCode);
        return false;
    }
    Preferences.UseArraysWindow = 0;
    bool written = false;
    CountedStep(Label(arrays, oneArray, "results"), [&] {
        times.results = TimeBenchStep([&] {
                            LayoutSolution(120, true, 0);
                            written = SaveSolution(saved, false);
                        }).cpu;
    });
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    std::string arguments;
    for (int a = 1; a < argc; ++a) {
        sizes.push_back(std::atoi(argv[a]));
        arguments += std::string(" ") + argv[a];
    }
    if (sizes.empty()) sizes = {125, 250, 500, 1000};

    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "many_arrays_bench")) return 1;
    const std::string saved =
        (std::filesystem::temp_directory_path() / ("qel_many_arrays_" + std::to_string(::getpid()) + ".txt")).string();

    std::map<std::string, TTimes> best;
    for (int n : sizes)
        for (bool oneArray : {false, true}) {
            TTimes& b = best[Label(n, oneArray, "")];
            for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
                TTimes t;
                if (!RunOnce(n, oneArray, saved, t)) return 1;
                if (b.solve < 0 || t.solve < b.solve) b.solve = t.solve;
                if (b.results < 0 || t.results < b.results) b.results = t.results;
            }
        }
    std::filesystem::remove(saved);
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts = CountBenchInstructions(arguments);
    std::printf("many_arrays_bench: N arrays of %d elements, beside the same equations in one array\n", kElements);
    std::printf("%-24s %14s %10s %16s %10s\n", "model", "solve instr.", "cpu s", "results instr.", "cpu s");
    for (int n : sizes)
        for (bool oneArray : {false, true}) {
            const TTimes& t = best[Label(n, oneArray, "")];
            std::printf("%-24s %13sM %10.4f %15sM %10.4f\n", Label(n, oneArray, "").c_str(),
                        MillionsText(counts, Label(n, oneArray, "solve")).c_str(), t.solve,
                        MillionsText(counts, Label(n, oneArray, "results")).c_str(), t.results);
        }
    if (sizes.size() > 1 && sizes.back() > sizes.front()) {
        const double span = std::log(double(sizes.back()) / sizes.front());
        for (const char* step : {"solve", "results"}) {
            const auto a = counts.find(Label(sizes.front(), false, step)), b = counts.find(Label(sizes.back(), false, step));
            const TTimes &ta = best[Label(sizes.front(), false, "")], &tb = best[Label(sizes.back(), false, "")];
            const double timeGrowth = std::log(step[0] == 's' ? tb.solve / ta.solve : tb.results / ta.results) / span;
            double growth = timeGrowth;
            std::printf("growth of the %s, N = %d to %d: time N^%.2f", step, sizes.front(), sizes.back(), timeGrowth);
            if (a != counts.end() && b != counts.end()) {
                growth = std::log(b->second / a->second) / span;
                std::printf(", instructions N^%.2f", growth);
            }
            std::printf("  (goal at most N^1.1: %s)\n", growth <= 1.1 ? "met" : "NOT MET");
        }
    }
    return 0;
}
