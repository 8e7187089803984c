// Gauss-Jordan elimination with full pivoting: the solver of the steps of the user
// equation's fit, which also leaves the inverse of its curvature matrix.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

using FitMatrix = std::vector<std::vector<Extended>>;

// An n x n matrix of zeros.
FitMatrix NewFitMatrix(int32_t n);

// Solves matrix * x = rightSide over the first n rows and columns. The pivot of each
// round is the largest remaining element, the last of equal ones winning; the matrix
// becomes its inverse and rightSide the solution, which is copied to result. A zero
// (or not finite) pivot is a singular matrix: ErrSingularity with the error sound,
// result untouched.
std::optional<TFault> GaussJordanSolve(FitMatrix& matrix, int32_t n, std::vector<Extended>& rightSide,
                                       std::vector<Extended>& result);

}  // namespace qel
