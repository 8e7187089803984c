/*
 * Inverts the saturation and dew pressure curves for temperature with MartinHouSolve, and gathers
 * the saturated properties and two-phase pressure at a given temperature.
 */
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

void MartinHouSaturationTemperatures(TMartinHouContext& k, bool blend, Real P, Real& Tb, Real& Td) {
    Real x = 0.8L * k.Tc();
    MartinHouSolve(k, x, [&](Real T) { return MartinHouSaturationPressure(k, T) - P; });
    Tb = x;
    // The dew search starts from the bubble temperature just found. After a failed bubble search
    // it is skipped, and Td repeats Tb.
    if (blend && !k.Failed()) MartinHouSolve(k, x, [&](Real T) { return MartinHouDewPressure(k, T) - P; });
    Td = blend ? x : Tb;
}

TMartinHouSaturated MartinHouSaturatedAt(TMartinHouContext& k, Real T, Real Ps) {
    TMartinHouSaturated sat;
    sat.vf = 1 / MartinHouLiquidDensity(k, T);
    sat.vg = MartinHouVolume(k, T, Ps);
    sat.hg = MartinHouEnthalpy(k, T, sat.vg, Ps);
    sat.sg = MartinHouEntropy(k, T, sat.vg);
    sat.hfg = MartinHouLatentHeat(k, Ps, sat.vf, sat.vg, T);
    return sat;
}

Real MartinHouTwoPhasePressure(TMartinHouContext& k, bool blend, Real T, Real x) {
    const Real Pb = MartinHouSaturationPressure(k, T);
    if (!blend || k.Failed()) return Pb;
    // Linear in x: with a bubble pressure of 100, a dew pressure of 90 and x = 0.25 this gives
    // 97.5.
    return Pb + x * (MartinHouDewPressure(k, T) - Pb);
}

}  // namespace qel::martinhou
