#pragma once
// Instruction counts of a benchmark's steps, which, unlike times, do not depend on
// the load of a shared machine. A benchmark times its steps as usual, then runs itself
// once more under callgrind (`valgrind --tool=callgrind --collect-atstart=no`): in
// that run each step given to CountedStep is counted alone and dumped under its label,
// and the first run reads the dumps back. Without valgrind the counts are missing.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QEL_BENCH_CALLGRIND 1
#else
#define QEL_BENCH_CALLGRIND 0
#endif

namespace qel {

// Whether this run is the counting one, under callgrind.
inline bool BenchCounting() {
#if QEL_BENCH_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// Runs step; in the counting run its instructions alone are dumped under label.
template <class F>
void CountedStep(const std::string& label, F&& step) {
#if QEL_BENCH_CALLGRIND
    if (BenchCounting()) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        step();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(label.c_str());
        return;
    }
#endif
    step();
}

// Runs this program again under callgrind with the given arguments (its output
// dropped) and gives the instructions of each CountedStep by label; empty when
// valgrind cannot be run.
inline std::map<std::string, double> CountBenchInstructions(const std::string& arguments) {
    std::map<std::string, double> counts;
    if (BenchCounting() || std::system("valgrind --version >/dev/null 2>&1") != 0) return counts;
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qel_bench_counts_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" +
                                (folder / "cg.out").string() + " " + self + " " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        for (const fs::directory_entry& dump : fs::directory_iterator(folder)) {
            std::ifstream in(dump.path());
            std::string line, label;
            double total = -1;
            const std::string trigger = "desc: Trigger: Client Request: ";
            while (std::getline(in, line)) {
                if (line.rfind(trigger, 0) == 0) label = line.substr(trigger.size());
                else if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0)
                    total = std::strtod(line.c_str() + line.find(' ') + 1, nullptr);
            }
            if (!label.empty() && total >= 0) counts[label] = total;
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return counts;
}

// A count in millions for a table; "-" when it is missing.
inline std::string MillionsText(const std::map<std::string, double>& counts, const std::string& label) {
    const auto found = counts.find(label);
    if (found == counts.end()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", found->second / 1e6);
    return text;
}

}  // namespace qel
