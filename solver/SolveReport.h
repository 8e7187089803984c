// A dispatch summary in a few lines of text, the same for every reader (qelsolve
// --report, the macro log): how it ended, then the blocks, iterations, largest
// residual and time of its solve, then its warning.
//   Solve: solved
//   Blocks 2, iterations 7, largest residual 2.50E-13, time 4 ms
//   Export: failed: <the message of a result file that could not be written>
//   Warning: <the warning as its message box words it>
// A failure is named by the words of its message box, so that the report and the box
// never tell two stories. The figures line follows every solve that began, one that
// failed in its single unknowns too; its residual is "none" when no equation's
// residual was evaluated.
#pragma once
#include <string>
#include <vector>
#include "solver/DispatchSummary.h"

namespace qel {

std::vector<std::string> SolveReportLines(const TDispatchSummary& summary);
// The lines joined, each ended by a line feed.
std::string SolveReport(const TDispatchSummary& summary);

}  // namespace qel
