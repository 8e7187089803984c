// Solve Table over a Parametric table of 1,000 runs: a model of 20 nonlinear
// equations in x1..x20, coupled as neighbours (x_i^3 + x_i - 0.3 x_(i-1) - 0.3 x_(i+1)
// = a + i/10, so one block of 20 unknowns), with the input a entered in every run (1
// to 10) and the 20 unknowns as calculated columns. Each run is solved from the same
// guesses, as the command does with its "Update guess values" option off, and once
// more with it on. Prints runs per processor second (best of 3) and the largest residual of the
// last run, and checks that every cell was filled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <map>
#include "bench/BenchTimer.h"
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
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

constexpr int kUnknowns = 20;
constexpr int kRuns = 1000;

std::string X(int i) { return "x" + std::to_string(i); }

std::string GenerateText() {
    std::string text = "{ " + std::to_string(kUnknowns) + " coupled nonlinear equations }\r\n";
    for (int i = 1; i <= kUnknowns; ++i) {
        std::string eq = X(i) + "^3 + " + X(i);
        if (i > 1) eq += " - 0.3*" + X(i - 1);
        if (i < kUnknowns) eq += " - 0.3*" + X(i + 1);
        eq += " = a + " + std::to_string(i) + "/10";
        text += eq + "\r\n";
    }
    return text;
}

// The Parametric table: a entered in every run, x1..x20 to be calculated.
std::unique_ptr<TTableForm> MakeTable() {
    ParametricColumnVars.clear();
    ParametricColumnVars.push_back(static_cast<int16_t>(FindVariable("a")));
    for (int i = 1; i <= kUnknowns; ++i) ParametricColumnVars.push_back(static_cast<int16_t>(FindVariable(X(i))));
    TableRows[ParametricTableKind] = kRuns;
    TableCols[ParametricTableKind] = kUnknowns + 1;
    std::unique_ptr<TTableForm> table = TTableForm::Create(ParametricTableKind);
    if (!table) return table;
    for (int r = 1; r <= kRuns; ++r) table->SetmyCell(ParametricTableKind, r, 1, 1 + 9.0L * (r - 1) / (kRuns - 1), 1);
    return table;
}

// Seconds for the best of three Solve Tables over every run; -1 after an error or a
// cell left blank.
double TimeTable(TTableForm& table, const std::string& text, const std::string& label) {
    double best = -1;
    for (int k = 0; k < (BenchCounting() ? 1 : 3); ++k) {
        FirstRun = 1;
        LastRun = kRuns;
        ClearErrorState();
        const double t0 = BenchCpuSeconds();
        CountedStep(label, [&] { RunSolveTable(text); });
        const double seconds = (BenchCpuSeconds() - t0);
        if (ErrorCode != 0) {
            std::fprintf(stderr, "solve_table_bench: error %d: %s\n", ErrorCode,
                         (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
            return -1;
        }
        for (int r = 1; r <= kRuns; ++r)
            for (int c = 2; c <= kUnknowns + 1; ++c)
                if (table.GetMyCell(r, c, CellWantsNumber) == BlankValue) {
                    std::fprintf(stderr, "solve_table_bench: run %d column %d left blank\n", r, c);
                    return -1;
                }
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "solve_table_bench")) return 1;
    EquationTextBuffer& editor = session.Editor();
    editor.SetText(GenerateText());
    ClearErrorState();
    CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    if (ErrorCode != 0) {
        std::fprintf(stderr, "solve_table_bench: the model does not compile: %s\n", LoadMessageText(ErrorCode).c_str());
        return 1;
    }
    std::unique_ptr<TTableForm> table = MakeTable();
    if (!table) return 1;
    const char* labels[] = {"same guesses", "previous run"};
    double times[2] = {0, 0};
    long double x1[2] = {0, 0}, largest[2] = {0, 0};
    for (uint8_t update : {0, 1}) {
        SolveTableOptions.UpdateGuesses = update;
        times[update] = TimeTable(*table, editor.Text(), labels[update]);
        if (times[update] < 0) return 1;
        for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next)
            if (e->RawResidual != BlankValue) largest[update] = std::max<long double>(largest[update], std::fabs(e->RawResidual));
        x1[update] = table->GetMyCell(kRuns, 2, CellWantsNumber);
    }
    if (BenchCounting()) return 0;
    const std::map<std::string, double> counts = CountBenchInstructions("");
    std::printf("solve_table_bench: %d runs of %d coupled nonlinear equations (one block)\n", kRuns, kUnknowns);
    for (uint8_t update : {0, 1})
        std::printf("  %-34s %7.3f s  %8.0f runs/s  %sM instructions  x1 of run %d = %.9Lf  largest residual %.3Le\n",
                    update ? "guesses from the previous run:" : "guesses the same for every run:", times[update],
                    kRuns / times[update], MillionsText(counts, labels[update]).c_str(), kRuns, x1[update],
                    largest[update]);
    std::printf("  goal: no slower than a loop of SciPy's fsolve with the analytic Jacobian (bench/scipy/run.sh)\n");
    return 0;
}
