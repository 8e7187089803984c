// The property object of the fluids described by a Helmholtz equation of state: the
// state accessors through the flash solver and the derived properties shared by all
// of them. Each fluid type supplies its constants, its equation (a kernel object)
// and its transport properties.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/errors/Fault.h"
#include "core/functions/FluidObject.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel {

// Constants of a type that its equation does not carry.
struct THighAccuracyTypeData {
    int32_t SubstanceIndex = 0;
    Extended PlotTMin = 0, PlotTMax = 0;
    // SigmaTMin < 0: no surface-tension data.
    Extended SigmaTMin = -1, SigmaTMax = 0, Sigma0 = 0, SigmaExponent = 0;
};

class THighAccuracyFluid : public TFluidObject {
public:
    THighAccuracyFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data);

    Extended IsIdealGas() override { return 0; }
    Extended MolarMass() override { return MolarWeight; }
    Extended TCrit() override;
    Extended PCrit() override;
    Extended VCrit() override;
    Extended Temperature(const TPropertyInputs& inputs) override;
    Extended Pressure(const TPropertyInputs& inputs) override;
    Extended Enthalpy(const TPropertyInputs& inputs) override;
    Extended IntEnergy(const TPropertyInputs& inputs) override;
    Extended Entropy(const TPropertyInputs& inputs) override;
    // Fluids whose transport correlations are not built refuse with 215 naming the
    // property; the fluids that have them override both.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    Extended Volume(const TPropertyInputs& inputs) override;
    Extended Quality(const TPropertyInputs& inputs) override;
    Extended SpecHeat(const TPropertyInputs& inputs) override;
    Extended Prandtl(const TPropertyInputs& inputs) override;
    Extended IsentropicIndex(const TPropertyInputs& inputs) override;
    Extended SurfaceTension(const TPropertyInputs& inputs) override;
    Extended VolExpCoef(const TPropertyInputs& inputs) override;
    // cv in the user's units, from the state of the preceding flash; -999 when none.
    virtual Extended Cv(const TPropertyInputs& inputs);
    // Diagram limits, default isoline values, the saturation dome and single isolines
    // for the property-plot dialog, in the user's units; a point whose state cannot be
    // computed is left out of its curve.
    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override;

    // The equation in SI units (K, kPa, kg/m3).
    Extended Phi0(Extended tau, Extended delta) const { return Eq->Phi0(tau, delta); }
    Extended PhiR(Extended tau, Extended delta) const { return Eq->PhiR(tau, delta); }
    Extended PhiRDelta(Extended tau, Extended delta) const { return Eq->PhiRDelta(tau, delta); }
    Extended Phi0Tau(Extended tau, Extended delta) const { return Eq->Phi0Tau(tau, delta); }
    Extended PhiRTau(Extended tau, Extended delta) const { return Eq->PhiRTau(tau, delta); }
    // A temperature of 0 is a division by zero: ErrorCode 4 and -999.
    Extended SatPressure(Extended T) const;
    Extended SatLiquidDensity(Extended T) const { return Eq->SatLiquidDensity(T); }
    Extended SatVaporDensity(Extended T) const { return Eq->SatVaporDensity(T); }
    // Sets ErrorCode 210 when the search does not converge.
    Extended SatTemperature(Extended P) const;

    const highaccuracy::HelmholtzEquation& Equation() const { return *Eq; }

    // A transport property at the state of the inputs from a correlation of T (K),
    // density (kg/m3) and P (kPa) that gives an SI value, in the user's units (code);
    // the failure value when the state fails, is two-phase, or the correlation returns
    // a fault.
    Extended TransportFromCorrelation(
        const char* name, TQuantityCode code, const TPropertyInputs& inputs,
        const std::function<TOutcome<Extended>(Extended T, Extended rho, Extended P)>& correlation);

    int32_t SubstanceIndex = 0;
    Extended PlotTMin = 0, PlotTMax = 0;
    bool SkipRangeCheck = false;
    Extended SigmaTMin = -1, SigmaTMax = 0, Sigma0 = 0, SigmaExponent = 0;
    Extended GasConstant = 0, TCritical = 0, PCritical = 0, VCritical = 0, MolarWeight = 0;
    Extended TMin = 0, TMax = 0, PMax = 0;

protected:
    // The state of the inputs for a transport property, in K, kg/m3 (on either basis)
    // and kPa; false
    // with ErrorCode set (214 naming the property for a two-phase state), and false
    // without an error during the compiler's trial call.
    bool GetTransportState(const std::string& name, const TPropertyInputs& inputs, Extended& T, Extended& rho,
                           Extended& P);
    // The one input of a surface-tension call in kelvin; 136 when the call has other
    // inputs than a temperature.
    TOutcome<Extended> SurfaceTensionTemperature(const TPropertyInputs& inputs) const;
    // 214 naming the property when the cached state is two-phase (a quality strictly
    // between 0.001 and 0.999).
    static std::optional<TFault> CachedTwoPhaseFault(const char* name);
    // Flashes the inputs with the kind of internal energy asked (enthalpy when u is an input).
    void FlashForDerivedProperty(const TPropertyInputs& inputs);

private:
    Extended Accessor(int32_t wanted, const TPropertyInputs& inputs);
    TOutcome<Extended> SurfaceTensionOf(const TPropertyInputs& inputs) const;
    // cp (SpecHeat) or the expansion coefficient by differences at constant P.
    Extended DerivativeAtConstantP(const TPropertyInputs& inputs, bool expansion);
    // The warning of a cp computed at t and p (the user's units) inside the fluid's
    // near-critical band, where it has not been shown to hold within its figure.
    void WarnNextToCriticalPoint(Extended t, Extended p) const;

    const highaccuracy::HelmholtzEquation* Eq;
};

// Shared failure of a transport property a type has no data for: 215 naming it.
TFault TransportNotAvailable(const char* name);

}  // namespace qel
