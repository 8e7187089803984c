// Property-plot requests of a fluid object in a test, with what the last one returned.
#pragma once
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"

namespace qel::test {

// One request and what it gave, written down short: the value count and the first, last
// and summed values of a request for line values (x only), or the point count, both ends
// and the sums of the coordinates of a curve. The sums catch a point moved inside a curve.
struct PlotPin {
    int32_t code;
    Extended value;  // entry `slot` of the values (the line's value)
    int32_t slot;
    int32_t count;
    Extended firstX, firstY, lastX, lastY, sumX, sumY;
};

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

    // Asks a pin's request on fresh values (fractions 0.2, 0.4, ... with the pin's value in
    // its slot) and compares what it gave, to a relative 1e-9.
    void ExpectPin(TFluidObject& fluid, const PlotPin& pin) {
        SCOPED_TRACE("code " + std::to_string(pin.code) + " value " + std::to_string(static_cast<double>(pin.value)));
        for (int i = 0; i < 10; ++i) values_[i] = 0.2L * (i + 1);
        values_[pin.slot - 1] = pin.value;
        Plot(fluid, pin.code, pin.slot);
        std::vector<Extended> xs = xs_, ys = ys_;
        int32_t count = count_;
        if (IsValueRequest(pin.code)) {
            xs.assign(values_.begin(), values_.begin() + n_);
            ys.clear();
            count = n_;
        }
        const PlotPin got = Summary(pin, count, xs, ys);
        ASSERT_EQ(got.count, pin.count);
        ASSERT_EQ(xs.size(), static_cast<std::size_t>(count));
        const auto near = [](Extended a, Extended b) {
            return std::fabs(a - b) <= 1e-9L * std::max<Extended>(1, std::fabs(b));
        };
        EXPECT_TRUE(near(got.firstX, pin.firstX)) << static_cast<double>(got.firstX);
        EXPECT_TRUE(near(got.firstY, pin.firstY)) << static_cast<double>(got.firstY);
        EXPECT_TRUE(near(got.lastX, pin.lastX)) << static_cast<double>(got.lastX);
        EXPECT_TRUE(near(got.lastY, pin.lastY)) << static_cast<double>(got.lastY);
        EXPECT_TRUE(near(got.sumX, pin.sumX)) << static_cast<double>(got.sumX);
        EXPECT_TRUE(near(got.sumY, pin.sumY)) << static_cast<double>(got.sumY);
    }

    int32_t n_ = 0, count_ = 0;
    TPlotValues values_{};
    std::vector<Extended> xs_, ys_;

private:
    static bool IsValueRequest(int32_t code) { return code == 1 || code % 10 == 0 || code % 10 == 5; }
    static PlotPin Summary(const PlotPin& pin, int32_t count, const std::vector<Extended>& xs,
                           const std::vector<Extended>& ys) {
        PlotPin s = pin;
        s.count = count;
        s.firstX = xs.empty() ? 0 : xs.front();
        s.lastX = xs.empty() ? 0 : xs.back();
        s.firstY = ys.empty() ? 0 : ys.front();
        s.lastY = ys.empty() ? 0 : ys.back();
        s.sumX = std::accumulate(xs.begin(), xs.end(), Extended{0});
        s.sumY = std::accumulate(ys.begin(), ys.end(), Extended{0});
        return s;
    }
};

}  // namespace qel::test
