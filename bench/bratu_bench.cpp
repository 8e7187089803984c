// The one-dimensional Bratu problem u'' + exp(u) = 0 on (0, 1), u(0) = u(1) = 0, by
// central differences on 2,000 interior points: one sparse block of 2,000 nonlinear
// equations in x1..x2000 with h = 1/2001 as a constant, solved the way the Solve
// command does from the default guess 1. Prints the equations, blocks, Newton
// iterations, residual evaluations and processor time. Where python3 with SciPy is installed
// the same system is also solved by scipy.optimize.fsolve from the same guesses, and
// the ratio of the times is printed.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include <map>
#include "bench/BenchInstructions.h"
#include "bench/BenchTimer.h"
#include "bench/BenchSession.h"
#include "shell/HeadlessSession.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

constexpr int kPoints = 2000;

std::string X(int i) { return "x" + std::to_string(i); }

// With a right-hand side of 0 the residual is not scaled, so the equations are
// written with terms of order 1 (divided by h^2): the tolerance on the residual then
// means what it says.
std::string GenerateText() {
    std::string text = "{ Bratu problem, " + std::to_string(kPoints) + " interior points }\r\n";
    text += "h = 1/" + std::to_string(kPoints + 1) + "\r\n";
    for (int i = 1; i <= kPoints; ++i) {
        std::string eq = "(";
        if (i > 1) eq += X(i - 1) + " ";
        eq += "- 2*" + X(i);
        if (i < kPoints) eq += " + " + X(i + 1);
        eq += ")/h^2 + exp(" + X(i) + ") = 0";
        text += eq + "\r\n";
    }
    return text;
}

long evaluations = 0;
Extended CountingResidual(TEquationRecord* equation, int32_t routine) {
    ++evaluations;
    return EvaluateEquation(equation, routine);
}

Extended ValueOf(const std::string& name) {
    const int32_t index = FindVariable(name);
    return index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)]->Value : BlankValue;
}

// The SciPy script: prints processor seconds, function calls, largest residual and largest u
// for the default fsolve (dense difference Jacobian) and for fsolve told that the
// Jacobian is tridiagonal.
const char* kScipyScript = R"(
import time
import numpy as np
from scipy.optimize import fsolve
n = %d
h = 1.0 / (n + 1)
def F(u):
    p = np.concatenate(([0.0], u, [0.0]))
    return (p[:-2] - 2.0 * p[1:-1] + p[2:]) / (h * h) + np.exp(u)
for band in (None, (1, 1)):
    u0 = np.ones(n)
    t = time.process_time()
    u, info, ier, msg = fsolve(F, u0, full_output=True, band=band)
    t = time.process_time() - t
    print("%%.6f %%d %%.3e %%.12f %%d" %% (t, info["nfev"], np.max(np.abs(F(u))), np.max(u), ier))
)";

// A python3 that has SciPy, or an empty name.
std::string FindPython() {
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import scipy' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return candidate;
    }
    return {};
}

struct TScipyRun {
    double seconds = 0;
    long calls = 0;
    double residual = 0;
    double umax = 0;
    int status = 0;
};

bool RunScipy(const std::string& python, std::array<TScipyRun, 2>& runs) {
    const std::string script = "/tmp/qel_bratu_bench_" + std::to_string(static_cast<long>(::getpid())) + ".py";
    {
        std::ofstream out(script);
        char buffer[2048];
        std::snprintf(buffer, sizeof buffer, kScipyScript, kPoints);
        out << buffer;
    }
    // One thread, as Qel's solve: the processor time of idle library threads is no work.
    FILE* pipe = ::popen(("OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 " + python + " " + script).c_str(), "r");
    bool ok = pipe != nullptr;
    for (TScipyRun& r : runs) {
        if (!ok) break;
        ok = std::fscanf(pipe, "%lf %ld %lf %lf %d", &r.seconds, &r.calls, &r.residual, &r.umax, &r.status) == 5;
    }
    if (pipe) ::pclose(pipe);
    std::remove(script.c_str());
    return ok;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "bratu_bench")) return 1;
    ResidualFunction = CountingResidual;
    EquationTextBuffer& editor = session.Editor();
    editor.SetText(GenerateText());

    ClearErrorState();
    double seconds = 0;
    CountedStep("bratu", [&] {
        seconds = TimeBenchStep([&] { CompileEquations(editor.Text(), TCompileOptions{.SetUpIntegralTable = true}); }).cpu;
    });
    if (ErrorCode != 0) {
        std::fprintf(stderr, "bratu_bench: error %d: %s\n", ErrorCode,
                     (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
        return 1;
    }
    Extended umax = 0, largest = 0;
    for (int i = 1; i <= kPoints; ++i) umax = std::max(umax, ValueOf(X(i)));
    for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next)
        if (e->RawResidual != BlankValue) largest = std::max(largest, std::fabs(e->RawResidual));

    if (BenchCounting()) return 0;
    const std::map<std::string, double> counts = CountBenchInstructions("");
    std::printf("bratu_bench: u'' + exp(u) = 0, %d interior points\n", kPoints);
    std::printf("  Qel Solve (compile and solve)   %sM instructions\n", MillionsText(counts, "bratu").c_str());
    std::printf("  Qel Solve (compile and solve)   %8.3f s  %d equations  %d block(s)  %d Newton iterations  "
                "%ld residual evaluations  largest residual %.3Le  max u %.12Lf\n",
                seconds, CountEquations(MainModule) - 1, MainModule->BlockCount, MainModule->Iteration, evaluations,
                static_cast<long double>(largest), static_cast<long double>(umax));

    const std::string python = FindPython();
    std::array<TScipyRun, 2> scipy;
    if (python.empty()) {
        std::printf("  SciPy: not installed (apt-get install -y python3-scipy), no comparison\n");
    } else if (!RunScipy(python, scipy)) {
        std::printf("  SciPy: the comparison script failed\n");
    } else {
        const char* titles[] = {"SciPy fsolve (dense Jacobian)", "SciPy fsolve band=(1,1)"};
        for (int k = 0; k < 2; ++k) {
            const TScipyRun& r = scipy[static_cast<std::size_t>(k)];
            std::printf("  %-31s %8.3f s  %ld function calls  largest residual %.3e  max u %.12f%s\n", titles[k],
                        r.seconds, r.calls, r.residual, r.umax, r.status == 1 ? "" : "  (not converged)");
        }
        std::printf("  processor time ratio fsolve / Qel: dense %.2f, banded %.2f\n", scipy[0].seconds / seconds,
                    scipy[1].seconds / seconds);
    }
    return 0;
}
