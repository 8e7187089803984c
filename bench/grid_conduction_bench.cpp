// Steady conduction on a square grid: k x k unknowns T[i,j], five-point differences
// written once in a nested DUPLICATE, the edges fixed, a uniform source; one linear
// block of k^2 unknowns, compiled and solved as the Solve command does. For each k
// (default 30, 60 and 97: 900, 3,600 and 9,409 unknowns) prints the instructions of the
// solve (structural analysis, Jacobian, factorisation; callgrind, counted in a second
// run under valgrind) and its processor time in five rounds, each paired with a run of the
// SciPy peer (bench/scipy/grid_conduction.py: scipy.sparse.linalg.spsolve on the same
// system) right after it, with the medians and the median of the paired ratios. Then
// the growth of the instructions from the smallest to the largest grid. Last, the
// largest grid as a user solves it: a fresh `qelsolve --stats` (the one beside this
// program) on the model file, seven rounds, each paired with spsolve. Goals: the
// largest grid's solve within 3 times SciPy's spsolve, and growing at most as N^1.25;
// in a fresh process, its structural analysis and solve within 2 times spsolve.
// Arguments: the grid sides k (each at least 3).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "bench/BenchInstructions.h"
#include "bench/BenchPeers.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveObserver.h"

namespace {

using namespace qel;

constexpr int kRounds = 5;
constexpr double kGoalRatio = 3.0;
constexpr double kGoalExponent = 1.25;
constexpr int kFreshRounds = 7;
constexpr double kGoalFreshRatio = 2.0;
constexpr double kGoalInstructions = 450e6;

std::string ModelText(int k) {
    const char* lines[] = {"N = ", "q = 1000", "k = 15", "h = 0.01", "DUPLICATE j = 1, N", "  T[0,j] = 100",
                           "  T[N+1,j] = 20", "  T[j,0] = 50", "  T[j,N+1] = 20", "END", "DUPLICATE i = 1, N",
                           "  DUPLICATE j = 1, N",
                           "    T[i-1,j] + T[i+1,j] + T[i,j-1] + T[i,j+1] - 4*T[i,j] = -q*h^2/k", "  END", "END"};
    std::string text = "{ steady conduction on a grid of " + std::to_string(k) + " x " + std::to_string(k) + " }\r\n";
    for (const char* line : lines) text += std::string(line) + (line == lines[0] ? std::to_string(k) : "") + "\r\n";
    return text;
}

struct TSolveRun {
    double seconds = -1;  // the solve alone, the compile left out
    double middle = 0;    // T at the middle of the grid
    int iterations = 0;   // Newton iterations of the solve
};

// Hears the solve's Newton iterations, passing everything on to the observer the
// Solve command has (the progress dialog's). Valgrind computes long double arithmetic
// in 64 bits, where a linear block's first step falls short of the residual criterion
// that it meets in the 80 bits the program computes with: under callgrind the solve
// takes a second Newton pass that the program itself never takes. With firstPassOnly
// the counting stops while a second pass runs (it goes on for what follows the
// iteration), so that the count is that of the solve as the program runs it.
class TPassObserver : public TSolveObserver {
public:
    explicit TPassObserver(bool firstPassOnly) : firstPassOnly_(firstPassOnly) {}
    void Progress(const TSolveProgress& progress) override {
        // Only a block's own events count its iterations (the ones before carry what
        // the single-unknown pass left there).
        if (progress.Event == TSolveEvent::BlockStarted) inBlock_ = true;
        if (firstPassOnly_ && inBlock_ && !paused_ && progress.Event == TSolveEvent::Step && progress.Iteration >= 2)
            Toggle();
        dialog_.Progress(progress);
    }
    bool AbortRequested() override { return dialog_.AbortRequested(); }
    bool ContinueAfterNotConverged(const TSolveSummary& attempt) override {
        return dialog_.ContinueAfterNotConverged(attempt);
    }
    void Finished(const TSolveSummary& summary) override {
        iterations_ = summary.Iterations;
        if (paused_) Toggle();
        dialog_.Finished(summary);
    }
    void MemoryShort() override { dialog_.MemoryShort(); }
    int Iterations() const { return iterations_; }

private:
    void Toggle() {
        paused_ = !paused_;
#if QEL_BENCH_CALLGRIND
        if (BenchCounting()) CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    TProgressObserver dialog_;
    bool firstPassOnly_;
    bool paused_ = false;
    bool inBlock_ = false;
    int iterations_ = 0;
};

// Compiles and solves from scratch; the solve is timed (and in the counting run
// counted) inside the compile's hand-over to the solver.
TSolveRun SolveGrid(int k, const std::string& label, bool firstPassOnly = false) {
    TSolveRun run;
    ResetModel();
    ClearErrorState();
    const std::function<void(TCompileIntent)> dispatch = CompileHooks.SolveDispatcher;
    TPassObserver passes(firstPassOnly);
    TSolveObserver* const observer = SolveDispatchHooks.Observer;
    SolveDispatchHooks.Observer = &passes;
    CompileHooks.SolveDispatcher = [&](TCompileIntent intent) {
        CountedStep(label, [&] { run.seconds = TimeBenchStep([&] { dispatch(intent); }).cpu; });
    };
    CompileEquations(ModelText(k), TCompileOptions{});
    CompileHooks.SolveDispatcher = dispatch;
    SolveDispatchHooks.Observer = observer;
    run.iterations = passes.Iterations();
    // The solve runs only after a compile without error.
    if (run.seconds < 0) {
        std::fprintf(stderr, "grid_conduction_bench: the grid of %d x %d did not compile\n", k, k);
        return run;
    }
    // A solve that failed leaves the middle far from SciPy's, which the table shows.
    const int m = (k + 1) / 2;
    const int32_t index = FindVariable("T[" + std::to_string(m) + "," + std::to_string(m) + "]");
    run.middle = index > 0 ? static_cast<double>(MainModule->Variables[static_cast<std::size_t>(index)]->Value) : 0;
    return run;
}

bool RunPeer(const std::string& command, TSolveRun& run) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    const bool ok = std::fscanf(pipe, "%lf %lf", &run.seconds, &run.middle) == 2;
    ::pclose(pipe);
    return ok;
}

// A fresh qelsolve (the one beside this program) on the grid's model file, as a user
// runs it: the processor milliseconds of its structural analysis and solve, read from
// --stats; -1 when it cannot run.
double FreshProcessSolve(const std::string& qelsolve, const std::string& model) {
    const std::string command = qelsolve + " --stats " + model + " 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[512] = "";
    double ms = -1;
    while (std::fgets(line, sizeof line, pipe))
        if (const char* at = std::strstr(line, "structural analysis and solve "))
            if (std::sscanf(at, "structural analysis and solve %lf ms", &ms) != 1) ms = -1;
    ::pclose(pipe);
    return ms;
}

// The largest grid as a user solves it, a fresh qelsolve each round (the model file
// read, compiled and solved: new memory throughout), its structural analysis and
// solve paired with SciPy's spsolve. False when a run failed.
bool FreshProcessRounds(int k) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path qelsolve = fs::read_symlink("/proc/self/exe", ec).parent_path() / "qelsolve";
    const std::string peer = SciPyPeerCommand("grid_conduction.py", std::to_string(k));
    if (!fs::exists(qelsolve, ec) || peer.empty()) {
        std::printf("  fresh process: not measured (no qelsolve beside this program, or no SciPy)\n");
        return true;
    }
    const fs::path model = fs::temp_directory_path() / ("qel_grid_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(model, std::ios::binary) << ModelText(k);
    std::vector<double> ours, theirs, ratios;
    for (int round = 0; round < kFreshRounds; ++round) {
        const double ms = FreshProcessSolve(qelsolve.string(), model.string());
        TSolveRun scipy;
        if (ms < 0 || !RunPeer(peer, scipy)) break;
        ours.push_back(ms);
        theirs.push_back(1e3 * scipy.seconds);
        ratios.push_back(ms / (1e3 * scipy.seconds));
    }
    fs::remove(model, ec);
    if (ours.size() < kFreshRounds) {
        std::fprintf(stderr, "grid_conduction_bench: qelsolve --stats or the SciPy peer failed on the %d x %d grid\n", k, k);
        return false;
    }
    const double ratio = MedianOf(ratios);
    std::printf("  fresh qelsolve, %d x %d, %d rounds: structural analysis and solve %.1f ms, spsolve %.1f ms of "
                "processor time (medians); paired ratio %.2f (rounds", k, k, kFreshRounds, MedianOf(ours),
                MedianOf(theirs), ratio);
    for (const double r : ratios) std::printf(" %.2f", r);
    std::printf(")\n  goal: in a fresh process at most %.0f times SciPy's spsolve: %s\n", kGoalFreshRatio,
                ratio <= kGoalFreshRatio ? "met" : "NOT MET");
    return true;
}

std::string Label(int k) { return "grid " + std::to_string(k); }
std::string FirstPassLabel(int k) { return "grid " + std::to_string(k) + " first pass"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sides;
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        const int k = std::atoi(argv[i]);
        if (k < 3) {
            std::fprintf(stderr, "usage: bench_grid_conduction_bench [K ...]  (grid sides, each at least 3)\n");
            return 2;
        }
        sides.push_back(k);
        arguments += std::string(" ") + argv[i];
    }
    if (sides.empty()) sides = {30, 60, 97};

    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "grid_conduction_bench")) return 1;
    if (BenchCounting()) {
        for (const int k : sides) {
            SolveGrid(k, Label(k));
            SolveGrid(k, FirstPassLabel(k), true);
        }
        return 0;
    }
    const std::map<std::string, double> counted = CountBenchInstructions(arguments);
    // The count of each grid's solve as the program runs it: of its first pass where
    // the program's own solve took one Newton iteration.
    std::map<std::string, double> counts;

    std::printf("grid_conduction_bench: five-point conduction grid, one linear block; %d rounds, each Qel's solve "
                "then SciPy's spsolve; processor times\n", kRounds);
    std::printf("  %6s %10s %10s %14s %12s %12s %10s  %s\n", "k", "unknowns", "iterations", "instructions",
                "Qel solve", "spsolve", "Qel/SciPy", "T middle (Qel, SciPy)");
    double lastRatio = -1;
    std::string whole;
    for (const int k : sides) {
        const std::string peer = SciPyPeerCommand("grid_conduction.py", std::to_string(k));
        std::vector<double> ours, theirs, ratios;
        TSolveRun qel, scipy;
        for (int round = 0; round < kRounds; ++round) {
            qel = SolveGrid(k, Label(k));
            if (qel.seconds < 0) return 1;
            ours.push_back(qel.seconds);
            if (!peer.empty() && RunPeer(peer, scipy)) {
                theirs.push_back(scipy.seconds);
                ratios.push_back(qel.seconds / scipy.seconds);
            }
        }
        const auto found = counted.find(qel.iterations == 1 ? FirstPassLabel(k) : Label(k));
        if (found != counted.end()) counts[Label(k)] = found->second;
        whole += (whole.empty() ? "" : " / ") + MillionsText(counted, Label(k));
        lastRatio = MedianOf(ratios);
        char peerText[64] = "no SciPy";
        if (!theirs.empty()) std::snprintf(peerText, sizeof peerText, "%9.1f ms", 1e3 * MedianOf(theirs));
        const bool agree = theirs.empty() || std::fabs(qel.middle - scipy.middle) <= 1e-9 * std::fabs(scipy.middle);
        std::printf("  %6d %10d %10d %13sM %9.1f ms %12s %10.2f  %.10g, %.10g%s\n", k, k * k, qel.iterations,
                    MillionsText(counts, Label(k)).c_str(), 1e3 * MedianOf(ours), peerText, lastRatio, qel.middle,
                    theirs.empty() ? 0.0 : scipy.middle, agree ? "" : "  DIFFER");
    }
    std::printf("  (instructions of the solve as the program runs it; under valgrind, whose long double arithmetic "
                "has 64 bits, a one-iteration solve takes a second pass: %sM with it)\n", whole.c_str());
    std::printf("  goal: the largest grid's solve at most %.0f times SciPy's spsolve: %s\n", kGoalRatio,
                lastRatio < 0 ? "no SciPy, not measured" : lastRatio <= kGoalRatio ? "met" : "NOT MET");
    if (const auto largest = counts.find(Label(sides.back())); largest != counts.end() && sides.back() == 97)
        std::printf("  goal: the 97 x 97 grid's solve, one factorisation, at most %.0fM instructions: %.1fM, %s\n",
                    kGoalInstructions / 1e6, largest->second / 1e6,
                    largest->second <= kGoalInstructions ? "met" : "NOT MET");
    const auto low = counts.find(Label(sides.front())), high = counts.find(Label(sides.back()));
    if (sides.size() > 1 && low != counts.end() && high != counts.end()) {
        const double exponent = std::log(high->second / low->second) /
                                std::log(static_cast<double>(sides.back()) * sides.back() / (sides.front() * sides.front()));
        std::printf("  goal: instructions growing at most as N^%.2f from %d to %d unknowns: N^%.2f, %s\n", kGoalExponent,
                    sides.front() * sides.front(), sides.back() * sides.back(), exponent,
                    exponent <= kGoalExponent ? "met" : "NOT MET");
    } else {
        std::printf("  goal: growth at most N^%.2f: not measured (no valgrind, or one size)\n", kGoalExponent);
    }
    return FreshProcessRounds(sides.back()) ? 0 : 1;
}
