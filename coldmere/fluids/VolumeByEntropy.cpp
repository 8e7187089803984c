/*
 * Halves a volume interval at fixed T, choosing the half by the sign of the entropy error at the
 * midpoint and at the lower end.
 */
#include "coldmere/fluids/VolumeByEntropy.h"
#include <cmath>

namespace coldmere {

double VolumeByEntropy(TRefrigerant& fluid, double T, double S) {
    const double PMax = fluid.PMax();
    double lo = fluid.VTP(1, fluid.TDewP(PMax, -1), PMax, -1);
    double hi = fluid.VTP(1, fluid.TMax(), fluid.PMin(), -1);
    if (lo == ErrorValue || hi == ErrorValue) return ErrorValue;
    for (int step = 0; step < 50; ++step) {
        const double m = (lo + hi) / 2;
        const double gm = fluid.SGTV(1, T, m) - S;
        if (std::fabs(gm) < 1e-7) return m;
        const double glo = fluid.SGTV(1, T, lo) - S;
        // Comparing signs, not sizes, lets the search work whether entropy rises or falls with
        // volume.
        if (gm * glo > 0)
            lo = m;
        else
            hi = m;
    }
    return ErrorValue;
}

}  // namespace coldmere
