// The property object of the substance Steam_IAPWS: water substance by the 1995
// IAPWS formulation, with cp from the equation's derivatives, the IAPWS surface
// tension and the 1985 transport formulations.
#pragma once
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace qel {

class TSteamIAPWSFluid : public THighAccuracyFluid {
public:
    TSteamIAPWSFluid();
    // The factory's constructor; nullptr when memory runs out.
    static TSteamIAPWSFluid* InitSteamIAPWSFluid();

    // Also sets LastCv.
    Extended SpecHeat(const TPropertyInputs& inputs) override;
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    // SpecHeat divided by the cv of the same evaluation.
    Extended IsentropicIndex(const TPropertyInputs& inputs) override;
    Extended SurfaceTension(const TPropertyInputs& inputs) override;

    // cv of the last SpecHeat that reached a state, in the user's units; 0 before.
    Extended LastCv = 0;

private:
    // Viscosity (Pa s) and conductivity (W/m-K) of the inputs; false with ErrorCode
    // set, or during the trial call.
    bool Transport(const TPropertyInputs& inputs, const char* name, Extended& mu, Extended& lambda);
};

}  // namespace qel
