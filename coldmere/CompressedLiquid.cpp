/*
 * Computes a liquid volume in two steps. It first solves the equation of state at the bubble
 * pressure and compares that root with the saturated volume; if they agree, it solves at the
 * pressure asked and tests that root too. A failed iteration returns ErrorValue, while a root that
 * is no liquid throws TStateRefused.
 */
#include "coldmere/CompressedLiquid.h"
#include <cmath>
#include "coldmere/StateChecks.h"

namespace coldmere {

double CompressedLiquidVolume(TRefrigerant& fluid, double T, double P, double VGuess) {
    const double Pb = fluid.PBubT(T);
    const double saturated = fluid.VBubT(T);
    if (Pb == ErrorValue || saturated == ErrorValue) return ErrorValue;
    const std::string where = "T = " + NumberText(T) + " K";
    const double atBubble = fluid.VLiqTP(T, Pb, VGuess);
    const std::string none = fluid.RNumber() + "'s equation of state has no liquid at " + where + ": ";
    if (atBubble == ErrorValue)
        throw TStateRefused(none + "it has no volume at the bubble pressure, " + NumberText(Pb) + " Pa.");
    // With a saturated volume of 0.00100, a root of 0.00102 is 2 % off and passes; 0.00105 is 5 %
    // off and is refused.
    const double off = atBubble / saturated - 1;
    // The negated test refuses a NaN too.
    if (!(std::fabs(off) <= LiquidVolumeAgreement))
        throw TStateRefused(none + "its volume at the bubble pressure, " + NumberText(atBubble) + " m3/kg, lies " +
                            NumberText(std::round(100 * std::fabs(off))) + " % from the saturated liquid's, " +
                            NumberText(saturated) + " m3/kg (at most " + NumberText(100 * LiquidVolumeAgreement) +
                            " %).");
    // Below the bubble pressure a liquid may be slightly larger than the saturated one, so the
    // limit there is the 3 % margin; above it only rounding is allowed for.
    const double V = fluid.VLiqTP(T, P, VGuess);
    if (V == ErrorValue) return V;
    // Compressed above its bubble pressure a liquid only shrinks.
    const bool larger = P >= Pb ? V > atBubble * (1 + 1e-9) : V > saturated * (1 + LiquidVolumeAgreement);
    if (larger)
        throw TStateRefused(fluid.RNumber() + " has no liquid root at " + where + ", P = " + NumberText(P) +
                            " Pa: the equation's root, " + NumberText(V) +
                            " m3/kg, is larger than the saturated liquid's.");
    return V;
}

}  // namespace coldmere
