/*
 * Turns an Escape or abort flag into a cancelled solve, through an observer that callers may
 * override.
 */
#include "solver/SolveObserver.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"

namespace qel {

bool TSolveObserver::AbortRequested() {
    PollEscapeKey();
    // Qualified because the bare name would find this member function, not the flag.
    return qel::AbortRequested != 0;
}

TSolveObserver& HeadlessSolveObserver() {
    static TSolveObserver observer;
    return observer;
}

bool PollAbort(TSolveObserver& observer) {
    // On no, an earlier ErrorCode and LastEquation stay untouched.
    if (!observer.AbortRequested()) return false;
    ErrorCode = ErrCancelled;
    if (CurrentModule) CurrentModule->LastEquation = nullptr;
    return true;
}

}  // namespace qel
