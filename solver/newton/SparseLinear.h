// The linear system of one Newton step: J x = b for the current block of
// CurrentModule, J being the Values of the block's incidence entries, solved by a
// sparse LU factorisation in place on the entry lists, with threshold pivoting that
// prefers rows with few entries and short columns.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

class TBlockSolve;

// When the rows left to eliminate are at least MinimumRows and their entries fill at
// least Fill of their square, the elimination goes on as a dense LU (partial pivoting,
// contiguous storage, the factors kept there for the solve): a block that fills in,
// such as a dense system written as equations, would otherwise spend its time walking
// long lists.
//
// The order of the elimination decides how much a block fills in, and the order
// chosen row by row (a tenth of the row's largest, then the shortest column) pivots
// early on a large coefficient whose column runs through many rows. When the
// elimination of a block of at least MinimumRows has touched more than WorkPerEntry
// times the entries the block started with (a sparse block stays far below that: a
// tridiagonal one touches four to five times its entries), it starts over from the
// Jacobian with each pivot taken in the shortest column in which it is within a
// tenth of the column's largest, which eliminates the short columns (the partial
// sums of long rows) first and leaves the dense part dense and small; in that pass
// the dense LU waits until every row left, not only their average, fills Fill of the
// rest. Only a block in which columns of at most two entries (a partial sum, an
// intermediate used once) make up ShortColumnShare of the columns starts over so:
// their elimination is a substitution that costs next to nothing. Elsewhere the order
// by columns is no better (a grid of a differential equation fills in either way, and
// slower so). There a block of at least OrderedMinimumRows that reaches the budget is
// factorised instead in an order made for its graph (minimum degree on the pattern of
// J + J^T), pivoting on the diagonal while it is within a tenth of its column's
// largest and on the largest otherwise, provided that order multiplies at most
// OrderedMostWork of what a dense LU of the block would (n^3/3): a grid or a mesh needs
// a thousandth of that or less, a block of scattered entries a tenth whatever the
// order. When the order would multiply more, or some column has no usable pivot in
// it, the first pass goes on from the start, to the end, as it always did. Blocks
// that do not start over are factorised exactly as without it. WorkPerEntry 0: never
// start over. A block of four and a half entries a column or more whose pattern laid
// out as a band would walk StraightBandWork times the budget, and whose own order
// multiplies StraightOrderWork times it, takes that order without a first pass (the
// grid of a differential equation of 900 unknowns or more does; a chain or a band
// never gets as far as making an order). A block found so to stay sparse is not
// judged again in the solve's later Newton steps while its lists stay as they were.
struct TDenseLuSwitch {
    int32_t MinimumRows = 40;
    long double Fill = 0.4L;
    int64_t WorkPerEntry = 16;
    long double ShortColumnShare = 0.5L;
    int32_t OrderedMinimumRows = 200;
    long double OrderedMostWork = 0.02L;
    long double StraightBandWork = 16;
    long double StraightOrderWork = 2.5L;
};

// step is indexed by position (1..NumSolve); on entry positions BlockFirst..BlockLast
// hold the right-hand side (the residuals of the block's rows), on return the solution,
// position i belonging to column i. Afterwards the rows and columns are in their block
// order again, the entries hold the LU factors (of a block that went on as a dense LU,
// those of the rows eliminated before it; of a block factorised in a fill-reducing
// order, kept apart, none: the entries keep the Jacobian) and the fill-in entries stay
// in the lists.
// A singular block sets ErrSingularEquation (ErrInconsistentSet when the failing
// row has no equation) with the equation in LastEquation, and leaves step unchanged.
// Between its stages it asks the solve's observer (the headless one without a solve)
// whether to stop: ErrCancelled. rules: when the elimination goes dense or starts over.
void SolveLinearBlock(std::vector<Extended>& step, TBlockSolve* solve = nullptr,
                      const TDenseLuSwitch& rules = TDenseLuSwitch{});

}  // namespace qel
