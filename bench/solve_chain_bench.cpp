// Solves a generated chain of 9,000 equations in which each equation has one unknown
// once the equation before it is solved (explicit and implicit forms mixed), the way
// the Solve command does: once with each equation solved as soon as it is compiled,
// once with all of them left to the single-unknown pass of the solve. Prints the
// equations, the blocks (equations solved on their own plus Newton blocks), the
// residual evaluations the secant iterations took, and the processor times.
#include <algorithm>
#include <cstdio>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "bench/BenchTimer.h"
#include "bench/BenchSession.h"
#include "shell/HeadlessSession.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/SolverHookup.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

constexpr int kEquations = 9000;
constexpr int kRounds = 3;

std::string Name(int i) { return "x" + std::to_string(i); }

// Values stay between about 0.5 and 3 along the chain.
std::string Equation(int i) {
    if (i == 1) return Name(1) + " = 1.5";
    const std::string p = Name(i - 1), x = Name(i);
    switch (i % 4) {
        case 0: return x + " = (" + p + " + 3)/2";
        case 1: return x + "^3 + " + x + " = " + p + " + 8";
        case 2: return x + "*(1 + " + p + "^2) = 4 + " + p;
        default: return x + "^2 - " + p + "*" + x + " = 1";
    }
}

std::string GenerateText() {
    std::string text = "{ A chain of " + std::to_string(kEquations) + " single-unknown equations }\r\n";
    for (int i = 1; i <= kEquations; ++i) text += Equation(i) + "\r\n";
    return text;
}

long evaluations = 0;
Extended CountingResidual(TEquationRecord* equation, int32_t routine) {
    ++evaluations;
    return EvaluateEquation(equation, routine);
}

struct TRunFigures {
    double seconds = 0;
    int equations = 0;
    int singly = 0;
    int blocks = 0;
    long evaluations = 0;
};

TRunFigures SolveOnce(EquationTextBuffer& editor, const std::string& text, bool solveWhileCompiling) {
    // A fresh model, so that no equation keeps the code (and the solved state) of the
    // last run.
    ResetModel();
    editor.SetText(text);
    InstallSolverHooks();
    if (!solveWhileCompiling) CompileHooks.SolveForSingleUnknown = nullptr;
    ClearErrorState();
    evaluations = 0;
    const double t0 = BenchCpuSeconds();
    CompileEquations(editor.Text(), TCompileOptions{.SetUpIntegralTable = true});
    const double t1 = BenchCpuSeconds();
    TRunFigures f;
    f.seconds = (t1 - t0);
    f.equations = CountEquations(MainModule);
    for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next)
        if (e->IsConstant && e->BlockNumber < 0 && e->BlockNumber != ShortcutBlockNumber) ++f.singly;
    f.blocks = f.singly + MainModule->BlockCount;
    f.evaluations = evaluations;
    return f;
}

double CompileOnlySeconds(EquationTextBuffer& editor, const std::string& text) {
    ResetModel();
    editor.SetText(text);
    InstallSolverHooks();
    CompileHooks.SolveForSingleUnknown = nullptr;
    ClearErrorState();
    const double t0 = BenchCpuSeconds();
    CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    const double t1 = BenchCpuSeconds();
    return (t1 - t0);
}

bool Failed(const char* what) { return BenchStepFailed("solve_chain_bench", what); }

void Print(const char* title, const TRunFigures& f) {
    std::printf("  %-44s %8.3f s  %5d equations  %5d blocks  %7ld residual evaluations\n", title, f.seconds,
                f.equations, f.blocks, f.evaluations);
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "solve_chain_bench")) return 1;
    ResidualFunction = CountingResidual;
    EquationTextBuffer& editor = session.Editor();
    const std::string text = GenerateText();

    // The best of a few runs of each, so that the first run's warming up does not count.
    double compileOnly = 1E30;
    TRunFigures early, pass;
    early.seconds = pass.seconds = 1E30;
    for (int round = 0; round < kRounds; ++round) {
        compileOnly = std::min(compileOnly, CompileOnlySeconds(editor, text));
        if (Failed("compile")) return 1;
        const TRunFigures e = SolveOnce(editor, text, true);
        if (Failed("solve while compiling")) return 1;
        if (e.seconds < early.seconds) early = e;
        const TRunFigures p = SolveOnce(editor, text, false);
        if (Failed("single-unknown pass")) return 1;
        if (p.seconds < pass.seconds) pass = p;
    }

    std::printf("solve_chain_bench: a chain of %d single-unknown equations (best of %d runs)\n", kEquations, kRounds);
    std::printf("  %-44s %8.3f s\n", "compile only", compileOnly);
    Print("Solve, each solved as it is compiled", early);
    Print("Solve, all left to the single-unknown pass", pass);
    const int32_t last = FindVariable(Name(kEquations));
    if (last > 0)
        std::printf("  %s = %.10Lf\n", Name(kEquations).c_str(),
                    static_cast<long double>(MainModule->Variables[static_cast<std::size_t>(last)]->Value));
    return 0;
}
