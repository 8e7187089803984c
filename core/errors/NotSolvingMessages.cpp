#include "core/errors/NotSolvingMessages.h"

#include <algorithm>
#include "core/errors/MessageIds.h"

namespace qel {

namespace {

// A new message the solver ends with goes here and gets its row on the page.
constexpr int32_t kNotSolving[] = {
    MsgShowDebugQuestion,          // the counts of equations and unknowns differ
    ErrGuessOutsideBounds,
    ErrNotConverged,
    ErrSingleUnknownNotConverged,
    ErrSolutionDiverged,
    ErrTimeExceeded,
    ErrSingularEquation,
    ErrInconsistentSet,
    ErrBlockInconsistent,
    ErrConstrained,
    ErrLogOfNonPositive,
    ErrSqrtOfNegative,
    ErrNegativeBasePower,
    ErrDivisionByZero,
    ErrFaultDivisionByZero,
    ErrFaultInvalidOperation,
    ErrFaultOverflow,
    ErrNumberTooLarge,
};

}  // namespace

std::span<const int32_t> NotSolvingMessages() { return kNotSolving; }

bool IsNotSolvingMessage(int32_t id) {
    return std::find(std::begin(kNotSolving), std::end(kNotSolving), id) != std::end(kNotSolving);
}

}  // namespace qel
