// The integration-variable loops of the block driver. When equations use INTEGRAL
// with limits, the blocks are not solved once: each integration variable is stepped
// from its lower to its upper limit, the blocks that depend on it are solved at every
// point and the INTEGRAL references advance by one step. Variables whose blocks
// overlap are nested: an integral whose integrand depends on another's variable runs
// inside it, whatever the order in which the equations were written. At the output
// steps of the Integral table the values of its columns are written as rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/errors/MessageIds.h"

namespace qel {

class TBlockSolve;

// One integration takes at most this many points. A step that needs more and a step
// of 0 are refused (ErrIntegrationStepTooSmall) before the first step: the first would
// run for ever, the other would return a wrong value.
inline constexpr int32_t MaxIntegrationPoints = 10001;
// The last point counts as the upper limit when it is this fraction of a step from it.
inline constexpr long double IntegrationEndTolerance = 0.01L;

// The block driver's work for a module with integration variables (installed as the
// block solver's IntegrationLoops): block ranges of the entries, nesting, the
// stepping, and the blocks after the last integration solved once.
void RunIntegrationLoops(TBlockSolve& solve);
// Steps entry order[at] of CurrentModule through its range, solving the blocks
// from..its last block at each point, with the entries after it in order integrated
// inside it: the next one through its whole range at every point, and so on.
void IntegrateOverVariable(TBlockSolve& solve, const std::vector<int32_t>& order, std::size_t at, int32_t from);
// True while the loops of a module run (INTEGRALVALUE reads the point they reached).
bool IntegrationLoopsRunning();
// The Integral-table rows due at entry k's current point (when the table shows it).
void WriteIntegralTableRows(int32_t k);

}  // namespace qel
