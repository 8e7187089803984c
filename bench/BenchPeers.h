#pragma once
// The SciPy peers of the benchmarks (bench/scipy/*.py), run in turn with the program's
// own step so that both meet the same load, and the median of paired figures.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qel {

// The command that runs bench/scipy/SCRIPT with the arguments by a python3 that has
// SciPy, on one thread; empty when there is none. The script is looked for beside this header, then
// in the checkout the build's bin folder lies two below.
inline std::string SciPyPeerCommand(const std::string& script, const std::string& arguments) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::path(__FILE__).parent_path() / "scipy" / script;
    if (!fs::exists(path, ec))
        path = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path().parent_path() / "bench" / "scipy" /
               script;
    if (!fs::exists(path, ec)) return {};
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import scipy' >/dev/null 2>&1";
        // One thread, as the program's solve has.
        if (std::system(probe.c_str()) == 0)
            return "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 " + std::string(python) + " " + path.string() + " " +
                   arguments;
    }
    return {};
}

// The median; -1 for none.
inline double MedianOf(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

}  // namespace qel
