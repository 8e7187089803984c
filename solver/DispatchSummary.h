// How the calculation of a compiled main program ended, as the command that started
// it needs to know: which way the dispatcher took, the summary of its solve, the
// message it ended with, whether there is a solution (or at least values) to show,
// and which Debug window the user asked to see. The command chooses its windows from
// it; the report (SolveReport.h) is its text for logs and the command line.
#pragma once
#include <cstdint>
#include <string>
#include "core/errors/MessageIds.h"
#include "solver/SolveObserver.h"

namespace qel {

// The way the dispatch took.
enum class TDispatchPath : uint8_t {
    NotReached,    // the compile stopped first, or the model had nothing to solve
    Refused,       // the stop criteria were out of range: nothing was solved
    CountsDiffer,  // equations and unknowns differ: the counts reported, nothing solved
    Solve,         // the ordinary solve (nothing left to solve after the direct solutions too)
    MinMax,        // the search for a minimum or maximum
    Uncertainty,   // left to the uncertainty propagation, which solves by itself
};

// The Debug window the user asked for when the dispatch asked.
enum class TDebugRequest : uint8_t {
    None,
    Counts,       // the numbers of equations and unknowns, with the structure analysed
    Constrained,  // the equations left outside the tolerance
};

struct TDispatchSummary {
    TDispatchPath Path = TDispatchPath::NotReached;
    // The solve of the model (the search in Min/Max mode); Attempts 0 when none ran.
    TSolveSummary Solve;
    // The message the dispatch ended with: 0, a warning (negative) or the failure; and
    // its text as the message box words it (empty with 0).
    int32_t MessageId = 0;
    std::string MessageText;
    // A file written after the solve (the Lookup file, an $Export file) that could not
    // be written: which ("Lookup file", "Export") and its message. An unattended run
    // ends with that message as its error all the same; the solve's own verdict stands.
    std::string ResultFile;
    int32_t ResultFileMessageId = 0;
    std::string ResultFileMessageText;
    // A solution to show (also when a result file failed after it); values to show even
    // without one (those a failed solve reached).
    bool Solved = false;
    bool ValuesComputed = false;
    // Unknowns minus equations of the main program.
    int32_t DegreesOfFreedom = 0;
    TDebugRequest Debug = TDebugRequest::None;
    // From the dispatch's start to its end, questions to the user included.
    uint32_t ElapsedMs = 0;

    bool Failed() const { return MessageId > 0; }
    // The dispatch ended with the error of a result file, not of the solve.
    bool OnlyResultFileFailed() const { return ResultFileMessageId > 0 && MessageId == ResultFileMessageId; }
    bool Cancelled() const { return MessageId == ErrCancelled; }
};

}  // namespace qel
