// Air, and the operations every ideal gas shares: temperature, pressure, enthalpy,
// internal energy, entropy and volume from any sufficient pair of inputs, the
// transport polynomials, the derived properties and the range warnings. A gas only
// supplies its constants, its transport record and its h(T) and s0(T).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "core/functions/FluidObject.h"
#include "properties/basic/gases/IdealGasRecord.h"

namespace qel {

// The knowns of a state after sorting, in internal units.
struct TGasState {
    bool HasT = false, HasP = false, HasS = false, HasV = false;
    Extended T = 0, P = 0, S = 0, V = 0;
    int Known() const { return HasT + HasP + HasS + HasV; }
};

// The molar gas constant of the ideal-gas family, kJ/kmol-K.
inline constexpr Extended IdealGasConstant = 8.31434L;

class TAirFluid : public TFluidObject {
public:
    // The substance Air.
    static std::unique_ptr<TFluidObject> InitAirFluid();

    Extended IsIdealGas() override;
    Extended MolarMass() override;
    Extended TCrit() override;
    Extended PCrit() override;
    Extended VCrit() override;
    Extended Temperature(const TPropertyInputs& inputs) override;
    Extended Pressure(const TPropertyInputs& inputs) override;
    Extended Enthalpy(const TPropertyInputs& inputs) override;
    Extended IntEnergy(const TPropertyInputs& inputs) override;
    Extended Entropy(const TPropertyInputs& inputs) override;
    Extended Volume(const TPropertyInputs& inputs) override;
    Extended Quality(const TPropertyInputs& inputs) override;
    Extended SpecHeat(const TPropertyInputs& inputs) override;
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    Extended Prandtl(const TPropertyInputs& inputs) override;
    Extended IsentropicIndex(const TPropertyInputs& inputs) override;
    Extended SurfaceTension(const TPropertyInputs& inputs) override;
    Extended VolExpCoef(const TPropertyInputs& inputs) override;
    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override;

    // Slot 25: on a mass basis turns the molar constants into per-kg ones, then sets
    // the offsets so that h(Tref) and s(Tref, Pref) are the reference values. Every
    // ideal-gas constructor calls it once; it leaves Checking set.
    virtual void SetReferenceOffsets();
    // Slots 26 and 27: h(T) and s0(T) at Pref, T in K, in kJ/kg or kJ/kmol by the
    // unit basis of construction, offsets included. Outside the fit's range they
    // warn (-900) when no error is pending and Checking is clear.
    virtual Extended IdealGasEnthalpy(Extended temperature);
    virtual Extended IdealGasEntropy(Extended temperature);

    // The state relations in internal units (K, kPa, kJ/kg or kJ/kmol, m3/kg).
    Extended EnthalpyAtTemperature(Extended temperature);
    Extended EntropyAt(Extended temperature, Extended pressure);
    Extended TemperatureFromEnthalpy(Extended enthalpy);
    Extended TemperatureFromIntEnergy(Extended intEnergy);
    Extended TemperatureFromPressureEntropy(Extended pressure, Extended entropy);
    Extended TemperatureFromEntropyVolume(Extended entropy, Extended volume);
    Extended PressureFromTemperatureEntropy(Extended temperature, Extended entropy);
    // The temperature an h or u input stands for.
    Extended TemperatureFromEnergy(TPropertyIndicator kind, Extended value);
    Extended TemperatureOfPair(const TGasState& state);

    int32_t RecordId = 0;
    Extended RefTemperature = 0;   // K
    Extended RefPressure = 0;      // kPa
    Extended RefEnthalpy = 0;      // kJ/kmol as constructed, per kg after SetReferenceOffsets on a mass basis
    Extended RefEntropy = 0;
    Extended StartCp = 0;          // first guess of the temperature iterations only
    Extended GasConstant = 0;
    Extended MolWeight = 0;        // kg/kmol
    Extended ExtraConstant1 = 0;   // read from user files; no operation uses them
    Extended ExtraConstant2 = 0;
    Extended EnthalpyOffset = 0;
    Extended EntropyOffset = 0;
    // The shared record of a built-in gas (constant data, not owned).
    const TIdealGasRecord* Coefficients = nullptr;

protected:
    // The unit basis the constants were built for (molar when set).
    bool MolarBasis = false;
    // The record the transport operations use; a user gas answers with its own copy.
    virtual const TIdealGasRecord* Record() const { return Coefficients; }
    // Name and range text of the range warnings of slots 26 and 27.
    void WarnOutsideRange(const std::string& gasName, const std::string& rangeText);
    // The temperatures (K) the gas's fit is meant for: where the temperature
    // iterations look first, and where SpecHeat takes its differences.
    virtual void FitRange(Extended& low, Extended& high) const;

private:
    // The zero of a residual of the temperature (h, u or s given minus its value at
    // T); message 48 when the fit has none.
    Extended SolveTemperature(const std::function<Extended(Extended)>& residual,
                              const std::function<void(Extended)>& recheck);
    Extended TransportValue(const TPropertyInputs& inputs, bool viscosity);
    // The one temperature of SpecHeat, Viscosity, Conductivity, Prandtl and
    // IsentropicIndex (message 136 naming function otherwise).
    bool SingleTemperatureInput(const char* function);
};

// Ideal-gas quantities of the current unit system that are not in the internal units.
bool MolarBasisOn();
bool EnglishUnitsOn();

// Air's enthalpy fit in kJ/kg, T in K, without reference offset or range warning.
Extended AirEnthalpyCorrelation(Extended temperature);

}  // namespace qel
