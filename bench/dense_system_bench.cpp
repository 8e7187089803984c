// A dense linear system written as equations: n x n (default 300) with a_ij = 1/(i + j
// - 1) to four significant digits, plus n on the diagonal, and b_i the sum of row i's
// written coefficients, so that every x_j = 1. A statement holds at most 255
// characters, so each row is written as partial sums (p_i_1 = a_i1*x1 + ... ; p_i_2 =
// p_i_1 + ... ; the last partial sum + its terms = b_i): one block of n rows and the
// partial sums, whose elimination leaves the n x n part of the x full. Compiled and
// solved as the Solve command does. Prints the block, the processor time of the whole
// compile and solve (best of 3) and of the linear solves within it, the instructions
// of each (callgrind, counted in a second run under valgrind), the largest error of
// the x and the peak memory, beside the goals: the whole solve at most 0.5 s on one
// core, and at most 5.5 times the instructions of the system of half the size (counted
// in the same run under valgrind). Argument: n (default 300).
#include <sys/resource.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr std::size_t kStatementLimit = 240;  // below the 255 characters of a statement
constexpr double kGoalSeconds = 0.5;
// Instructions of the system against those of the system of half its size.
constexpr double kGoalDoublingRatio = 5.5;

std::string X(int j) { return "x" + std::to_string(j); }

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

std::string ModelText(int n) {
    std::string text = "{ a dense system of " + std::to_string(n) + " equations written as partial sums }\r\n";
    for (int i = 1; i <= n; ++i) {
        std::string statement;
        double b = 0;
        int part = 0;
        auto name = [&](int k) { return "p" + std::to_string(i) + "_" + std::to_string(k); };
        for (int j = 1; j <= n; ++j) {
            const std::string a = Number(1.0 / (i + j - 1) + (i == j ? n : 0));
            b += std::strtod(a.c_str(), nullptr);
            const std::string term = a + "*" + X(j);
            if (statement.empty()) {
                statement = part == 0 ? term : name(part) + " + " + term;
            } else if (statement.size() + term.size() + 3 + 30 > kStatementLimit) {
                ++part;
                text += name(part) + " = " + statement + "\r\n";
                statement = name(part) + " + " + term;
            } else {
                statement += " + " + term;
            }
        }
        char rhs[40];
        std::snprintf(rhs, sizeof rhs, "%.17g", b);
        text += statement + " = " + rhs + "\r\n";
    }
    return text;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    if (n < 2 || n > 1000) {
        std::fprintf(stderr, "usage: dense_system_bench [N (2..1000)]\n");
        return 2;
    }
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "dense_system_bench")) return 1;
    const std::string text = ModelText(n);
    const std::string label = "dense " + std::to_string(n);

    // The counting run also counts the system of half the size, for the growth.
    const int half = n / 2;
    if (BenchCounting() && half >= 2) {
        ResetModel();
        ClearErrorState();
        const std::string halfText = ModelText(half);
        CountedStep("dense " + std::to_string(half), [&] { CompileEquations(halfText, TCompileOptions{}); });
    }
    double best = -1;
    for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
        ResetModel();  // every compile from scratch: an unchanged statement would be kept
        ClearErrorState();
        double cpu = 0;
        CountedStep(label, [&] {
            cpu = TimeBenchStep([&] { CompileEquations(text, TCompileOptions{}); }).cpu;
        });
        if (ErrorCode != 0) {
            std::fprintf(stderr, "dense_system_bench: error %d: %s\n", ErrorCode,
                         (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
            return 1;
        }
        if (best < 0 || cpu < best) best = cpu;
    }
    double error = 0;
    for (int j = 1; j <= n; ++j) {
        const int32_t index = FindVariable(X(j));
        const Extended x = index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)]->Value : BlankValue;
        error = std::max(error, static_cast<double>(std::fabs(x - 1)));
    }
    if (BenchCounting()) return 0;
    const int unknowns = MainModule->NumSolve;
    const double peak = PeakMegabytes();

    const std::map<std::string, double> counts = CountBenchInstructions(std::to_string(n));
    std::printf("dense_system_bench: %d x %d dense system as %d equations (partial sums), %d block(s), %d Newton "
                "iterations\n",
                n, n, unknowns, MainModule->BlockCount, MainModule->Iteration);
    std::printf("  compile and solve: %sM instructions, %.3f s processor time (best of 3), peak %.0f MB, "
                "max |x-1| %.1e\n",
                MillionsText(counts, label).c_str(), best, peak, error);
    std::printf("  goal: at most %.1f s on one core: %s\n", kGoalSeconds, best <= kGoalSeconds ? "met" : "NOT MET");
    const auto whole = counts.find(label), halved = counts.find("dense " + std::to_string(half));
    if (whole != counts.end() && halved != counts.end() && halved->second > 0) {
        const double ratio = whole->second / halved->second;
        std::printf("  %d x %d: %sM instructions; doubling the size costs %.2f times the instructions; goal: at "
                    "most %.1f: %s\n",
                    half, half, MillionsText(counts, halved->first).c_str(), ratio, kGoalDoublingRatio,
                    ratio <= kGoalDoublingRatio ? "met" : "NOT MET");
    }
    return 0;
}
