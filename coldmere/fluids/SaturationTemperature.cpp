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
        T += step < 5 ? 0.2 * full : full;
        if (std::fabs(full) < 0.01 && std::fabs(curve(T) - P) / P < 0.001) return T;
    }
    return ErrorValue;
}

}  // namespace coldmere
