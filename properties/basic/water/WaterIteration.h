// The one root-finding loop of the water and steam pair solvers: safeguarded secant
// steps, each followed by halving back towards the previous point while the residual
// grows, so that a poor start cannot throw the iteration out of the correlations'
// range.
#pragma once
#include <cmath>
#include <cstdint>
#include "core/base/NumericHelpers.h"
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"

namespace qel {

struct TSecantLoop {
    int32_t MaxSteps = 25;     // the loop stops after this many steps
    int32_t MaxHalvings = 19;  // halvings after one step
    Extended Tolerance = 1e-7L;
};

// No hold: every trial point is taken as the secant step gives it.
struct TNoHold {
    Extended operator()(Extended x, int32_t, Extended) const { return x; }
};

// Iterates residual(x) = 0 from x0 and x1. hold(x, step, previous) may move a trial
// point back into range. Ends with x the last point and f its residual; returns the
// number of steps taken. It stops early on a positive ErrorCode, and a residual that
// is not a number (a trial point outside every correlation) is treated as very large,
// so halving pulls the point back.
template <class Residual, class Hold = TNoHold>
int32_t IterateSecant(Extended x0, Extended x1, Residual&& residual, Extended& x, Extended& f,
                      const TSecantLoop& loop = {}, Hold hold = {}) {
    auto eval = [&](Extended at) {
        const Extended r = residual(at);
        return std::isfinite(r) ? r : InfiniteValue;
    };
    Extended xPrev = x0;
    Extended fPrev = eval(x0);
    x = x1;
    f = ErrorCode > 0 ? fPrev : eval(x1);
    Extended xPos = 0, fPos = 0, xNeg = 0, fNeg = 0;
    bool bisecting = false;
    int32_t step = 0;
    while (ErrorCode <= 0 && !(std::fabs(f) < loop.Tolerance) && step < loop.MaxSteps) {
        ++step;
        SecantStep(step, x, f, xPrev, fPrev, xPos, fPos, xNeg, fNeg, bisecting);
        if (ErrorCode > 0) break;
        x = hold(x, step, xPrev);
        f = eval(x);
        for (int32_t h = 0; h < loop.MaxHalvings && ErrorCode <= 0 && std::fabs(f) > std::fabs(fPrev); ++h) {
            x = (x + xPrev) / 2;
            f = eval(x);
        }
    }
    return step;
}

}  // namespace qel
