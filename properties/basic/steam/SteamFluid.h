// The property object of the substances Steam, Steam_NBS and R718: water and steam
// by the 1984 steam formulation in SI units. It shares the state cache, the input
// rules, the quality convention and the derived operations with the fast water
// model, from which it descends; its states carry the cache validity -1.
#pragma once
#include <cstdint>
#include "properties/basic/water/WaterFluid.h"

namespace qel {

// Highest temperature of the published tables the formulation reproduces (2000 C);
// states above it get the range warning.
inline constexpr Extended SteamHighestTemperatureK = 2273.15L;
// Critical temperature the steam model reports (K).
inline constexpr Extended SteamCriticalTemperatureK = 647.134L;
inline constexpr Extended SteamCriticalPressureKPa = 22064.0L;

class TSteamNBSFluid : public TWaterFluid {
public:
    // The factory's constructor for all three substance names; the first one also
    // builds the formulation's coefficient table. nullptr when memory runs out.
    static TSteamNBSFluid* InitSteamNBSFluid();

    Extended TCrit() override;
    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override;

protected:
    void SolveState(int32_t wanted, const TPropertyInputs& inputs) override;
    // Transport and expansion at steam's own state: the fast water model's density
    // would tie them to its 350 atm limit.
    bool SolveOwnState(const TPropertyInputs& inputs) override;
};

// Solves the state of two inputs (user units) into SteamStateCache with the steam
// formulation. Errors: ErrTwoInputs to ErrInputIsWanted and ErrNoCorrelation for the
// input rules; ErrBelowLiquid and ErrPressureBecameNegative to ErrInconsistentWithS
// from the pair solvers; after a failure every cache value is 999.
void SolveSteamState(bool checking, int32_t numInputs, int32_t wanted, Extended value1, Extended value2,
                     int32_t kind1, int32_t kind2);

// The state of two inputs (kinds 1-7, SI units per unit mass, any order) without
// the cache and the unit conversion; false with ErrorCode set when there is none.
bool SolveSteamPairSI(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& state);

}  // namespace qel
