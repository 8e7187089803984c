/*
 * Checks the text that reports how a solve ended, using summaries filled in by hand so that no
 * solver runs. A table pairs each summary with its expected lines, and one loop compares both the
 * list from SolveReportLines and the joined text from SolveReport. The status comes first, then
 * the figures if a solve or search was reached, then a warning if there is one. Several summaries
 * are copies of an earlier one with a few fields changed, so editing a base also changes the cases
 * built on it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "solver/SolveReport.h"

namespace qel {
namespace {

// Ties ValuesComputed to the solved flag. A case that failed after computing values has to set it
// afterwards, as failedDirectly does.
TDispatchSummary Summary(TDispatchPath path, bool solved) {
    TDispatchSummary s;
    s.Path = path;
    s.Solved = solved;
    s.ValuesComputed = solved;
    return s;
}

// Each line as a reader of the log or of qelsolve --report gets it; the figures are
// set by hand, the expected words written out.
TEST(SolveReportTest, StatusFiguresAndWarningAreOneLineEach) {
    TDispatchSummary converged = Summary(TDispatchPath::Solve, true);
    converged.Solve.Blocks = 2;
    converged.Solve.Iterations = 7;
    // Residuals are printed with two decimals and a two-digit exponent, here 2.50E-13; the 0.125
    // further down becomes 1.25E-01.
    converged.Solve.WorstResidual = 2.5E-13L;
    converged.ElapsedMs = 4;

    TDispatchSummary warned = converged;
    // A negative id on a solved summary is a warning: the status stays solved and the text moves
    // to a third line. The failures below have ids that put the text into the status line instead.
    warned.MessageId = -7;
    warned.MessageText = "Pressure beyond the table.";

    TDispatchSummary failed = Summary(TDispatchPath::Solve, false);
    failed.MessageId = ErrNotConverged;
    failed.MessageText = "The problem failed to converge in the allowable number of iterations.";
    failed.Solve.Attempts = 1;
    failed.Solve.Blocks = 1;
    failed.Solve.Iterations = 100;
    failed.Solve.WorstResidual = 0.125L;
    failed.ElapsedMs = 12;

    TDispatchSummary cancelled = failed;
    // Only the id and text differ from the failed case. The status becomes a bare cancelled,
    // without the message text, while the figures stay.
    cancelled.MessageId = ErrCancelled;
    cancelled.MessageText = "Calculations cancelled by user.";

    TDispatchSummary search = Summary(TDispatchPath::MinMax, true);
    search.Solve.Blocks = 1;
    search.Solve.Iterations = 40;
    search.Solve.FunctionCalls = 12;
    // Model solves and the best objective are added to the figures on the MinMax path only. The
    // residual is not set here and prints as 0.00E+00.
    search.Solve.Objective = -2.25L;
    search.ElapsedMs = 30;
    TDispatchSummary stoppedSearch = search;
    // Solved remains true, so the termination alone turns the status from solved into stopped at
    // the limit.
    stoppedSearch.Solve.Termination = TSolveTermination::IterationLimit;

    TDispatchSummary under = Summary(TDispatchPath::CountsDiffer, false);
    // The sign picks the wording and the magnitude is the number printed: 1 gives one more
    // variable than equations, -2 gives two more equations than variables. Neither case has a
    // figures line.
    under.DegreesOfFreedom = 1;
    TDispatchSummary over = Summary(TDispatchPath::CountsDiffer, false);
    over.DegreesOfFreedom = -2;

    // The direct solutions failed: no block was iterated; the residuals are those of
    // the equations they evaluated.
    TDispatchSummary failedDirectly = Summary(TDispatchPath::Solve, false);
    failedDirectly.MessageId = 44;
    failedDirectly.MessageText = "This equation attempts to raise a negative number to a non-integer power.";
    // Set after the helper cleared it: the solve failed, yet values exist. The figures line is
    // expected even with zero blocks and iterations.
    failedDirectly.ValuesComputed = true;
    failedDirectly.Solve.WorstResidual = 1;
    failedDirectly.ElapsedMs = 3;
    // A block that failed at its first evaluation: no residual was evaluated.
    TDispatchSummary failedAtOnce = failedDirectly;
    failedAtOnce.Solve.Blocks = 1;
    // BlankValue marks a residual that was never evaluated and must print as none, unlike a true
    // zero, which prints as 0.00E+00.
    failedAtOnce.Solve.WorstResidual = BlankValue;

    TDispatchSummary compileFailed = Summary(TDispatchPath::NotReached, false);
    // The same id as in failedDirectly but with another text: the line has to show the text held
    // in the summary. As the solver was not reached, no figures follow.
    compileFailed.MessageId = 44;
    compileFailed.MessageText = "Unexpected character.";

    struct Case {
        const char* what;
        TDispatchSummary summary;
        std::vector<std::string> lines;
    };
    // NotReached occurs with both values of Solved: false is the compile error, true means there
    // was nothing to solve.
    const Case cases[] = {
        {"converged", converged, {"Solve: solved", "Blocks 2, iterations 7, largest residual 2.50E-13, time 4 ms"}},
        {"warning",
         warned,
         {"Solve: solved", "Blocks 2, iterations 7, largest residual 2.50E-13, time 4 ms",
          "Warning: Pressure beyond the table."}},
        {"not converged",
         failed,
         {"Solve: failed: The problem failed to converge in the allowable number of iterations.",
          "Blocks 1, iterations 100, largest residual 1.25E-01, time 12 ms"}},
        {"failed before any block", failedDirectly,
         {"Solve: failed: This equation attempts to raise a negative number to a non-integer power.",
          "Blocks 0, iterations 0, largest residual 1.00E+00, time 3 ms"}},
        {"failed at a block's first evaluation", failedAtOnce,
         {"Solve: failed: This equation attempts to raise a negative number to a non-integer power.",
          "Blocks 1, iterations 0, largest residual none, time 3 ms"}},
        {"cancelled", cancelled, {"Solve: cancelled", "Blocks 1, iterations 100, largest residual 1.25E-01, time 12 ms"}},
        {"search",
         search,
         {"Solve: solved",
          "Blocks 1, iterations 40, largest residual 0.00E+00, time 30 ms, model solves 12, best objective -2.25"}},
        {"search at its limit",
         stoppedSearch,
         {"Solve: stopped at the limit of calls: the best point so far",
          "Blocks 1, iterations 40, largest residual 0.00E+00, time 30 ms, model solves 12, best objective -2.25"}},
        {"one variable too many", under, {"Solve: not solved: 1 more variable than equations"}},
        {"two equations too many", over, {"Solve: not solved: 2 more equations than variables"}},
        {"compile error", compileFailed, {"Solve: failed: Unexpected character."}},
        {"nothing to solve", Summary(TDispatchPath::NotReached, true), {"Solve: nothing to solve"}},
        {"uncertainty", Summary(TDispatchPath::Uncertainty, false), {"Solve: left to the uncertainty propagation"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolveReportLines(c.summary), c.lines) << c.what;
        std::string joined;
        // Every line ends with a line feed, the last one included, so reports can be written one
        // after another without a separator.
        for (const std::string& line : c.lines) joined += line + "\n";
        EXPECT_EQ(SolveReport(c.summary), joined) << c.what;
    }
}

}  // namespace
}  // namespace qel
