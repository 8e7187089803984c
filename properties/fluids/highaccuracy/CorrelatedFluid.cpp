/*
 * Computes viscosity and thermal conductivity from fitted coefficients, or from a hard-sphere
 * model for the liquid side of one family of fluids. The public methods hand a lambda to
 * TransportFromCorrelation, which supplies T, density and pressure. The lambda picks the gas or
 * liquid branch from the quality in the shared FlashStateCache, so that cache must hold the state
 * in question before the lambda runs. Gas values are a dilute-gas fit plus a dense-gas term;
 * fitted liquid values are a saturated-liquid cubic times a pressure factor. Refusals travel back
 * as faults inside TOutcome, while an error from SatPressure stays in the global ErrorCode.
 */
#include "properties/fluids/highaccuracy/CorrelatedFluid.h"

#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/CompressedLiquidTransportRange.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"
#include "properties/fluids/kernel/transport/DenseGasConductivity.h"
#include "properties/fluids/kernel/transport/DenseGasViscosity.h"
#include "properties/fluids/kernel/transport/HardSphereTransport.h"

namespace qel {

namespace {

struct TFit {
    Extended TMin, TMax;
};

// 215 (no data) or 137 (its range) naming the property when the fit does not cover T.
std::optional<TFault> CorrelatedFitFault(const TFit& fit, Extended T, const char* name) {
    // The no-data mark has to be tested before the range; otherwise a record left at -1 for both
    // limits would be reported as a temperature out of range.
    if (fit.TMin < 0) return TFault(ErrPropertyNotAvailable, {name});
    // Both limits belong to the range. A NaN temperature fails the comparison and so ends in the
    // range fault.
    if (T >= fit.TMin && T <= fit.TMax) return std::nullopt;
    const TNumberFormat three{FormatAutomatic, 3};
    return TFault(ErrTemperatureRange,
                  {FormatNumber(fit.TMin, three) + " < T [K] < " + FormatNumber(fit.TMax, three),
                   FormatNumber(T, three) + " K"});
}

Extended Cubic(const std::array<Extended, 4>& c, Extended x) { return c[0] + x * (c[1] + x * (c[2] + x * c[3])); }

}  // namespace

Extended DiluteGasViscosityFit(const TCorrelatedTransport& t, Extended T) {
    const auto& e = t.GasViscosityCoeffs;
    // Rounding the tenth keeps the tens digit only while the units digit is below 5: 21 gives
    // lround(2.1) = 2 and 12 gives 1, but 25 would give 3.
    const long tens = std::lround(t.ViscosityForms / 10);
    // This form reads three coefficients and leaves the fourth unused; the cubic below reads all
    // four. Both are scaled from 1E-12 Pa s.
    if (tens == 1) return 1E-12L * std::sqrt(T) / (e[0] + e[1] / T + e[2] / (T * T));
    if (tens == 2) return 1E-12L * Cubic(e, T);
    return 1;
}

Extended DiluteGasConductivityFit(const TCorrelatedTransport& t, Extended T) {
    const auto& k = t.GasConductivityCoeffs;
    if (t.GasConductivityForm == 1) return std::sqrt(T) / (k[0] + k[1] / T + k[2] / (T * T));
    if (t.GasConductivityForm == 2) return Cubic(k, T);
    return 1;
}

TCorrelatedFluid::TCorrelatedFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data,
                                   const TCorrelatedTransport& transport)
    : THighAccuracyFluid(equation, data), Transport(transport) {}

// Reads the static cache, not the object, so a flash of another fluid in between would change the
// answer. The 999 of a failed flash counts as the gas side.
bool TCorrelatedFluid::LiquidSide() { return FlashStateCache[piQuality] <= 0.001L; }

TOutcome<Extended> TCorrelatedFluid::GasViscosity(Extended T, Extended rho) {
    const TCorrelatedTransport& t = Transport;
    const std::optional<TFault> dilute = CorrelatedFitFault({t.GasViscosityTMin, t.GasViscosityTMax}, T, "Viscosity");
    // The 1 is only a placeholder: when the fit does not cover T, the method returns a fault
    // before eta0 is used.
    const Extended eta0 = dilute ? 1 : DiluteGasViscosityFit(t, T);
    // A dense gas is refused first: its message tells more than the dilute fit's.
    const Extended rr = rho * VCritical;
    if (rr > 2.6L) return TFault(ErrPressureRange, {"reduced density < 2.6"});
    if (dilute) return *dilute;
    // The critical pressure enters in bar.
    const Extended xi = std::pow(TCritical, 1.0L / 6) / (std::sqrt(MolarWeight) * std::pow(PCritical / 100, 2.0L / 3));
    // The dense-gas term divided by xi is in micropoise, and 1E-7 brings it to the Pa s of eta0.
    return eta0 + 1E-7L * transport::DenseGasViscosityTerm(rr) / xi;
}

TOutcome<Extended> TCorrelatedFluid::GasConductivity(Extended T, Extended rho) {
    const TCorrelatedTransport& t = Transport;
    const std::optional<TFault> dilute =
        CorrelatedFitFault({t.GasConductivityTMin, t.GasConductivityTMax}, T, "Conductivity");
    const Extended k0 = dilute ? 1 : DiluteGasConductivityFit(t, T);
    const Extended rr = rho * VCritical;
    if (rr > transport::DenseGasConductivityMaxReducedDensity) return TFault(ErrConductivityPressureRange);
    if (dilute) return *dilute;
    // GasConstant is molar, so dividing it by MolarWeight matches the per-kilogram critical volume
    // and leaves zc dimensionless.
    const Extended zc = PCritical * VCritical / (GasConstant / MolarWeight * TCritical);
    const Extended gs = std::pow(zc, 5) * std::pow(TCritical, 1.0L / 6) * std::sqrt(MolarWeight) /
                        std::pow(PCritical / 100, 2.0L / 3);
    return k0 + transport::DenseGasConductivityTerm(rr) / gs;
}

TOutcome<Extended> TCorrelatedFluid::CompressedLiquidRise(bool conductivity, Extended T, Extended P) {
    // No saturation pressure exists to measure a rise from at or above the critical temperature,
    // so the factor is a neutral 1 and SatPressure is not called.
    if (T >= TCritical) return 1;
    const Extended Psat = SatPressure(T);
    const char* name = conductivity ? "Conductivity" : "Viscosity";
    // Psat must not be used after an error. The neutral 1 leaves the error already in ErrorCode
    // standing instead of adding a second fault.
    if (ErrorCode > 0) return 1;
    if (std::optional<TFault> fault =
            CompressedLiquidTransportFault(name, T, P, Psat, TCritical, PCritical, false, Transport.LiquidRiseCovered))
        return *std::move(fault);
    // With a critical pressure of 4000 kPa, Psat = 1000 and P = 3000, dPr is 0.5.
    const Extended Tr = T / TCritical, dPr = (P - Psat) / PCritical;
    return conductivity ? transport::CompressedLiquidConductivityFactor(Tr, dPr)
                        : transport::CompressedLiquidViscosityFactor(Tr, dPr);
}

Extended TCorrelatedFluid::Viscosity(const TPropertyInputs& inputs) {
    return TransportFromCorrelation("Viscosity", qcViscosity, inputs,
                                    [this](Extended T, Extended rho, Extended P) -> TOutcome<Extended> {
        if (!LiquidSide()) return GasViscosity(T, rho);
        const TCorrelatedTransport& t = Transport;
        if (std::optional<TFault> fault =
                CorrelatedFitFault({t.LiquidViscosityTMin, t.LiquidViscosityTMax}, T, "Viscosity"))
            return *std::move(fault);
        const long tens = std::lround(t.ViscosityForms / 10);
        // Subtracting the tens leaves the units digit: 22 - 20 = 2 selects powers of 1/T, 21 - 20
        // = 1 powers of T.
        const bool inverse = std::lround(t.ViscosityForms - 10 * tens) == 2;
        const TOutcome<Extended> rise = CompressedLiquidRise(false, T, P);
        if (!rise.Ok()) return rise;
        // The liquid cubic is in 1E-6 Pa s, unlike the gas fits in 1E-12 Pa s.
        return 1E-6L * Cubic(t.LiquidViscosityCoeffs, inverse ? 1 / T : T) * rise.Value();
    });
}

Extended TCorrelatedFluid::Conductivity(const TPropertyInputs& inputs) {
    return TransportFromCorrelation("Conductivity", qcConductivity, inputs,
                                    [this](Extended T, Extended rho, Extended P) -> TOutcome<Extended> {
        if (!LiquidSide()) return GasConductivity(T, rho);
        const TCorrelatedTransport& t = Transport;
        if (std::optional<TFault> fault =
                CorrelatedFitFault({t.LiquidConductivityTMin, t.LiquidConductivityTMax}, T, "Conductivity"))
            return *std::move(fault);
        const TOutcome<Extended> rise = CompressedLiquidRise(true, T, P);
        if (!rise.Ok()) return rise;
        return Cubic(t.LiquidConductivityCoeffs, T) * rise.Value();
    });
}

TRefrigerantHaFluid::TRefrigerantHaFluid(const highaccuracy::HelmholtzEquation& equation,
                                         const THighAccuracyTypeData& data, const TCorrelatedTransport& transport,
                                         const THardSphereConstants& hardSphere)
    : TCorrelatedFluid(equation, data, transport),
      HardSphereVolumeCoeffs(hardSphere.HardSphereVolumeCoeffs),
      ConductivityRoughness(hardSphere.ConductivityRoughness) {}

namespace {

// Molar volume (m3/mol) and close-packed volume (m3/mol) of a liquid state.
struct THardSphereState {
    Extended vm, v0;
};

THardSphereState HardSphereState(const TRefrigerantHaFluid& f, Extended T, Extended rho) {
    const Extended tr = T / f.TCritical;
    const auto& h = f.HardSphereVolumeCoeffs;
    // MolarWeight / rho is in m3/kmol, hence the 1000: 100 kg/kmol at 1000 kg/m3 gives 1E-4
    // m3/mol. The 1E-6 turns the cm3/mol of the close-packed volume into the same unit, as the two
    // volumes are used together.
    return {f.MolarWeight / rho / 1000, 1E-6L * (h[0] + h[1] * tr + h[2] * tr * tr)};
}

}  // namespace

Extended TRefrigerantHaFluid::Viscosity(const TPropertyInputs& inputs) {
    return TransportFromCorrelation("Viscosity", qcViscosity, inputs,
                                    [this](Extended T, Extended rho, Extended) -> TOutcome<Extended> {
        if (!LiquidSide()) return GasViscosity(T, rho);
        const THardSphereState s = HardSphereState(*this, T, rho);
        // Pressure acts here only through the density in s.vm, so no compressed-liquid factor is
        // applied. The molar mass is passed in kg/mol.
        return transport::HardSphereViscosity(s.v0, s.vm, T, MolarWeight / 1000, GasConstant);
    });
}

Extended TRefrigerantHaFluid::Conductivity(const TPropertyInputs& inputs) {
    return TransportFromCorrelation("Conductivity", qcConductivity, inputs,
                                    [this](Extended T, Extended rho, Extended) -> TOutcome<Extended> {
        if (!LiquidSide()) return GasConductivity(T, rho);
        // Tested after the gas branch, so a fluid without liquid roughness data can still give a
        // gas conductivity.
        if (ConductivityRoughness[0] == -999) return TFault(ErrTransportDataNotAvailable);
        const THardSphereState s = HardSphereState(*this, T, rho);
        // The roughness is linear in reduced temperature and equals its first coefficient at the
        // critical point: with coefficients 1 and -0.5, Tr = 0.8 gives 1.1.
        const Extended rk = ConductivityRoughness[0] + ConductivityRoughness[1] * (T / TCritical - 1);
        return transport::HardSphereConductivity(s.v0, s.vm, T, MolarWeight / 1000, GasConstant, rk);
    });
}

}  // namespace qel
