// qelsolve --stats: where the time of one run went, without a profiler. The run is cut
// at the points the driver passes: start-up (the program's data files and the model
// file), the compile, the hand-over from the compile to the solve, the end of the
// solve (and of what is computed from it), the end of the output. The solves' own
// summaries give the structural analysis, which the solve time leaves out, and the
// Newton iterations. The processor time of the structural analysis and the solve
// together comes last: on a busy machine the steadier figure.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include "core/compiler/CompileDriver.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveDispatcher.h"

namespace qel {

class TRunTimings : public TProgressObserver {
public:
    using Clock = std::chrono::steady_clock;

    TRunTimings() : start_(Clock::now()) {}
    ~TRunTimings() override { Uninstall(); }
    TRunTimings(const TRunTimings&) = delete;
    TRunTimings& operator=(const TRunTimings&) = delete;

    // Watches the dispatcher's solves (in its place the progress display, which this
    // observer stays) and the compile's hand-over to them. With countNested the solves
    // inside the calculation count too (the trial points of a min/max search, which its
    // own summary leaves out).
    void Install(bool countNested) {
        countNested_ = countNested;
        SolveDispatchHooks.Observer = this;
        dispatcher_ = CompileHooks.SolveDispatcher;
        CompileHooks.SolveDispatcher = [this](TCompileIntent intent) {
            handOver_ = Clock::now();
            handOverCpu_ = ProcessorMs();
            handedOver_ = true;
            if (dispatcher_) dispatcher_(intent);
        };
        installed_ = true;
    }
    void Uninstall() {
        if (!installed_) return;
        CompileHooks.SolveDispatcher = dispatcher_;
        if (SolveDispatchHooks.Observer == this) SolveDispatchHooks.Observer = nullptr;
        installed_ = false;
    }

    void CompileStarts() { compile_ = Clock::now(); }
    // The solve and what follows from it (an uncertainty propagation) are done.
    void SolveEnded() {
        solved_ = Clock::now();
        solvedCpu_ = ProcessorMs();
        if (!handedOver_) {  // nothing was solved: all of it was the compile
            handOver_ = solved_;
            handOverCpu_ = solvedCpu_;
        }
    }

    void Finished(const TSolveSummary& summary) override {
        TProgressObserver::Finished(summary);
        if (summary.Nested && !countNested_) return;
        iterations_ += summary.Iterations;
        blocks_ += summary.Blocks;
        analysisMs_ += summary.AnalysisMs;
    }

    // One line on standard error; the output ends now.
    void Print() const {
        const Clock::time_point end = Clock::now();
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const double solve = ms(handOver_, solved_) - analysisMs_;
        std::fprintf(stderr,
                     "stats: start-up %.1f ms, compile %.1f ms, structural analysis %u ms, solve %.1f ms, "
                     "output %.1f ms; %d Newton iterations in %d blocks; structural analysis and solve %.1f ms "
                     "of processor time\n",
                     ms(start_, compile_), ms(compile_, handOver_), static_cast<unsigned>(analysisMs_),
                     solve > 0 ? solve : 0.0, ms(solved_, end), static_cast<int>(iterations_),
                     static_cast<int>(blocks_), solvedCpu_ - handOverCpu_);
    }

private:
    static double ProcessorMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
    }

    Clock::time_point start_, compile_, handOver_, solved_;
    double handOverCpu_ = 0, solvedCpu_ = 0;
    bool handedOver_ = false;
    bool installed_ = false;
    bool countNested_ = false;
    std::function<void(TCompileIntent)> dispatcher_;
    int64_t iterations_ = 0;
    int64_t blocks_ = 0;
    uint32_t analysisMs_ = 0;
};

}  // namespace qel
