// The smooth surface of a contour plot: the table's points reduced to at most one
// per cell of a square grid, a multiquadric radial-basis interpolant through them
// (a dense system solved by Crout's LU decomposition with implicit row scaling), and
// its values on a square grid. Long steps report their progress and stop when told.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "core/base/Types.h"

namespace qel {

struct TContourPoints {
    std::vector<Extended> X, Y, Z;
    std::size_t Size() const { return X.size(); }
};

// The rectangle of the plot's axes, which the points are mapped to the unit square by.
struct TContourRange {
    Extended XMin = 0, XMax = 1, YMin = 0, YMax = 1;
};

// The fewest points a surface is fitted to.
inline constexpr std::size_t MinContourPoints = 20;
// The thinning grid is at most this many cells on a side.
inline constexpr int32_t MaxThinningCells = 31;

// Keeps the first of points with equal (x, y): two equal rows would make the system
// singular and the surface meaningless.
void MergeEqualPoints(TContourPoints& points);

// With resolution p (at most 31 counts): nothing happens below p² - 6 points;
// otherwise only the first point in each cell of a p × p grid over the range is
// kept (a point on an upper limit in the last cell), in cell order (x cells outer), and false (ErrorCode 433) when fewer than 20
// remain.
bool ThinPoints(TContourPoints& points, int32_t resolution, const TContourRange& range);

// Told the percentage done; false stops the computation (Abort).
using TContourProgress = std::function<bool(int32_t percent)>;

class TContourSurface {
public:
    // Fits the surface with smoothing s (the basis is sqrt(d² + s)). False with
    // ErrorCode 384 (a row of the system all zero) or 75 (no memory), or when the
    // progress callback stopped it (ErrorCode untouched).
    bool Fit(const TContourPoints& points, const TContourRange& range, double smoothing,
             const TContourProgress& progress = {});
    // The surface at a point of the plot's axes.
    double At(Extended x, Extended y) const;
    // Grid values: row r at x = XMin + r/N (XMax - XMin), entry s likewise in y.
    // Empty when the progress callback stopped it.
    std::vector<std::vector<Extended>> Grid(int32_t n, const TContourProgress& progress = {}) const;

    const std::vector<double>& Weights() const { return c_; }

private:
    double Evaluate(double u, double v) const;
    std::vector<double> u_, v_, c_;
    double s_ = 0;
    TContourRange range_;
};

// Crout's LU decomposition in place (row scaling, partial pivoting, later row wins a
// tie, an exactly zero pivot replaced by 1E-20) and the solution of a·x = b. False
// with ErrorCode 384 when a row is all zero; progress runs from 60 to 90 %.
bool DecomposeLU(std::vector<double>& a, std::size_t n, std::vector<int32_t>& rows,
                 const TContourProgress& progress = {});
void SolveLU(const std::vector<double>& lu, std::size_t n, const std::vector<int32_t>& rows, std::vector<double>& b);

}  // namespace qel
