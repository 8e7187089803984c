// The linear least-squares solution of the curve fits and the regression: the
// columns of the design matrix (one per coefficient, one row per point) are scaled
// to unit length and reduced by Householder reflections with column pivoting, all in
// extended arithmetic. The normal equations are never formed: they would square the
// condition of the problem, and a badly conditioned one (a polynomial of degree ten,
// say) would lose every digit. A problem whose columns are dependent within the
// digits the arithmetic holds has no trustworthy solution and is refused as singular.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "tables/fit/GaussJordan.h"

namespace qel {

// The least digits the coefficients of a fit must keep, of the 19 the extended
// arithmetic holds: a problem whose condition leaves fewer is singular.
inline constexpr int32_t LeastTrustedFitDigits = 6;

struct TLeastSquaresSolution {
    std::vector<Extended> Coefficients;
    // (A^T A)^-1: times the residual variance it is the covariance of the coefficients.
    FitMatrix Inverse;
    // y - A c at each point.
    std::vector<Extended> Residuals;
    Extended ResidualSquares = 0;
    // The condition of the column-scaled problem (1-norm estimate).
    Extended Condition = 0;
};

// Minimises |y - A c| over c, where design holds the rows of A (each of the same
// length p, 1 <= p <= rows). False when the columns are dependent (or nearly so,
// see LeastTrustedFitDigits) or hold a value that is not finite; the solution is
// then left empty.
bool SolveLeastSquares(const std::vector<std::vector<Extended>>& design, const std::vector<Extended>& y,
                       TLeastSquaresSolution& solution);

}  // namespace qel
