/*
 * Solves a saturation curve P(T) for T by two independent searches and one polishing pass. The
 * first search runs a damped Newton from the caller's start and hands its result to the polishing
 * pass. The second brackets the root and works on ln P, so it needs no start. Both searches report
 * failure as ErrorValue, while the polishing pass returns the best temperature it has reached.
 */
#include "coldmere/fluids/SaturationTemperature.h"
#include <cmath>
#include "coldmere/CommonTypes.h"

namespace coldmere {

double SaturationTemperature(const std::function<double(double)>& curve, double P, double start, double Tck) {
    double T = start;
    for (int step = 0; step < 51; ++step) {
        const double at = curve(T);
        const double slope = (curve(T + 0.05) - at) / 0.05;
        if (slope == 0) {
            T = T + 0.02 > Tck ? Tck - 0.01 : T + 0.02;
            continue;
        }
        const double full = -(at - P) / slope;
        // The test below uses the full step, so damping alone cannot pass it: a full step of 0.04
        // moves T by only 0.008 here, yet still counts as 0.04.
        T += step < 5 ? 0.2 * full : full;
        if (std::fabs(full) < 0.01 && std::fabs(curve(T) - P) / P < 0.001)
            return RefineSaturationTemperature(curve, P, T);
    }
    return ErrorValue;
}

double RefineSaturationTemperature(const std::function<double(double)>& curve, double P, double T) {
    double previous = HUGE_VAL;
    for (int i = 0; i < 10; ++i) {
        double step;
        try {
            const double h = 1e-4 * T;
            const double slope = (curve(T + h) - curve(T - h)) / (2 * h);
            step = -(curve(T) - P) / slope;
        } catch (...) {
            return T;
        }
        // Written as a negated less-than so that an infinite or NaN step, as from a zero slope,
        // also ends the loop before T is touched.
        if (!(std::fabs(step) < previous)) return T;
        T += step;
        previous = std::fabs(step);
        if (previous < 1e-11 * T) return T;
    }
    return T;
}

double InverseSaturationCurve(const std::function<double(double)>& curve, double P, double Tck) {
    if (!(P > 0)) return ErrorValue;
    const double target = std::log(P);
    auto g = [&](double T) { return std::log(curve(T)) - target; };
    try {
        double lo = 0.2 * Tck, hi = Tck;
        if (g(lo) > 0 || g(hi) < 0) return ErrorValue;
        double T = 0.7 * Tck;
        for (int i = 0; i < 200; ++i) {
            const double value = g(T);
            if (value == 0) return T;
            (value < 0 ? lo : hi) = T;
            const double h = 1e-5 * T;
            const double slope = (g(T + h) - g(T - h)) / (2 * h);
            double next = slope > 0 ? T - value / slope : (lo + hi) / 2;
            // The bracket always holds the root, so a Newton step that leaves it is replaced by
            // the midpoint.
            if (!(next > lo && next < hi)) next = (lo + hi) / 2;
            if (std::fabs(next - T) < 1e-11 * T) return next;
            T = next;
        }
    } catch (...) {
        // A curve that cannot be evaluated on the way has no inverse here.
    }
    return ErrorValue;
}

}  // namespace coldmere
