// The cost of one LOOKUP call as a solve evaluates it: an equation of 8 calls on a
// text lookup file of 20 rows and 6 columns titled C1 to C6, compiled once and then evaluated
// 20,000 times within one date-check round (as in a solve), for each way of naming the
// column:
// - number: LOOKUP('f.dat', 3, 2), and a name known when compiling,
//   LOOKUP('f.dat', 3, 'C2'), which the compiler writes the same way;
// - variable: LOOKUP('f.dat', 3, c) with c = 2, a numeric column (the reference:
//   nothing to resolve);
// - run-time name: LOOKUP(F$, 3, 'C2') with F$ = 'f.dat', the file and its column
//   names known only when the call runs.
// Prints instructions a call (callgrind, counted in a second run of the program under
// valgrind) and processor nanoseconds a call (best of 3), and the number form's
// instructions against the reference's. Goal: a column the compiler resolved costs
// at most 1.10 times a numeric one (its text is not read again at every call).
#include <cstdio>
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

constexpr int kRows = 20, kCols = 6, kCalls = 8, kEvaluations = 20000;
constexpr double kGoalRatio = 1.10;

struct TForm {
    const char* label;
    const char* setup;  // lines before the equation
    std::string (*call)(int k);
};

std::string Row(int k) { return std::to_string(1 + (3 * k) % kRows); }
std::string Col(int k) { return std::to_string(1 + k % kCols); }

const TForm kForms[] = {
    {"number", "", [](int k) { return "LOOKUP('f.dat', " + Row(k) + ", " + Col(k) + ")"; }},
    {"name", "", [](int k) { return "LOOKUP('f.dat', " + Row(k) + ", 'C" + Col(k) + "')"; }},
    {"variable", "", [](int k) { return "LOOKUP('f.dat', " + Row(k) + ", c" + Col(k) + ")"; }},
    {"run-time name", "F$ = 'f.dat'\r\n",
     [](int k) { return "LOOKUP(F$, " + Row(k) + ", 'C" + Col(k) + "')"; }},
};

void WriteFile() {
    // The text form: the row count, minus the column count, a header line a column
    // (automatic format, its title from the fourth character), then the rows.
    std::ofstream out("f.dat", std::ios::binary);
    out << kRows << " " << -kCols << "\r\n";
    for (int c = 1; c <= kCols; ++c) out << "A3 C" << c << "\r\n";
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) out << r * 10 + c << (c < kCols ? " " : "\r\n");
}

std::string ModelText(const TForm& form) {
    std::string text = form.setup;
    for (int c = 1; c <= kCols; ++c) text += "c" + std::to_string(c) + " = " + std::to_string(c) + "\r\n";
    text += "y = 0";
    for (int k = 0; k < kCalls; ++k) text += " + " + form.call(k);
    return text + "\r\n";
}

// The equation of the calls, compiled and solved once; nullptr after an error.
TEquationRecord* Compile(const TForm& form) {
    ResetModel();
    ClearErrorState();
    CompileEquations(ModelText(form), TCompileOptions{});
    if (BenchStepFailed("lookup_call_bench", form.label)) return nullptr;
    TEquationRecord* last = MainModule->FirstEquation;
    while (last && last->Next) last = last->Next;
    return last;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "lookup_call_bench")) return 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qel_lookup_call_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    WriteFile();

    std::vector<double> nanoseconds;
    Extended sum = 0;
    for (const TForm& form : kForms) {
        TEquationRecord* e = Compile(form);
        if (!e) return 1;
        double best = -1;
        for (int round = 0; round < (BenchCounting() ? 1 : 3); ++round) {
            double cpu = 0;
            CountedStep(form.label, [&] {
                cpu = TimeBenchStep([&] {
                    const TLookupDateCheckRound lookupDates;
                    for (int i = 0; i < kEvaluations; ++i) sum += EvaluateEquation(e, 0);
                }).cpu;
            });
            if (BenchStepFailed("lookup_call_bench", std::string(form.label) + ", at run time")) return 1;
            if (best < 0 || cpu < best) best = cpu;
        }
        nanoseconds.push_back(1e9 * best / (double(kCalls) * kEvaluations));
    }
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    if (BenchCounting()) return 0;

    const std::map<std::string, double> counts = CountBenchInstructions("");
    auto perCall = [&](const char* label) {
        const auto found = counts.find(label);
        return found == counts.end() ? -1.0 : found->second / (double(kCalls) * kEvaluations);
    };
    std::printf("lookup_call_bench: one LOOKUP call of an equation evaluated in a solve, %d calls\n",
                kCalls * kEvaluations);
    std::printf("%-16s %18s %12s\n", "column", "instructions/call", "ns/call");
    for (std::size_t k = 0; k < std::size(kForms); ++k) {
        const double n = perCall(kForms[k].label);
        char text[32] = "-";
        if (n > 0) std::snprintf(text, sizeof text, "%.0f", n);
        std::printf("%-16s %18s %12.0f\n", kForms[k].label, text, nanoseconds[k]);
    }
    const double number = perCall("number"), reference = perCall("variable");
    if (number > 0 && reference > 0)
        std::printf("number against variable: %.2f (goal at most %.2f): %s\n", number / reference, kGoalRatio,
                    number / reference <= kGoalRatio ? "met" : "NOT MET");
    (void)sum;
    return 0;
}
