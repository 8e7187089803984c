// K parallel pipes sharing one pressure drop: for each pipe the drop by Darcy-Weisbach
// with the friction factor from a FUNCTION (Haaland's formula), and one equation
// `SUM(v[i]*pi*D[i]^2/4, i=1, K) = Q` for the total flow that holds the velocity of
// every pipe. The pressure drop, the K velocities and the K friction factors are one
// block of 2K + 1 unknowns. Compiled and solved as the Solve command does, at two
// sizes (default 800 and 1,600 pipes); prints the instructions of the solve (compile
// and solve less the compile alone, counted by callgrind in a second run under
// valgrind), the growth exponent between the sizes beside its goal (at most N^1.2),
// and the largest relative error of the total flow and of the shared drop against a
// check computed here pipe by pipe. Arguments: the two sizes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "bench/BenchInstructions.h"
#include "bench/BenchSession.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"

namespace {

using namespace qel;

constexpr double kGoalExponent = 1.2;
constexpr double kRho = 998, kMu = 0.001, kRoughness = 0.0001;

double Diameter(int i, int k) { return 0.05 + 0.05 * i / k; }
double Length(int i) { return 100 + 0.1 * i; }

// The total flow gives a velocity near 2 m/s in every pipe.
double TotalFlow(int k) {
    double q = 0;
    for (int i = 1; i <= k; ++i) q += 2.0 * M_PI * Diameter(i, k) * Diameter(i, k) / 4;
    return q;
}

std::string ModelText(int k) {
    char line[200];
    std::string text = "{ " + std::to_string(k) + " parallel pipes sharing one pressure drop }\r\n";
    text += "FUNCTION FrictionFactor(Re, RelRough)\r\n"
            "  FrictionFactor := (-1.8*log10((RelRough/3.7)^1.11 + 6.9/Re))^(-2)\r\n"
            "END\r\n";
    std::snprintf(line, sizeof line, "rho = %g\r\nmu = %g\r\nQ = %.17g\r\n", kRho, kMu, TotalFlow(k));
    text += line;
    text += "DUPLICATE i = 1, " + std::to_string(k) + "\r\n";
    text += "  D[i] = 0.05 + 0.05*i/" + std::to_string(k) + "\r\n";
    text += "  L[i] = 100 + 0.1*i\r\n";
    std::snprintf(line, sizeof line, "  f[i] = FrictionFactor(rho*v[i]*D[i]/mu, %g/D[i])\r\n", kRoughness);
    text += line;
    text += "  DP = f[i]*L[i]/D[i]*rho*v[i]^2/2\r\n";
    text += "END\r\n";
    text += "SUM(v[i]*pi*D[i]^2/4, i=1, " + std::to_string(k) + ") = Q\r\n";
    return text;
}

double Value(const std::string& name) {
    const int32_t index = FindVariable(name);
    return index > 0 ? static_cast<double>(MainModule->Variables[static_cast<std::size_t>(index)]->Value) : NAN;
}

// Each pipe's velocity from the solved drop, by its own fixed-point iteration on the
// friction factor; their flows must add up to Q. Returns the largest relative error
// of the flow sum and of any pipe's velocity.
double CheckError(int k) {
    const double dp = Value("DP");
    double q = 0, worst = 0;
    for (int i = 1; i <= k; ++i) {
        const double d = Diameter(i, k);
        double v = 2;
        for (int round = 0; round < 200; ++round) {
            const double re = kRho * v * d / kMu;
            const double f = std::pow(-1.8 * std::log10(std::pow(kRoughness / d / 3.7, 1.11) + 6.9 / re), -2);
            v = std::sqrt(2 * dp * d / (f * Length(i) * kRho));
        }
        worst = std::max(worst, std::fabs(Value("v[" + std::to_string(i) + "]") - v) / v);
        q += v * M_PI * d * d / 4;
    }
    return std::max(worst, std::fabs(q - TotalFlow(k)) / TotalFlow(k));
}

void Run(int k, TCompileIntent intent, const std::string& label) {
    ResetModel();
    ClearErrorState();
    const std::string text = ModelText(k);
    TCompileOptions options;
    options.Intent = intent;
    CountedStep(label, [&] { CompileEquations(text, options); });
}

std::string Label(int k, bool solve) { return std::to_string(k) + (solve ? " solve" : " compile"); }

}  // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::atoi(argv[1]) : 800;
    const int large = argc > 2 ? std::atoi(argv[2]) : 1600;
    if (small < 2 || large <= small || large > 3000) {
        std::fprintf(stderr, "usage: parallel_pipes_bench [SMALL LARGE (2..3000, SMALL < LARGE)]\n");
        return 2;
    }
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "parallel_pipes_bench")) return 1;
    std::map<int, double> errors;
    std::map<int, int> iterations;
    for (const int k : {small, large}) {
        Run(k, TCompileIntent::CompileOnly, Label(k, false));
        Run(k, TCompileIntent::Solve, Label(k, true));
        errors[k] = CheckError(k);
        // A solve that failed leaves the velocities off the check's (or blank).
        if (!(errors[k] < 1E-6)) {
            std::fprintf(stderr, "parallel_pipes_bench: %d pipes did not solve to the check's root (%.1e)\n", k,
                         errors[k]);
            return 1;
        }
        iterations[k] = MainModule->Iteration;
    }
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts =
        CountBenchInstructions(std::to_string(small) + " " + std::to_string(large));
    std::printf("parallel_pipes_bench: K parallel pipes, one block of 2K + 1 unknowns\n");
    std::map<int, double> solves;
    for (const int k : {small, large}) {
        const auto whole = counts.find(Label(k, true)), compile = counts.find(Label(k, false));
        if (whole != counts.end() && compile != counts.end()) solves[k] = whole->second - compile->second;
        std::printf("  %5d pipes: compile %sM, compile and solve %sM instructions, solve %s; %d Newton "
                    "iterations; largest relative error %.1e\n",
                    k, MillionsText(counts, Label(k, false)).c_str(), MillionsText(counts, Label(k, true)).c_str(),
                    solves.count(k) ? (std::to_string(solves[k] / 1e6).substr(0, 6) + "M").c_str() : "-",
                    iterations[k], errors[k]);
    }
    if (solves.size() == 2) {
        const double exponent = std::log(solves[large] / solves[small]) / std::log(double(large) / small);
        std::printf("  solve grows as N^%.2f; goal: at most N^%.1f: %s\n", exponent, kGoalExponent,
                    exponent <= kGoalExponent ? "met" : "NOT MET");
    } else {
        std::printf("  instructions missing (valgrind not found); goal: at most N^%.1f\n", kGoalExponent);
    }
    return 0;
}
