// Viscosity and thermal conductivity of a Martin-Hou fluid from the transport elements
// 66 to 94 of its record: temperature correlations of the dilute gas and of the
// liquid, and the dense-gas combinations by reduced density. SI results (Pa s,
// W/(m K)); temperatures of the correlations in K.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"

namespace qel::martinhou {

enum TMartinHouCorrelation : int32_t {
    mhGasViscosity,
    mhLiquidViscosity,
    mhGasConductivity,
    mhLiquidConductivity,
};

enum TMartinHouTransportStatus : int32_t {
    mhtOk = 0,
    mhtNoData,            // the correlation's range starts below 0: the fluid has no such data
    mhtOutOfRange,        // T outside Low..High
    mhtBadForm,           // a form number other than 1 or 2
    mhtDensityRange,      // viscosity at a reduced density of 2.6 or more
    mhtConductivityRange, // conductivity at a reduced density above 2.8
    mhtCompressedRange    // a compressed liquid beyond what the rise with pressure covers
};

struct TMartinHouTransportResult {
    Real Value = 0;
    int32_t Status = mhtOk;
    Real Low = 0, High = 0, T = 0;  // the correlation's range and the temperature asked, K
    bool Conductivity = false;      // which property the failure concerns
};

// The data set whose liquid viscosity is exp(a + bT + cT^2 + dT^3) / 1e6 (n-butane).
inline constexpr int32_t MartinHouExponentialLiquidViscositySet = 18;

// Range start of a correlation (elements 67, 73, 83, 89).
int MartinHouCorrelationStart(TMartinHouCorrelation which);
// True when the correlation has data and its form is one the program knows; the
// liquid correlations have a single form.
bool MartinHouCorrelationFormValid(const TMartinHouCoefficients& record, TMartinHouCorrelation which);

// One temperature correlation at T (K).
TMartinHouTransportResult MartinHouCorrelation(const TMartinHouCoefficients& record, int32_t dataSet,
                                               TMartinHouCorrelation which, Real T);

// The state the combinations need, in English units: T (R), P and the saturation
// pressure Psat (psia; -1 above the critical temperature), v (ft3/lbm). The liquid
// correlations, fitted on the saturated liquid, rise with P above Psat.
struct TMartinHouTransportState {
    Real T = 0, P = 0, Psat = -1, v = 0, MolarWeight = 0;
};

TMartinHouTransportResult MartinHouViscosity(const TMartinHouCoefficients& record, int32_t dataSet,
                                             const TMartinHouTransportState& state);
TMartinHouTransportResult MartinHouConductivity(const TMartinHouCoefficients& record, int32_t dataSet,
                                                const TMartinHouTransportState& state);

// Reduced-density factors of the dense-gas terms: xi of the viscosity and G of the
// conductivity (critical pressure in atm).
Real MartinHouViscosityXi(const TMartinHouCoefficients& record, Real molarWeight);
Real MartinHouConductivityG(const TMartinHouCoefficients& record, Real molarWeight);

}  // namespace qel::martinhou
