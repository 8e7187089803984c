// Minimisation and maximisation of one variable of a model with 1 to 10 degrees of
// freedom: the independent variables are fixed and varied within their bounds, and
// the rest of the model is solved by the block solver at every trial point. One
// independent variable: golden-section search or parabolic (quadratic) search.
// Several: a direction-set (direct) search or a variable-metric search, whose line
// searches bracket the minimum and then search it parabolically.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include "core/base/Types.h"
#include "solver/MinMaxSettings.h"
#include "solver/newton/BlockSolver.h"

namespace qel {


// Checks that MinMaxSettings names an objective and independent variables of the
// main program, with bounds on each; false with the error in ErrorCode.
bool MinMaxSettingsUsable();

// One minimisation or maximisation with MinMaxSettings, under the control's stop
// criteria and observer; every trial point is a solve of the model (SolveModel).
// started runs once the settings are found usable, before the first solve (the
// progress display comes up then). The outcome is in ErrorCode, AbortRequested and
// the model's values, which are those of the best point found, also after an error in
// the middle of the search. Solving goes through SolveModel in MinMax mode, which
// calls this.
void RunMinMax(const TSolveControl& control, const std::function<void()>& started);

}  // namespace qel
