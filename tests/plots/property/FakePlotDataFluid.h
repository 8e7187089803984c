// A property object that answers PlotData from a script and records every request,
// so that the builder and the dialog can be checked request by request.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"

namespace qel::test {

struct PlotRequest {
    int32_t request = 0;
    int32_t n = 0;
    Extended value = 0;  // values[n] of a line request
};

class FakePlotDataFluid : public TFluidObject {
public:
    // Points of a line: by default 12 points rising in x and y around the line value.
    std::function<int32_t(int32_t request, int32_t k, Extended value)> pointsFor =
        [](int32_t, int32_t, Extended) { return 12; };
    // Defaults answered for requests 10..70 and 15..45: n values 1, 2, ... times scale.
    int32_t defaultCount = 4;
    // Lines that fail with an error (by request and value).
    std::vector<std::pair<int32_t, Extended>> failing;
    // Lines of different values lie value / spread apart, the saturation line at 0.
    Extended spread = 1000;
    std::vector<PlotRequest>* log = nullptr;

    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override {
        const Extended value = n >= 1 && n <= 10 ? values[n - 1] : 0;
        if (log) log->push_back({request, n, value});
        count = 0;
        if (request == 1) {
            n = 4;
            return;
        }
        if (request % 10 == 0 || request % 10 == 5) {
            n = request == 50 ? 6 : defaultCount;
            for (int32_t i = 0; i < n; ++i) values[i] = 100.0L * (i + 1) + request;
            if (request == 50) {
                values[7] = 0;
                values[8] = 40;
                values[9] = 101.3L;
            }
            return;
        }
        for (const auto& [r, v] : failing)
            if (r == request && v == value) {
                ErrorCode = 5;
                return;
            }
        count = pointsFor(request, n, value);
        const bool saturation = request % 10 == 1 || request % 10 == 2;
        const Extended offset = saturation ? 0 : value / spread;
        for (int32_t p = 0; p < count; ++p) {
            xs.push_back(1 + p + offset);
            ys.push_back(10 + 2 * p + offset);
        }
    }
};

// A maker that hands out fake objects sharing one request log.
inline std::function<std::unique_ptr<TFluidObject>(int32_t)> FakeMaker(
    std::vector<PlotRequest>& log, std::function<void(FakePlotDataFluid&)> setUp = {}) {
    return [&log, setUp](int32_t) {
        auto f = std::make_unique<FakePlotDataFluid>();
        f->log = &log;
        if (setUp) setUp(*f);
        return std::unique_ptr<TFluidObject>(std::move(f));
    };
}

}  // namespace qel::test
