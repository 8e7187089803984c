/*
 * Evaluates viscosity and conductivity from correlations specific to a fluid or family. Each entry
 * point hands a callback to TransportFromCorrelation, which supplies temperature in K and density
 * in kg/m3 and takes back a value or, for carbon dioxide, possibly a fault. Conductivity near the
 * critical point needs derivatives of the state: the Lemmon-Jacobsen path differences the
 * Helmholtz equation directly, while the carbon dioxide path flashes neighbouring states. Those
 * flashes overwrite the shared FlashStateCache and work in the user's units and basis, so cached
 * inputs must be read first and results converted back.
 */
#include "properties/fluids/highaccuracy/OwnTransport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/TemperatureDifferences.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneTransport.h"
#include "properties/fluids/kernel/transport/CarbonDioxideTransport.h"
#include "properties/fluids/kernel/transport/LemmonJacobsenTransport.h"
#include "properties/fluids/kernel/transport/R23Transport.h"

namespace qel {

namespace {

const char* Name(bool viscosity) { return viscosity ? "Viscosity" : "Conductivity"; }
TQuantityCode Code(bool viscosity) { return viscosity ? qcViscosity : qcConductivity; }
// On a molar basis the solver's volumes, enthalpies and energies are per mole, so the code below
// brings in the molar weight whenever it passes or reads one.
bool IsMolar() { return UnitSettings.MolarBasis == 1; }

// 137 with the range text and T, or 140 for a pressure above 100 MPa.
std::optional<TFault> CarbonDioxideRangeFault(Extended T, Extended P, Extended tMax) {
    // P is in kPa here. Pressure is tested first, so a state outside both ranges reports the
    // pressure.
    if (P > 100000) return TFault(ErrPressureRange, {"P <= 100 MPa"});
    if (T < 200 || T > tMax) {
        const TNumberFormat three{FormatAutomatic, 3};
        return TFault(ErrTemperatureRange,
                      {"200 K <= T <= " + FormatNumber(tMax, three) + " K", FormatNumber(T, three) + " K"});
    }
    return std::nullopt;
}

// The neighbouring states of the critical enhancement, flashed in the user's units.
class CarbonDioxideNeighbours {
public:
    explicit CarbonDioxideNeighbours(THighAccuracyFluid& fluid) : F(fluid) {}

    // d rho / d P at constant T (K), in kg/m3 per MPa, at P in MPa.
    Extended DensityPressureDerivative(Extended T, Extended P) {
        // The two pressures lie 0.01 % either side of P, which makes the divisor 0.0002 P: at 10
        // MPa they are 10.001 and 9.999 MPa, 0.002 MPa apart.
        const Extended rho1 = Density(T, 1.0001L * P), rho2 = Density(T, 0.9999L * P);
        return (rho1 - rho2) / (0.0002L * P);
    }

    // cp in kJ/(kg K) at T (K) and P (MPa), differenced within the state's own phase.
    Extended Cp(Extended T, Extended P, Extended rho) {
        const Extended pu = User(qcPressure, P * 1000);
        // The quality and density go back with the enthalpy so that the differencing can tell
        // which phase a neighbouring state is in. PerMass is applied here, so cp needs no molar
        // correction at the end.
        const TPropertyAlongT h = [&](Extended t) {
            FlashState(F, 2, piEnthalpy, piTemperature, piPressure, t, pu);
            return TPointAlongT{PerMass(FlashStateCache[piEnthalpy]), FlashStateCache[piQuality], CachedDensity()};
        };
        Extended cp = 0;
        CentralDerivative(h, User(qcTemperature, T), rho, 0.0001L, cp);
        // The quotient is in the user's enthalpy per user's degree, so it is converted as a
        // specific heat and not as an enthalpy.
        ConvertInputToSI(qcSpecificHeat, cp);
        return cp;
    }

    // cv in kJ/(kg K) at T (K) and rho (kg/m3).
    Extended Cv(Extended T, Extended rho) {
        const Extended tu = User(qcTemperature, T);
        // The flash is fixed by volume, so the density is inverted and converted per mass first,
        // then multiplied by the molar weight to give the volume per mole that a molar basis
        // expects.
        Extended v = User(qcVolume, 1 / rho);
        if (IsMolar()) v *= F.MolarWeight;
        const TPropertyAlongT u = [&](Extended t) {
            FlashState(F, 2, piIntEnergy, piTemperature, piVolume, t, v);
            return TPointAlongT{FlashStateCache[piIntEnergy], FlashStateCache[piQuality]};
        };
        Extended cv = 0;
        OneSidedDerivative(u, tu, u(tu), 0.00001L, cv);
        ConvertInputToSI(qcSpecificHeat, cv);
        // Unlike in Cp, the energies were differenced as the solver returned them, so the molar
        // weight is divided out only here.
        return IsMolar() ? cv / F.MolarWeight : cv;
    }

private:
    // The converter changes its argument in place; taking si by value leaves the caller's number
    // untouched.
    static Extended User(TQuantityCode code, Extended si) {
        ConvertOutputFromSI(code, si);
        return si;
    }
    Extended PerMass(Extended value) const { return IsMolar() ? value / F.MolarWeight : value; }
    Extended CachedDensity() const {
        // Molar density times molar weight gives mass density: 2 kmol/m3 at 28 kg/kmol is 56
        // kg/m3. This reads whatever state was flashed last, so it must directly follow its own
        // flash.
        Extended rho = 1 / FlashStateCache[piVolume];
        ConvertInputToSI(qcDensity, rho);
        return IsMolar() ? rho * F.MolarWeight : rho;
    }
    Extended Density(Extended T, Extended P) {
        FlashState(F, 2, piVolume, piTemperature, piPressure, User(qcTemperature, T), User(qcPressure, P * 1000));
        return CachedDensity();
    }

    THighAccuracyFluid& F;
};

}  // namespace

Extended AlkaneTransport(THighAccuracyFluid& fluid, const highaccuracy::AlkaneRecord& record, bool viscosity,
                         const TPropertyInputs& inputs) {
    return fluid.TransportFromCorrelation(Name(viscosity), Code(viscosity), inputs, [&](Extended T, Extended rho, Extended) {
        // Dividing kg/m3 by the molar weight gives mol/L. The reciprocal of VCritical times the
        // molar weight below is the critical density in the same unit.
        const Extended rhoM = rho / fluid.MolarWeight;
        if (viscosity) return highaccuracy::AlkaneViscosity(record, T, rhoM, 1 / (fluid.VCritical * fluid.MolarWeight));
        return highaccuracy::AlkaneConductivity(record, T, rhoM, fluid.GasConstant, fluid.MolarWeight);
    });
}

namespace {

// The critical enhancement's inputs from the fluid's own equation at T (K) and rho
// (kg/m3), by central differences: cp and cv, and d rho / d p at T and at the
// correlation's reference temperature.
transport::TLemmonJacobsenState LemmonJacobsenStateOf(const highaccuracy::HelmholtzEquation& eq,
                                                      transport::LemmonJacobsenFluid which, Extended T, Extended rho) {
    const highaccuracy::HelmholtzConstants& c = eq.Constants();
    const Extended R = eq.SpecificGasConstant();  // kJ/(kg K)
    // The step h is relative, so each difference is divided by 2 h times the variable it moves.
    const Extended delta = rho * c.VCritical, tau = c.TCritical / T, h = 1E-5L;
    const Extended tauTau = (eq.Phi0Tau(tau * (1 + h), delta) + eq.PhiRTau(tau * (1 + h), delta) -
                             eq.Phi0Tau(tau * (1 - h), delta) - eq.PhiRTau(tau * (1 - h), delta)) /
                            (2 * h * tau);
    // This is the Helmholtz relation cv = -R tau^2 phi_tautau, with the ideal-gas and residual
    // parts summed; the second derivative comes from differencing the first derivatives in tau.
    const Extended cv = -R * tau * tau * tauTau;
    auto dPdRho = [&](Extended t) {  // kPa per kg/m3
        return (eq.EquationPressure(t, rho * (1 + h)) - eq.EquationPressure(t, rho * (1 - h))) / (2 * h * rho);
    };
    const Extended dPdT = (eq.EquationPressure(T * (1 + h), rho) - eq.EquationPressure(T * (1 - h), rho)) / (2 * h * T);
    const Extended pRho = dPdRho(T);
    // cp follows from cv by the exact thermodynamic relation. pRho tends to zero at the critical
    // point, so cp grows without bound there. The units reduce to kPa m3/(kg K), which is kJ/(kg
    // K).
    const Extended cp = cv + T * dPdT * dPdT / (rho * rho * pRho);
    // kg/m3 per kPa to (mol/L) per MPa.
    const Extended toMolarPerMPa = 1000 / c.MolarWeight;
    // Both derivatives are inverted from dP/drho. With a molar weight of 28 and pRho of 100 kPa
    // per kg/m3, the third entry is 1000 / 28 / 100, about 0.36 mol/L per MPa. The fourth uses the
    // same density at the reference temperature.
    return {cp * c.MolarWeight, cv * c.MolarWeight, toMolarPerMPa / pRho,
            toMolarPerMPa / dPdRho(transport::LemmonJacobsenReferenceTemperature(which))};
}

}  // namespace

Extended LemmonJacobsenTransport(THighAccuracyFluid& fluid, transport::LemmonJacobsenFluid which, bool viscosity,
                                 const TPropertyInputs& inputs) {
    return fluid.TransportFromCorrelation(Name(viscosity), Code(viscosity), inputs, [&](Extended T, Extended rho, Extended) {
        const Extended rhoM = rho / fluid.MolarWeight;
        // Viscosity returns before the state is differenced, since only the conductivity
        // enhancement uses it.
        if (viscosity) return 1E-6L * transport::LemmonJacobsenViscosity(which, T, rhoM);
        const transport::TLemmonJacobsenState state = LemmonJacobsenStateOf(fluid.Equation(), which, T, rho);
        return 1E-3L * (transport::LemmonJacobsenBackgroundConductivity(which, T, rhoM) +
                        transport::LemmonJacobsenEnhancement(which, T, rhoM, state));
    });
}

Extended R23Transport(THighAccuracyFluid& fluid, bool viscosity, const TPropertyInputs& inputs) {
    return fluid.TransportFromCorrelation(Name(viscosity), Code(viscosity), inputs, [&](Extended T, Extended rho, Extended) {
        const Extended rhoM = rho / fluid.MolarWeight;
        return viscosity ? transport::R23Viscosity(T, rhoM, fluid.MolarWeight) : transport::R23Conductivity(T, rhoM);
    });
}

Extended CarbonDioxideViscosityOf(THighAccuracyFluid& fluid, const TPropertyInputs& inputs) {
    return fluid.TransportFromCorrelation("Viscosity", qcViscosity, inputs,
                                          [](Extended T, Extended rho, Extended P) -> TOutcome<Extended> {
        // Returning the fault through TOutcome ends the callback before the correlation is
        // evaluated outside its range. The upper limit is 1500 K here but 1000 K for conductivity.
        if (std::optional<TFault> fault = CarbonDioxideRangeFault(T, P, 1500)) return *std::move(fault);
        return 1E-6L * transport::CarbonDioxideViscosity(T, rho);
    });
}

Extended CarbonDioxideConductivityOf(THighAccuracyFluid& fluid, const TPropertyInputs& inputs) {
    // The pressure is moved just off the saturation line, into the state's own phase,
    // so that the derivatives below stay on one side of it.
    return fluid.TransportFromCorrelation("Conductivity", qcConductivity, inputs,
                                          [&](Extended T, Extended rho, Extended) -> TOutcome<Extended> {
        // Pressure and quality are taken from the cache before any neighbour is flashed, because
        // those flashes replace the state.
        Extended pu = FlashStateCache[piPressure];
        const Extended x = FlashStateCache[piQuality];
        // Liquid is moved up in pressure and vapour down, each away from the two-phase region;
        // qualities between the two limits leave the pressure as it is.
        if (x <= 0.001L) pu += 0.001L;
        if (x >= 0.999L) pu -= 0.001L;
        Extended P = pu;
        ConvertInputToSI(qcPressure, P);
        if (std::optional<TFault> fault = CarbonDioxideRangeFault(T, P, 1000)) return *std::move(fault);
        const Extended pMPa = P / 1000;
        Extended k = transport::CarbonDioxideDiluteConductivity(T) + transport::CarbonDioxideExcessConductivity(rho);
        CarbonDioxideNeighbours near(fluid);
        // Above the enhancement limit the derivative is taken at that limit instead of at T.
        const Extended zNear =
            near.DensityPressureDerivative(std::min(T, Extended{transport::CarbonDioxideEnhancementLimit}), pMPa);
        const Extended zRef = near.DensityPressureDerivative(transport::CarbonDioxideReferenceTemperature, pMPa);
        // A failed neighbour flash leaves a positive ErrorCode, and its densities must not reach
        // the correlation length. Codes that are not positive let the calculation go on.
        if (ErrorCode > 0) return Extended{FailureValue};
        const Extended xi = transport::CarbonDioxideCorrelationLength(T, rho, fluid.TCritical, zNear, zRef);
        // Without a positive correlation length the dilute and excess terms are the whole answer,
        // and the further flashes for cp and cv are skipped.
        if (xi > 0) {
            const Extended cp = near.Cp(T, pMPa, rho), cv = near.Cv(T, rho);
            if (ErrorCode > 0) return Extended{FailureValue};
            // The viscosity goes in as the correlation gives it, without the 1E-6 factor that
            // CarbonDioxideViscosityOf applies.
            k += transport::CarbonDioxideCriticalEnhancement(T, rho, xi, cp, cv, transport::CarbonDioxideViscosity(T, rho));
        }
        return k / 1000;
    });
}

}  // namespace qel
