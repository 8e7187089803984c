// Linear systems whose coefficients are read from a comma-separated lookup file by
// LOOKUP('coef.csv', row, column) inside the equations, compiled and solved as the Solve
// command does:
// - dense n x n (a_ij = 1/(i + j - 1), plus n on the diagonal; b_i the row's sum, so
//   every x_j = 1), each row written as partial sums because a statement holds at
//   most 255 characters: p_i_1 = a_i1*x1 + ... ; p_i_2 = p_i_1 + ... ; the last
//   partial sum + its terms = b_i;
// - banded: N equations a_i1 x_(i-1) + a_i2 x_i + a_i3 x_(i+1) = a_i4 (the same
//   diagonal dominance, x_i = 1), four lookups a row.
// Prints, for each size, the processor time (best of 3), the instructions of one
// compile and solve (callgrind, counted in a second run of the program under
// valgrind) and the largest error of the x; then the growth of the banded runs'
// time and instructions beside the goal (at most N^1.1). Arguments: the dense sizes and
// the banded sizes, as "dense N..." and "banded N..." (default dense 25 50 100, banded
// 1000 3000 9000).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

constexpr std::size_t kStatementLimit = 240;  // below the 255 characters of a statement

std::string X(int j) { return "x" + std::to_string(j); }
// Each size has a file of its own: a file written again within the same second keeps
// its date and would not be read again.
std::string coefFile = "coef.csv";
std::string Lookup(int i, int j) {
    return "LOOKUP('" + coefFile + "'," + std::to_string(i) + "," + std::to_string(j) + ")";
}

// The coefficients of row i of the dense system; the last is b_i.
std::vector<double> DenseRow(int n, int i) {
    std::vector<double> row(static_cast<std::size_t>(n) + 1, 0);
    for (int j = 1; j <= n; ++j) {
        const double a = 1.0 / (i + j - 1) + (i == j ? n : 0);
        row[static_cast<std::size_t>(j) - 1] = a;
        row.back() += a;
    }
    return row;
}

std::vector<double> BandedRow(int n, int i) {
    const double below = i > 1 ? 1.0 / (2 * i) : 0, above = i < n ? 1.0 / (2 * i + 1) : 0;
    return {below, 3.0, above, below + 3.0 + above};
}

void WriteCsv(const std::string& path, int n, bool dense) {
    std::ofstream out(path, std::ios::binary);
    char number[40];
    for (int i = 1; i <= n; ++i) {
        for (double v : dense ? DenseRow(n, i) : BandedRow(n, i)) {
            std::snprintf(number, sizeof number, "%.17g,", v);
            out << number;
        }
        out << "\r\n";
    }
}

// Row i of the dense system as partial sums: each statement stays within the limit.
std::string DenseRowText(int n, int i) {
    std::string text, statement;
    int part = 0;
    auto name = [&](int k) { return "p" + std::to_string(i) + "_" + std::to_string(k); };
    for (int j = 1; j <= n; ++j) {
        const std::string term = Lookup(i, j) + "*" + X(j);
        if (statement.empty()) statement = part == 0 ? term : name(part) + " + " + term;
        else if (statement.size() + term.size() + 3 + 40 > kStatementLimit) {
            ++part;
            text += name(part) + " = " + statement + "\r\n";
            statement = name(part) + " + " + term;
        } else {
            statement += " + " + term;
        }
    }
    return text + statement + " = " + Lookup(i, n + 1) + "\r\n";
}

std::string ModelText(int n, bool dense) {
    std::string text = "{ " + std::to_string(n) + " linear equations, coefficients from " + coefFile + " }\r\n";
    for (int i = 1; i <= n; ++i) {
        if (dense) {
            text += DenseRowText(n, i);
        } else {
            std::string eq;
            if (i > 1) eq += Lookup(i, 1) + "*" + X(i - 1) + " + ";
            eq += Lookup(i, 2) + "*" + X(i);
            if (i < n) eq += " + " + Lookup(i, 3) + "*" + X(i + 1);
            text += eq + " = " + Lookup(i, 4) + "\r\n";
        }
    }
    return text;
}

struct TRun {
    double cpu = -1;
    double error = 0;
    int equations = 0;
};

TRun SolveOnce(const std::string& text, int n) {
    TRun run;
    ResetModel();  // every compile from scratch: an unchanged statement would be kept
    ClearErrorState();
    CompileEquations(text, TCompileOptions{});
    if (BenchStepFailed("lookup_system_bench", "solve")) return run;
    run.cpu = 0;
    run.equations = CountEquations(MainModule);
    for (int j = 1; j <= n; ++j) {
        const int32_t index = FindVariable(X(j));
        const Extended x = index > 0 ? MainModule->Variables[static_cast<std::size_t>(index)]->Value : BlankValue;
        run.error = std::max(run.error, static_cast<double>(std::fabs(x - 1)));
    }
    return run;
}

struct TCase {
    bool dense;
    int n;
    std::string Label() const { return std::string(dense ? "dense " : "banded ") + std::to_string(n); }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<TCase> cases;
    bool dense = true;
    std::string arguments;
    for (int a = 1; a < argc; ++a) {
        const std::string word = argv[a];
        arguments += " " + word;
        if (word == "dense" || word == "banded") dense = word == "dense";
        else cases.push_back({dense, std::atoi(word.c_str())});
    }
    if (cases.empty()) cases = {{true, 25}, {true, 50}, {true, 100}, {false, 1000}, {false, 3000}, {false, 9000}};

    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "lookup_system_bench")) return 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qel_lookup_system_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    std::vector<TRun> runs;
    for (const TCase& c : cases) {
        coefFile = "coef" + std::to_string(c.n) + (c.dense ? "d" : "b") + ".csv";
        WriteCsv(coefFile, c.n, c.dense);
        const std::string text = ModelText(c.n, c.dense);
        TRun best;
        for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
            TRun run;
            double cpu = 0;
            CountedStep(c.Label(), [&] { cpu = TimeBenchStep([&] { run = SolveOnce(text, c.n); }).cpu; });
            if (run.cpu < 0) return 1;
            run.cpu = cpu;
            if (best.cpu < 0 || run.cpu < best.cpu) best = run;
        }
        runs.push_back(best);
    }
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts = CountBenchInstructions(arguments);
    std::printf("lookup_system_bench: linear systems with LOOKUP('coef.csv', i, j) coefficients\n");
    std::printf("%-14s %10s %14s %12s %12s\n", "system", "equations", "instructions", "cpu s", "max |x-1|");
    for (std::size_t k = 0; k < cases.size(); ++k)
        std::printf("%-14s %10d %12sM %12.4f %12.1e\n", cases[k].Label().c_str(), runs[k].equations,
                    MillionsText(counts, cases[k].Label()).c_str(), runs[k].cpu, runs[k].error);
    // The growth of the banded runs, from the smallest to the largest.
    const TCase* small = nullptr;
    const TCase* large = nullptr;
    std::size_t smallAt = 0, largeAt = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (cases[k].dense) continue;
        if (!small || cases[k].n < small->n) small = &cases[k], smallAt = k;
        if (!large || cases[k].n > large->n) large = &cases[k], largeAt = k;
    }
    if (small && large && large->n > small->n) {
        const double sizes = std::log(double(large->n) / small->n);
        const double timeGrowth = std::log(runs[largeAt].cpu / runs[smallAt].cpu) / sizes;
        std::printf("banded growth, N = %d to %d: time N^%.2f", small->n, large->n, timeGrowth);
        const auto a = counts.find(small->Label()), b = counts.find(large->Label());
        double growth = timeGrowth;
        if (a != counts.end() && b != counts.end()) {
            growth = std::log(b->second / a->second) / sizes;
            std::printf(", instructions N^%.2f", growth);
        }
        std::printf("  (goal at most N^1.1: %s)\n", growth <= 1.1 ? "met" : "NOT MET");
    }
    return 0;
}
