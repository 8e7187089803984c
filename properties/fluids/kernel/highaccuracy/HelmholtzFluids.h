// The fluids whose Helmholtz equation is a table of residual terms with one of the
// common ideal-gas forms (Nitrogen and water substance have equations of their own).
#pragma once

namespace qel::highaccuracy {

enum class HelmholtzFluid {
    AmmoniaHa,
    Helium,
    Oxygen,
    Neon,
    IsoPentane,
    Ethylene,
    Propylene,
    RC318,
    R134aHa,
    R22Ha,
    R32,
    R152a,
    Methane,
    Ethane,
    Argon,
    CarbonDioxide,
    R23,
};

inline constexpr HelmholtzFluid kHelmholtzFluids[] = {
    HelmholtzFluid::AmmoniaHa,  HelmholtzFluid::Helium,  HelmholtzFluid::Oxygen,        HelmholtzFluid::Neon,
    HelmholtzFluid::IsoPentane, HelmholtzFluid::Ethylene, HelmholtzFluid::Propylene,    HelmholtzFluid::RC318,
    HelmholtzFluid::R134aHa,    HelmholtzFluid::R22Ha,   HelmholtzFluid::R32,           HelmholtzFluid::R152a,
    HelmholtzFluid::Methane,    HelmholtzFluid::Ethane,  HelmholtzFluid::Argon,         HelmholtzFluid::CarbonDioxide,
    HelmholtzFluid::R23,
};

// The substance's name as the user writes it (Ammonia_ha, CarbonDioxide, ...).
const char* FluidName(HelmholtzFluid fluid);

}  // namespace qel::highaccuracy
