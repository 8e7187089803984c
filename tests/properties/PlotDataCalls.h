// Property-plot requests of a fluid object in a test, with what the last one returned.
#pragma once
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"

namespace qel::test {

class PlotDataCalls {
protected:
    // Asks one request with the value count n; the point count starts at -1 so that a
    // request that leaves it alone shows.
    void Plot(TFluidObject& fluid, int32_t code, int32_t n = 1) {
        n_ = n;
        xs_.clear();
        ys_.clear();
        count_ = -1;
        ErrorCode = 0;
        fluid.PlotData(code, n_, values_, count_, xs_, ys_);
    }
    int32_t n_ = 0, count_ = 0;
    TPlotValues values_{};
    std::vector<Extended> xs_, ys_;
};

}  // namespace qel::test
