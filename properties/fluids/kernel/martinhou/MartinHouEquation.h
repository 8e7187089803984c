// The Martin-Hou correlations of one fluid in English units (R, psia, ft3/lbm,
// Btu/lbm, Btu/lbm-R): the pressure-explicit equation of state and its derivatives,
// vapour and dew pressure, saturation temperature, saturated-liquid density, the
// vapour volume at (T, P), enthalpy, entropy and enthalpy of vaporisation.
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"

namespace qel::martinhou {

// Converts P times v (psia ft3/lbm) to Btu/lbm inside the correlations.
inline constexpr Real MartinHouJ = 0.185053L;
// u = h - MartinHouPv * P * v in the state routines.
inline constexpr Real MartinHouPv = 0.18509L;
// Value returned with mhNotConverged for T <= 0.
inline constexpr Real MartinHouFailed = -999.0L;

Real MartinHouPressure(const TMartinHouContext& k, Real T, Real v);
Real MartinHouDPDV(const TMartinHouContext& k, Real T, Real v);
Real MartinHouDPDT(const TMartinHouContext& k, Real T, Real v);
// Bubble-line pressure of a blend.
Real MartinHouSaturationPressure(TMartinHouContext& k, Real T);
Real MartinHouDewPressure(TMartinHouContext& k, Real T);
// Bubble temperature at P; clears the status first. At or above the pressure of
// Tc - 0.01 R there is no saturation temperature: Tc with mhNotConverged.
Real MartinHouSaturationTemperature(TMartinHouContext& k, Real P);
Real MartinHouLiquidDensity(const TMartinHouContext& k, Real T);
// Below Tc and above the saturation pressure: the saturated-liquid volume of T;
// otherwise the vapour root (P <= 0 counts as 1 psia).
Real MartinHouVolume(TMartinHouContext& k, Real T, Real P);
// As MartinHouVolume, but where both Newton runs give up (next to the critical point,
// or a dense supercritical fluid whose compressibility lies below the Newton's floor)
// the largest root of the equation at T and P itself, found by bracketing, instead of
// the scaled critical volume; mhNotConverged when the isotherm has none.
Real MartinHouVolumeOnEquation(TMartinHouContext& k, Real T, Real P);
// The largest root of the equation at (T, P), by bracketing down from beyond the
// ideal-gas volume; mhNotConverged where the isotherm has none.
Real MartinHouLargestRootVolume(TMartinHouContext& k, Real T, Real P);
Real MartinHouEnthalpy(TMartinHouContext& k, Real T, Real v, Real P);
Real MartinHouEntropy(TMartinHouContext& k, Real T, Real v);
Real MartinHouLatentHeat(TMartinHouContext& k, Real P, Real vf, Real vg, Real T);

}  // namespace qel::martinhou
