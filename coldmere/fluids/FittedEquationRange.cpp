#include "coldmere/fluids/FittedEquationRange.h"
#include <cmath>
#include <cstdio>

namespace coldmere {

namespace {

std::string Text(const char* format, const std::string& fluid, double a, double b) {
    char text[240];
    std::snprintf(text, sizeof text, format, fluid.c_str(), a, b);
    return text;
}

}  // namespace

std::string FittedEquationNote(TRefrigerant& fluid, double TFitted, double T, double P, double V, bool saturated) {
    if (std::isnan(T) && saturated && !std::isnan(P)) T = fluid.TDewP(P, -1);
    if (std::isnan(T) || T == ErrorValue) return {};
    if (T > TFitted)
        return Text("%s extrapolated: T = %.6g K lies above %.6g K, the highest temperature its pressure equation "
                    "was fitted to.",
                    fluid.RNumber(), T, TFitted);
    const double t = T / fluid.Tck();
    if (t < NearCriticalTLow || t > NearCriticalTHigh) return {};
    // A saturation state this close to the critical point lies in the band whatever
    // its phase.
    if (!saturated) {
        // The state of T and P in its phase: the liquid above the bubble pressure.
        if (std::isnan(V) && !std::isnan(P))
            V = T < fluid.Tck() && P > fluid.PBubT(T) ? fluid.VLiqTP(T, P, -1) : fluid.VTP(1, T, P, -1);
        if (std::isnan(V) || V == ErrorValue) return {};
        const double r = fluid.Vck() / V;
        if (r < NearCriticalRhoLow || r > NearCriticalRhoHigh) return {};
    }
    return Text("%s near its critical point (T = %.6g K): its fitted pressure equation is off there by up to 2 %% in "
                "density and 44 %% in cp where measured, more at the critical point.",
                fluid.RNumber(), T, 0);
}

}  // namespace coldmere
