// The property object of the substance Water: a fast model of liquid water, ice, wet
// and superheated steam built on the English-unit correlations. Every state
// operation solves the full state (T, P, h, u, s, v, x) from the call's two inputs
// into SteamStateCache and returns one element of it. The transport and derived
// operations are shared with the Steam object, which descends from this type.
#pragma once
#include <cstdint>
#include "core/functions/FluidObject.h"
#include "properties/basic/water/WaterState.h"

namespace qel {

// SteamStateCache entries: the state in the user's units, then the validity.
inline constexpr int WaterCacheValidity = 10;
inline constexpr Extended WaterCacheWaterState = 1.0L;
inline constexpr Extended WaterCacheSteamState = -1.0L;
inline constexpr Extended WaterCacheCleared = -999.0L;
// Quality reported for superheated vapour and for liquid.
inline constexpr Extended QualitySuperheated = 100.0L;
inline constexpr Extended QualityLiquid = -100.0L;
// Molar mass of water used at the unit boundary of both water models.
inline constexpr Extended WaterMolarMass = 18.016L;

class TWaterFluid : public TFluidObject {
public:
    // The factory's constructor: nullptr when memory runs out.
    static TWaterFluid* InitWaterFluid();

    void Done() override {}
    Extended IsIdealGas() override { return 0; }
    Extended MolarMass() override { return WaterMolarMass; }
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
    // Slot 25: specific heat at constant volume, by a difference of u along v.
    virtual Extended Cv(const TPropertyInputs& inputs);

protected:
    // Solves the state of the inputs for the wanted kind (1 T .. 7 x) into
    // SteamStateCache; the steam type solves with its own formulation.
    virtual void SolveState(int32_t wanted, const TPropertyInputs& inputs);
    Extended StateValue(int32_t wanted, const TPropertyInputs& inputs);
    // Solves the state of the inputs for the transport and derived operations
    // (wanted u, or h when u is given) into SteamStateCache with the object's own
    // model; false when there is none (ErrorCode set) or, for a model that only
    // checks the inputs then, during the compiler's trial call.
    virtual bool SolveOwnState(const TPropertyInputs& inputs);
    // Transport properties at the state of the inputs (English units inside).
    Extended Transport(const TPropertyInputs& inputs, bool viscosity);
};

// Solves the state of two inputs of the given kinds (user units) into SteamStateCache
// with the English-unit correlations. Errors: ErrTwoInputs to ErrInputIsWanted for the
// input rules, ErrAtSaturation to ErrInconsistentWithS as the pair solvers find them,
// ErrNegativeAbsoluteTemperature or ErrNegativeAbsolutePressure from the unit
// conversion, ErrWaterPressureTooHigh above 350 atm.
void SolveWaterState(bool checking, int32_t numInputs, int32_t wanted, Extended value1, Extended value2,
                     int32_t kind1, int32_t kind2);

// The state of two inputs (kinds 1-7, English units, any order) without the cache
// and the unit conversion; false with ErrorCode set when there is none.
bool SolveWaterPairEnglish(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& state);

// Shared by both water models: the input rules (ErrTwoInputs, ErrSameInputs,
// ErrInputIsWanted, ErrNoCorrelation) checked before a state is solved; true when the inputs may be solved.
bool AcceptWaterInputs(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2);
// True when the cache holds a state of the given validity whose values of the two
// input kinds equal the inputs (the pair T, P never counts as cached).
bool WaterCacheMatches(Extended validity, Extended value1, Extended value2, int32_t kind1, int32_t kind2);

}  // namespace qel
