/*
 * Computes viscosity and thermal conductivity by first choosing gas or liquid from P against Psat,
 * then evaluating that phase's temperature correlation. A gas value gains a dense-gas term that
 * depends on reduced density, while a liquid value is multiplied by a factor for the pressure rise
 * above saturation. Failures travel in the result's Status, and each later step returns early on
 * one, so the first failure is the one reported.
 */
#include "properties/fluids/kernel/martinhou/MartinHouTransport.h"

#include <cmath>
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"
#include "properties/fluids/kernel/transport/DenseGasConductivity.h"
#include "properties/fluids/kernel/transport/DenseGasViscosity.h"

namespace qel::martinhou {

namespace {

constexpr Real Atmosphere = 14.697L;  // psia

bool IsGas(TMartinHouCorrelation which) { return which == mhGasViscosity || which == mhGasConductivity; }

// The form number sits directly before its correlation's range start, 66 before 67 and 82 before
// 83.
int FormElement(TMartinHouCorrelation which) { return which == mhGasViscosity ? 66 : 82; }

Real Cubic(const TMartinHouCoefficients& c, int first, Real T) {
    return c[first] + c[first + 1] * T + c[first + 2] * T * T + c[first + 3] * T * T * T;
}

Real Form1(const TMartinHouCoefficients& c, int first, Real T) {
    return std::sqrt(T) / (c[first] + c[first + 1] / T + c[first + 2] / (T * T));
}

// A liquid correlation's value raised to the pressure of the state.
TMartinHouTransportResult CompressedLiquid(const TMartinHouCoefficients& c, const TMartinHouTransportState& s,
                                           TMartinHouTransportResult r) {
    if (r.Status != mhtOk) return r;
    // Both ratios are dimensionless, so T in R and the pressures in psia need no conversion. At P
    // = Psat the rise is 0.
    const Real Tr = s.T / c[mhTc], dPr = (s.P - s.Psat) / c[mhPc];
    // Conductivity has to pass a second limit on the rise, which depends on Tr; viscosity has only
    // the common one.
    if (!transport::CompressedLiquidCovered(Tr, dPr) ||
        (r.Conductivity && dPr > transport::CompressedLiquidConductivityCapRise(Tr))) {
        r.Status = mhtCompressedRange;
        return r;
    }
    r.Value *= r.Conductivity ? transport::CompressedLiquidConductivityFactor(Tr, dPr)
                              : transport::CompressedLiquidViscosityFactor(Tr, dPr);
    return r;
}

}  // namespace

int MartinHouCorrelationStart(TMartinHouCorrelation which) {
    switch (which) {
    case mhGasViscosity: return 67;
    case mhLiquidViscosity: return 73;
    case mhGasConductivity: return 83;
    default: return 89;
    }
}

bool MartinHouCorrelationFormValid(const TMartinHouCoefficients& record, TMartinHouCorrelation which) {
    // Liquid correlations have no form element, so nothing in the record is read for them. Missing
    // data is reported later, by MartinHouCorrelation as mhtNoData.
    if (!IsGas(which)) return true;
    const long form = std::lround(record[FormElement(which)]);
    return form == 1 || form == 2;
}

TMartinHouTransportResult MartinHouCorrelation(const TMartinHouCoefficients& c, int32_t dataSet,
                                               TMartinHouCorrelation which, Real T) {
    const int start = MartinHouCorrelationStart(which);
    TMartinHouTransportResult r;
    // Each block holds Low, High and then four coefficients: gas viscosity has its range in 67 and
    // 68 and its coefficients in 69 to 72, and the liquid block follows at 73.
    r.Low = c[start];
    r.High = c[start + 1];
    r.T = T;
    r.Conductivity = which == mhGasConductivity || which == mhLiquidConductivity;
    // This placeholder remains in Value when the correlation fails, so callers must check Status
    // before using it.
    r.Value = 1;
    const bool outside = T < r.Low || T > r.High;
    // The gas correlations ask for data first, the liquid ones for the range first;
    // either way a missing correlation is reported as such.
    if (r.Low < 0) {
        r.Status = mhtNoData;
        return r;
    }
    if (outside) {
        r.Status = mhtOutOfRange;
        return r;
    }
    const int first = start + 2;
    switch (which) {
    case mhGasViscosity:
    case mhGasConductivity: {
        // The record stores the form as a floating-point number, so it is rounded before the
        // comparison.
        const long form = std::lround(c[FormElement(which)]);
        const Real scale = which == mhGasViscosity ? 1E-12L : 1;
        if (form == 1)
            r.Value = scale * Form1(c, first, T);
        else if (form == 2)
            r.Value = scale * Cubic(c, first, T);
        else
            r.Status = mhtBadForm;
        break;
    }
    case mhLiquidViscosity:
        // For the exponential set the cubic gives the logarithm of the viscosity; for the others
        // it gives the viscosity itself. Both are then scaled by 1e-6.
        r.Value = dataSet == MartinHouExponentialLiquidViscositySet ? std::exp(Cubic(c, first, T)) / 1E6L
                                                                     : 1E-6L * Cubic(c, first, T);
        break;
    case mhLiquidConductivity: r.Value = Cubic(c, first, T); break;
    }
    return r;
}

Real MartinHouViscosityXi(const TMartinHouCoefficients& c, Real molarWeight) {
    // Tc goes from R to K and Pc from psia to atm, so 587.88 psia enters as 40.
    return std::pow(c[mhTc] / 1.8L, 1.0L / 6) / (std::sqrt(molarWeight) * std::pow(c[mhPc] / Atmosphere, 2.0L / 3));
}

Real MartinHouConductivityG(const TMartinHouCoefficients& c, Real molarWeight) {
    // The critical compressibility factor; the record's gas constant is in psia ft3/(lbm R), so
    // the units cancel. It enters G to the fifth power, which magnifies small errors in Pc, Vc or
    // Tc.
    const Real Zc = c[mhPc] * c[mhVc] / (c[mhGasConstant] * c[mhTc]);
    return std::pow(c[mhTc] / 1.8L, 1.0L / 6) * std::sqrt(molarWeight) * std::pow(Zc, 5) /
           std::pow(c[mhPc] / Atmosphere, 2.0L / 3);
}

TMartinHouTransportResult MartinHouViscosity(const TMartinHouCoefficients& c, int32_t dataSet,
                                             const TMartinHouTransportState& s) {
    // At P = Psat exactly the viscosity takes the liquid and the conductivity the gas.
    const bool gas = s.Psat > s.P || s.Psat < 0;
    // The correlations take kelvin, so 540 R is passed as 300 K.
    if (!gas) return CompressedLiquid(c, s, MartinHouCorrelation(c, dataSet, mhLiquidViscosity, s.T / 1.8L));
    TMartinHouTransportResult r = MartinHouCorrelation(c, dataSet, mhGasViscosity, s.T / 1.8L);
    if (r.Status != mhtOk) return r;
    // The dense-gas term is added in micropoise, so 1.2e-5 Pa s becomes 120 here and the sum is
    // divided by 1e7 again below.
    const Real eta0 = r.Value * 1E7L;  // micropoise
    // Reduced density is the critical volume over the actual one: 0.03 over 0.3 ft3/lbm gives 0.1.
    const Real rr = c[mhVc] / s.v;
    if (rr >= 2.6L) {
        r.Status = mhtDensityRange;
        return r;
    }
    r.Value = (eta0 + transport::DenseGasViscosityTerm(rr) / MartinHouViscosityXi(c, s.MolarWeight)) / 1E7L;
    return r;
}

TMartinHouTransportResult MartinHouConductivity(const TMartinHouCoefficients& c, int32_t dataSet,
                                                const TMartinHouTransportState& s) {
    const bool gas = s.Psat >= s.P || s.Psat < 0;
    if (!gas) return CompressedLiquid(c, s, MartinHouCorrelation(c, dataSet, mhLiquidConductivity, s.T / 1.8L));
    TMartinHouTransportResult r = MartinHouCorrelation(c, dataSet, mhGasConductivity, s.T / 1.8L);
    if (r.Status != mhtOk) return r;
    const Real rr = c[mhVc] / s.v;
    if (rr > transport::DenseGasConductivityMaxReducedDensity) {
        r.Status = mhtConductivityRange;
        return r;
    }
    // Unlike viscosity, the term is added directly to the correlation's value, with no change of
    // unit around the sum.
    r.Value += transport::DenseGasConductivityTerm(rr) / MartinHouConductivityG(c, s.MolarWeight);
    return r;
}

}  // namespace qel::martinhou
