// Solve Table over a Parametric table whose every run solves one block of N coupled
// nonlinear equations (default N = 300, 200 runs): x_i^3 + x_i - 0.3 x_(i-1) -
// 0.3 x_(i+1) = a + i/10, the input a entered in every run (1 to 10), x1 and xN
// calculated columns, every run from the same guesses. Beside it the SciPy peer
// (bench/scipy/table_banded.py): Newton's method with the analytic tridiagonal Jacobian
// and solve_banded over the same runs. Five rounds, each the table then the peer; prints
// the processor milliseconds a run of each, their paired ratio (median) and the
// instructions of a table run (callgrind, counted in a second run under valgrind), and
// checks the last run against the peer's. Goal: a run at most 2 times the peer's.
//   bench_table_block_bench [N [RUNS]]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/BenchInstructions.h"
#include "bench/BenchPeers.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"

namespace {

using namespace qel;

constexpr int kRounds = 5;
constexpr double kGoalRatio = 2.0;
constexpr long double kGuess = 1;

std::string X(int i) { return "x" + std::to_string(i); }

std::string ModelText(int n) {
    std::string text = "{ " + std::to_string(n) + " coupled nonlinear equations }\r\n";
    for (int i = 1; i <= n; ++i) {
        std::string eq = X(i) + "^3 + " + X(i);
        if (i > 1) eq += " - 0.3*" + X(i - 1);
        if (i < n) eq += " - 0.3*" + X(i + 1);
        text += eq + " = a + " + std::to_string(i) + "/10\r\n";
    }
    return text;
}

Extended InputOfRun(int run, int runs) { return runs > 1 ? 1 + 9.0L * (run - 1) / (runs - 1) : 1; }

std::unique_ptr<TTableForm> MakeTable(int n, int runs) {
    ParametricColumnVars.clear();
    for (const std::string& name : {std::string("a"), X(1), X(n)})
        ParametricColumnVars.push_back(static_cast<int16_t>(FindVariable(name)));
    TableRows[ParametricTableKind] = runs;
    TableCols[ParametricTableKind] = 3;
    std::unique_ptr<TTableForm> table = TTableForm::Create(ParametricTableKind);
    if (!table) return table;
    for (int r = 1; r <= runs; ++r) table->SetmyCell(ParametricTableKind, r, 1, InputOfRun(r, runs), 1);
    return table;
}

// Processor seconds of one Solve Table over every run; -1 after an error or a cell
// left blank.
double SolveTableOnce(TTableForm& table, const std::string& text, int runs) {
    FirstRun = 1;
    LastRun = runs;
    ClearErrorState();
    double seconds = 0;
    CountedStep("table", [&] { seconds = TimeBenchStep([&] { RunSolveTable(text); }).cpu; });
    if (BenchStepFailed("table_block_bench", "Solve Table")) return -1;
    for (int r = 1; r <= runs; ++r)
        for (int c = 2; c <= 3; ++c)
            if (table.GetMyCell(r, c, CellWantsNumber) == BlankValue) {
                std::fprintf(stderr, "table_block_bench: run %d column %d left blank\n", r, c);
                return -1;
            }
    return seconds;
}

struct TPeerRun {
    double seconds = -1;
    double first = 0, last = 0;  // x1 and xN of the last run
};

TPeerRun RunPeer(const std::string& command) {
    TPeerRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lf %lf %lf", &run.seconds, &run.first, &run.last) != 3) run.seconds = -1;
        ::pclose(pipe);
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
    if (n < 2 || n > 9000 || runs < 1 || runs > 100000) {
        std::fprintf(stderr, "usage: bench_table_block_bench [N [RUNS]]  (2 to 9000 equations, 1 to 100000 runs)\n");
        return 2;
    }
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "table_block_bench")) return 1;
    const std::string text = ModelText(n);
    ClearErrorState();
    CompileEquations(text, TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    if (BenchStepFailed("table_block_bench", "compile")) return 1;
    std::unique_ptr<TTableForm> table = MakeTable(n, runs);
    if (!table) return 1;
    SolveTableOptions.UpdateGuesses = 0;
    if (BenchCounting()) return SolveTableOnce(*table, text, runs) < 0 ? 1 : 0;

    const std::string peer = SciPyPeerCommand("table_banded.py", std::to_string(runs) + " " + std::to_string(n) + " " +
                                                                    std::to_string(static_cast<double>(kGuess)));
    std::vector<double> ours, theirs, ratios;
    TPeerRun last;
    for (int round = 0; round < kRounds; ++round) {
        const double seconds = SolveTableOnce(*table, text, runs);
        if (seconds < 0) return 1;
        ours.push_back(seconds);
        if (peer.empty()) continue;
        const TPeerRun p = RunPeer(peer);
        if (p.seconds <= 0) continue;
        last = p;
        theirs.push_back(p.seconds);
        ratios.push_back(seconds / p.seconds);
    }
    const std::map<std::string, double> counts = CountBenchInstructions(argc > 1 ? std::string(" ") + argv[1] +
                                                                                       (argc > 2 ? std::string(" ") + argv[2] : "")
                                                                                 : "");
    const auto counted = counts.find("table");

    const double x1 = static_cast<double>(table->GetMyCell(runs, 2, CellWantsNumber));
    const double xn = static_cast<double>(table->GetMyCell(runs, 3, CellWantsNumber));
    std::printf("table_block_bench: %d runs of one block of %d coupled nonlinear equations, the same guesses every run; "
                "%d rounds, each the table then the SciPy peer\n",
                runs, n, kRounds);
    std::printf("  Solve Table   %8.3f ms a run (median)", 1e3 * MedianOf(ours) / runs);
    if (counted != counts.end()) std::printf(", %.2fM instructions a run", counted->second / runs / 1e6);
    std::printf("; last run x1 = %.12g, x%d = %.12g\n", x1, n, xn);
    if (theirs.empty()) {
        std::printf("  banded Newton loop: not run (no python3 with SciPy)\n");
        return 0;
    }
    std::printf("  banded Newton %8.3f ms a run (median); last run x1 = %.12g, x%d = %.12g\n",
                1e3 * MedianOf(theirs) / runs, last.first, n, last.last);
    const bool agree = std::fabs(x1 - last.first) <= 1e-6 * std::max(1.0, std::fabs(x1)) &&
                       std::fabs(xn - last.last) <= 1e-6 * std::max(1.0, std::fabs(xn));
    std::printf("  the last runs agree to 1E-6: %s\n", agree ? "yes" : "NO");
    const double ratio = MedianOf(ratios);
    std::printf("  Solve Table / banded Newton: %.2f (paired median; rounds", ratio);
    for (double r : ratios) std::printf(" %.2f", r);
    std::printf(")\n  goal: a run at most %.1f times the banded Newton loop's: %s\n", kGoalRatio,
                ratio <= kGoalRatio ? "met" : "NOT MET");
    return agree ? 0 : 1;
}
