#include "solver/SolveReport.h"

#include <cmath>
#include <cstdio>

namespace qel {

namespace {

std::string ReportCountText(int32_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string ReportStatusOf(const TDispatchSummary& s) {
    if (s.Cancelled()) return "cancelled";
    if (s.Failed() && !s.OnlyResultFileFailed()) return "failed: " + s.MessageText;
    switch (s.Path) {
        case TDispatchPath::NotReached: return s.Solved ? "nothing to solve" : "not solved";
        case TDispatchPath::CountsDiffer:
            if (s.DegreesOfFreedom > 0)
                return "not solved: " + ReportCountText(s.DegreesOfFreedom, "more variable", "more variables") + " than equations";
            return "not solved: " + ReportCountText(-s.DegreesOfFreedom, "more equation", "more equations") + " than variables";
        case TDispatchPath::Uncertainty: return "left to the uncertainty propagation";
        case TDispatchPath::Refused:  // its message says why
        case TDispatchPath::Solve:
        case TDispatchPath::MinMax: break;
    }
    // A search stopped at its limit of calls keeps its best point, which need not be the optimum.
    if (s.Path == TDispatchPath::MinMax && s.Solve.Termination == TSolveTermination::IterationLimit)
        return "stopped at the limit of calls: the best point so far";
    return s.Solved ? "solved" : "not solved";
}

// Blocks, iterations, residual and time of the solve; for a search its model solves
// and best objective too.
std::string ReportFiguresOf(const TDispatchSummary& s) {
    char residual[48] = "none";
    if (std::fabs(s.Solve.WorstResidual) < BlankValue)
        std::snprintf(residual, sizeof residual, "%.2LE", s.Solve.WorstResidual);
    std::string line = "Blocks " + std::to_string(s.Solve.Blocks) + ", iterations " + std::to_string(s.Solve.Iterations) +
                       ", largest residual " + residual + ", time " + std::to_string(s.ElapsedMs) + " ms";
    if (s.Path == TDispatchPath::MinMax) {
        line += ", model solves " + std::to_string(s.Solve.FunctionCalls);
        if (s.Solve.Objective != BlankValue) {
            char objective[48];
            std::snprintf(objective, sizeof objective, "%.10LG", s.Solve.Objective);
            line += std::string(", best objective ") + objective;
        }
    }
    return line;
}

}  // namespace

std::vector<std::string> SolveReportLines(const TDispatchSummary& summary) {
    std::vector<std::string> lines{"Solve: " + ReportStatusOf(summary)};
    // Figures of every solve that began, the direct solutions of single unknowns too
    // (a solve that failed in them has no blocks and no iterations, and the residuals
    // of the equations they evaluated).
    if (summary.Path == TDispatchPath::Solve || summary.Path == TDispatchPath::MinMax)
        lines.push_back(ReportFiguresOf(summary));
    // A file the solve was to write and could not: said apart from the solve's verdict.
    if (summary.ResultFileMessageId > 0)
        lines.push_back(summary.ResultFile + ": failed: " + summary.ResultFileMessageText);
    if (summary.MessageId < 0) lines.push_back("Warning: " + summary.MessageText);
    return lines;
}

std::string SolveReport(const TDispatchSummary& summary) {
    std::string text;
    for (const std::string& line : SolveReportLines(summary)) text += line + "\n";
    return text;
}

}  // namespace qel
