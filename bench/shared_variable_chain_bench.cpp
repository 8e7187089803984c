// Explicit chains whose equations all share a variable besides the link to the one
// before, compiled and solved as the Solve command does, in both line orders:
// - recurrence: x[i] = a*x[i-1] + 1/(1 + x[i-1]^2), i = 1..N, with a = 0.7 and
//   x[0] = 0.5 written after the chain (everything left to the solve's single-unknown
//   pass) or before it (each equation solved as it is compiled);
// - property: h[i] = Enthalpy(R134a, T=T[i], P=P) and T[i+1] = T[i] + dT, N steps
//   at one pressure, with P, dT and T[1] after the chain or before it.
// Prints, for each case, the instructions of one compile and solve (callgrind, counted
// in a second run of the program under valgrind), the processor time (best of 3) and
// the largest deviation of the recurrence from the same recurrence computed here;
// then the cost of the one line order against the other (goal: at most 1.3 times)
// and the growth of each chain from its smaller size to its larger (goal: linear, at
// most N^1.1). Arguments: "recurrence N..." and "property N..." (default recurrence
// 3000 9000, property 1000 3000).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
#include "bench/BenchTimer.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr double kGoalOrderRatio = 1.3;
constexpr double kGoalGrowth = 1.1;
constexpr long double kA = 0.7L, kX0 = 0.5L;

struct TCase {
    bool property = false;
    bool sharedLast = false;  // the shared variables written after the chain
    int n = 0;
    std::string Label() const {
        return std::string(property ? "property " : "recurrence ") + (sharedLast ? "after " : "before ") +
               std::to_string(n);
    }
};

std::string Indexed(const char* name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

std::string ModelText(const TCase& c) {
    std::string chain, shared;
    if (c.property) {
        shared = "$UNITS SI K kPa\r\nP = 200\r\ndT = 0.02\r\nT[1] = 280\r\n";
        for (int i = 1; i <= c.n; ++i) {
            chain += Indexed("h", i) + " = Enthalpy(R134a, T=" + Indexed("T", i) + ", P=P)\r\n";
            if (i < c.n) chain += Indexed("T", i + 1) + " = " + Indexed("T", i) + " + dT\r\n";
        }
    } else {
        shared = "a = 0.7\r\nx[0] = 0.5\r\n";
        for (int i = 1; i <= c.n; ++i) {
            const std::string p = Indexed("x", i - 1);
            chain += Indexed("x", i) + " = a*" + p + " + 1/(1 + " + p + "^2)\r\n";
        }
    }
    return c.sharedLast ? chain + shared : shared + chain;
}

struct TRun {
    double cpu = -1;
    double deviation = 0;  // of the recurrence from the one computed here
    int equations = 0;
};

TRun SolveOnce(const TCase& c, const std::string& text) {
    TRun run;
    ClearErrorState();
    CompileEquations(text, TCompileOptions{});
    if (BenchStepFailed("shared_variable_chain_bench", c.Label())) return run;
    run.cpu = 0;
    run.equations = CountEquations(MainModule);
    if (c.property) return run;
    long double x = kX0;
    for (int i = 1; i <= c.n; ++i) {
        x = kA * x + 1 / (1 + x * x);
        const int32_t index = FindVariable(Indexed("x", i));
        const Extended solved = index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)]->Value : BlankValue;
        run.deviation = std::max(run.deviation, static_cast<double>(std::fabs(solved - x) / x));
    }
    return run;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes[2];
    bool property = false;
    std::string arguments;
    for (int a = 1; a < argc; ++a) {
        const std::string word = argv[a];
        arguments += " " + word;
        if (word == "recurrence" || word == "property") property = word == "property";
        else sizes[property ? 1 : 0].push_back(std::atoi(word.c_str()));
    }
    if (sizes[0].empty() && sizes[1].empty()) sizes[0] = {3000, 9000}, sizes[1] = {1000, 3000};
    std::vector<TCase> cases;
    for (int kind = 0; kind < 2; ++kind)
        for (int n : sizes[kind])
            for (bool last : {false, true}) cases.push_back({kind == 1, last, n});

    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "shared_variable_chain_bench")) return 1;
    // A first solve of each case, not counted: the first property call of a run reads
    // the fluid's data, and the first compiles set up what later ones use.
    for (const TCase& c : cases) {
        ResetModel();
        if (SolveOnce(c, ModelText(c)).cpu < 0) return 1;
    }
    std::vector<TRun> runs;
    for (const TCase& c : cases) {
        const std::string text = ModelText(c);
        TRun best;
        for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
            TRun run;
            double cpu = 0;
            // Every compile from scratch (an unchanged statement would be kept), and
            // the last model's release not counted with this one.
            ResetModel();
            CountedStep(c.Label(), [&] { cpu = TimeBenchStep([&] { run = SolveOnce(c, text); }).cpu; });
            if (run.cpu < 0) return 1;
            run.cpu = cpu;
            if (best.cpu < 0 || run.cpu < best.cpu) best = run;
        }
        runs.push_back(best);
    }
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts = CountBenchInstructions(arguments);
    auto count = [&](const TCase& c) {
        const auto found = counts.find(c.Label());
        return found == counts.end() ? -1.0 : found->second;
    };
    std::printf("shared_variable_chain_bench: chains sharing a variable, compiled and solved; the shared\n"
                "variables written before the chain or after it\n");
    std::printf("%-24s %10s %14s %10s %14s\n", "chain", "equations", "instructions", "cpu s", "max rel. dev.");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        char deviation[32] = "-";
        if (!cases[k].property) std::snprintf(deviation, sizeof deviation, "%.1e", runs[k].deviation);
        std::printf("%-24s %10d %12sM %10.3f %14s\n", cases[k].Label().c_str(), runs[k].equations,
                    MillionsText(counts, cases[k].Label()).c_str(), runs[k].cpu, deviation);
    }

    // The one line order against the other, at each size; instructions where counted.
    for (std::size_t k = 0; k + 1 < cases.size(); k += 2) {
        const TCase& before = cases[k];
        const TCase& after = cases[k + 1];
        const bool counted = count(before) > 0 && count(after) > 0;
        const double ratio = counted ? count(after) / count(before) : runs[k + 1].cpu / runs[k].cpu;
        const double worse = std::max(ratio, 1 / ratio);
        std::printf("%s %d: shared variables after / before the chain %.2f (%s; goal at most %.1f times "
                    "either way): %s\n",
                    before.property ? "property" : "recurrence", before.n, ratio,
                    counted ? "instructions" : "cpu time", kGoalOrderRatio, Verdict(worse <= kGoalOrderRatio));
    }
    // The growth of each chain and order from its smallest size to its largest.
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const TCase& small = cases[k];
        std::size_t largeAt = k;
        for (std::size_t j = k + 1; j < cases.size(); ++j)
            if (cases[j].property == small.property && cases[j].sharedLast == small.sharedLast &&
                cases[j].n > cases[largeAt].n)
                largeAt = j;
        const bool smallest = std::none_of(cases.begin(), cases.end(), [&](const TCase& o) {
            return o.property == small.property && o.sharedLast == small.sharedLast && o.n < small.n;
        });
        if (!smallest || largeAt == k) continue;
        const TCase& large = cases[largeAt];
        const double sizes = std::log(double(large.n) / small.n);
        const bool counted = count(small) > 0 && count(large) > 0;
        const double growth = counted ? std::log(count(large) / count(small)) / sizes
                                      : std::log(runs[largeAt].cpu / runs[k].cpu) / sizes;
        std::printf("%s, shared variables %s, N = %d to %d: %s N^%.2f (goal at most N^%.1f): %s\n",
                    small.property ? "property" : "recurrence", small.sharedLast ? "after" : "before", small.n,
                    large.n, counted ? "instructions" : "cpu time", growth, kGoalGrowth,
                    Verdict(growth <= kGoalGrowth));
    }
    return 0;
}
