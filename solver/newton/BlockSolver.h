// The block driver and the block Newton solver: after the structural analysis has
// cut CurrentModule's unknowns into blocks, each block is solved in its turn by a
// damped Newton iteration on its own variables (sparse Jacobian, pull-back of steps
// that make the largest residual grow, one random restart after a singular
// Jacobian), under the stop criteria of the document. An interactive solve shows
// the calculation progress dialog meanwhile.
#pragma once
#include <cstdint>
#include <vector>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// More unknowns than the structure can hold.
inline constexpr int32_t MaxBlockUnknowns = 10000;
// A step that makes the largest residual grow is pulled back at most this often.
inline constexpr int32_t MaxPullBacks = 15;
inline constexpr Extended PullBackFactor = 0.8L;
// The spread of the random restart after a singular Jacobian: +-10 % of each value.
inline constexpr Extended RestartSpread = 0.2L;

// The step vector of the running solve (positions 1..NumSolve): the residuals of a
// block going into the linear solve, the Newton correction coming out, and after a
// step the change actually made to each variable.
extern std::vector<Extended> StepVector;
// Set while the driver hands the blocks to the integration-variable loops.
extern uint8_t BlockDriverIntegrating;

// Solves all blocks of CurrentModule in their order; results stay in the variables
// and ErrorCode tells the outcome (ErrNotConverged asks the caller whether to continue).
void SolveEquationBlocks();
// Solves the blocks numbered first..last, in block order.
void SolveBlockRange(int32_t firstBlock, int32_t lastBlock);
// Newton iteration of one block; its rows are BlockFirst..BlockLast of CurrentModule.
void SolveBlockNewton(int32_t block);
// Evaluates every equation of the current block; MaxResidual gets the relative
// residual of largest magnitude. With load, the residuals also go into StepVector.
void EvaluateBlockResiduals(bool load);
// MaxResidual of CurrentModule: the relative residual of largest magnitude over all
// its equations.
void FindLargestResidual();
// After a solve: the first equation of CurrentModule left outside the tolerance is
// ErrConstrained. Quiet: the error stands; otherwise the user is asked whether to look at
// the Debug window (constrained variables of the main program), and the error is
// cleared.
void CheckResidualTolerance(int32_t quiet);

}  // namespace qel
