// The cost of one LOOKUP call as a solve evaluates it: an equation of 8 calls on a
// text lookup file of 20 rows and W columns titled C1 to CW (W = 6 and 600 unless
// given), compiled once and then evaluated 20,000 times within one date-check round
// (as in a solve), for each way of naming the column:
// - number: LOOKUP('f.dat', 3, 2), and a name known when compiling,
//   LOOKUP('f.dat', 3, 'C2'), which the compiler writes the same way;
// - variable: LOOKUP('f.dat', 3, c) with c = 2, a numeric column (the reference:
//   nothing to resolve);
// - run-time name: LOOKUP(F$, 3, 'C2') with F$ = 'f.dat', the file and its column
//   names known only when the call runs;
// - name variable: LOOKUP('f.dat', 3, N$) with N$ = 'C2', the column named at run time.
// The calls read the last columns of the file (a search from the first column finds
// them last). Prints instructions a call (callgrind, counted in a second run of the
// program under valgrind) and processor nanoseconds a call (best of 3), and two ratios
// of instructions with their goals: the number form at most 1.10 times the numeric one
// (its text is not read again at every call), and the name variable at most 1.30
// times the number form, at every width.
//   bench_lookup_call_bench [W...]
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
#include "core/lookup/LookupFileList.h"
#include "core/model/ModelStore.h"
#include "platform/HeadlessPlatform.h"
#include "shell/HeadlessSession.h"
#include "solver/eval/Interpreter.h"

namespace {

using namespace qel;

constexpr int kRows = 20, kCalls = 8, kEvaluations = 20000;
constexpr double kGoalRatio = 1.10;
constexpr double kGoalNameRatio = 1.30;
// A form's lines before the equation and its call k, for a file of width columns.
struct TForm {
    const char* label;
    std::string (*setup)(int width);
    std::string (*call)(int k, int width);
};

std::string Row(int k) { return std::to_string(1 + (3 * k) % kRows); }
std::string Col(int k, int width) { return std::to_string(width - k % width); }
std::string NameVariable(int k) { return "N" + std::to_string(k + 1) + "$"; }

// The string variables naming each call's column.
std::string NameSetup(int width) {
    std::string text;
    for (int k = 0; k < kCalls; ++k) text += NameVariable(k) + " = 'C" + Col(k, width) + "'\r\n";
    return text;
}

std::string NoSetup(int) { return {}; }

const TForm kForms[] = {
    {"number", NoSetup, [](int k, int w) { return "LOOKUP('f.dat', " + Row(k) + ", " + Col(k, w) + ")"; }},
    {"name", NoSetup, [](int k, int w) { return "LOOKUP('f.dat', " + Row(k) + ", 'C" + Col(k, w) + "')"; }},
    {"variable", NoSetup, [](int k, int) { return "LOOKUP('f.dat', " + Row(k) + ", c" + std::to_string(k) + ")"; }},
    {"run-time name", [](int) { return std::string("F$ = 'f.dat'\r\n"); },
     [](int k, int w) { return "LOOKUP(F$, " + Row(k) + ", 'C" + Col(k, w) + "')"; }},
    {"name variable", NameSetup, [](int k, int) { return "LOOKUP('f.dat', " + Row(k) + ", " + NameVariable(k) + ")"; }},
};

void WriteFile(int width) {
    // The text form: the row count, minus the column count, a header line a column
    // (automatic format, its title from the fourth character), then the rows.
    std::ofstream out("f.dat", std::ios::binary);
    out << kRows << " " << -width << "\r\n";
    for (int c = 1; c <= width; ++c) out << "A3 C" << c << "\r\n";
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= width; ++c) out << r * 10 + c << (c < width ? " " : "\r\n");
}

std::string ModelText(const TForm& form, int width) {
    std::string text = form.setup(width);
    for (int k = 0; k < kCalls; ++k) text += "c" + std::to_string(k) + " = " + Col(k, width) + "\r\n";
    text += "y = 0";
    for (int k = 0; k < kCalls; ++k) text += " + " + form.call(k, width);
    return text + "\r\n";
}

// The equation of the calls, compiled and solved once; nullptr after an error.
TEquationRecord* Compile(const TForm& form, int width) {
    ResetModel();
    ClearErrorState();
    CompileEquations(ModelText(form, width), TCompileOptions{});
    if (BenchStepFailed("lookup_call_bench", form.label)) return nullptr;
    TEquationRecord* last = MainModule->FirstEquation;
    while (last && last->Next) last = last->Next;
    return last;
}

std::string Label(const TForm& form, int width) { return std::string(form.label) + " " + std::to_string(width); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> widths;
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        const int w = std::atoi(argv[i]);
        if (w < 1 || w > 30000) {
            std::fprintf(stderr, "usage: bench_lookup_call_bench [W...]  (file widths, 1 to 30000 columns)\n");
            return 2;
        }
        widths.push_back(w);
        arguments += std::string(" ") + argv[i];
    }
    if (widths.empty()) widths = {6, 600};
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "lookup_call_bench")) return 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qel_lookup_call_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    std::map<std::string, double> nanoseconds;
    Extended sum = 0;
    for (const int width : widths) {
        WriteFile(width);
        for (const TForm& form : kForms) {
            TEquationRecord* e = Compile(form, width);
            if (!e) return 1;
            double best = -1;
            for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
                double cpu = 0;
                CountedStep(Label(form, width), [&] {
                    cpu = TimeBenchStep([&] {
                        const TLookupDateCheckRound lookupDates;
                        for (int i = 0; i < kEvaluations; ++i) sum += EvaluateEquation(e, 0);
                    }).cpu;
                });
                if (BenchStepFailed("lookup_call_bench", std::string(form.label) + ", at run time")) return 1;
                if (best < 0 || cpu < best) best = cpu;
            }
            nanoseconds[Label(form, width)] = 1e9 * best / (double(kCalls) * kEvaluations);
        }
        // A file of another width is another file: it is read afresh.
        ResetModel();
        std::filesystem::remove("f.dat");
    }
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts = CountBenchInstructions(arguments);
    auto perCall = [&](const std::string& label) {
        const auto found = counts.find(label);
        return found == counts.end() ? -1.0 : found->second / (double(kCalls) * kEvaluations);
    };
    auto ratio = [&](const char* what, const std::string& a, const std::string& b, double goal) {
        const double x = perCall(a), y = perCall(b);
        if (x > 0 && y > 0)
            std::printf("%s: %.2f (goal at most %.2f): %s\n", what, x / y, goal, x / y <= goal ? "met" : "NOT MET");
    };
    std::printf("lookup_call_bench: one LOOKUP call of an equation evaluated in a solve, %d calls\n",
                kCalls * kEvaluations);
    for (const int width : widths) {
        std::printf("%d columns\n%-16s %18s %12s\n", width, "column", "instructions/call", "ns/call");
        for (const TForm& form : kForms) {
            const double n = perCall(Label(form, width));
            char text[32] = "-";
            if (n > 0) std::snprintf(text, sizeof text, "%.0f", n);
            std::printf("%-16s %18s %12.0f\n", form.label, text, nanoseconds[Label(form, width)]);
        }
        ratio("number against variable", Label(kForms[0], width), Label(kForms[2], width), kGoalRatio);
        ratio("name variable against number", Label(kForms[4], width), Label(kForms[0], width), kGoalNameRatio);
    }
    (void)sum;
    return 0;
}
