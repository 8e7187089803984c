// The one place that hands each tabulated fluid its saturation ancillaries. A fluid
// left at nullptr has none yet and stays out of the substance factory.
#include "properties/fluids/kernel/highaccuracy/SaturationLine.h"

namespace qel::highaccuracy {

const SaturationLine* SaturationLineOf(HelmholtzFluid fluid) {
    switch (fluid) {
        case HelmholtzFluid::AmmoniaHa:
        case HelmholtzFluid::Helium:
        case HelmholtzFluid::Oxygen:
        case HelmholtzFluid::Neon:
        case HelmholtzFluid::IsoPentane:
        case HelmholtzFluid::Ethylene:
        case HelmholtzFluid::Propylene:
        case HelmholtzFluid::RC318:
        case HelmholtzFluid::R134aHa:
        case HelmholtzFluid::R22Ha:
        case HelmholtzFluid::R32:
        case HelmholtzFluid::R152a:
        case HelmholtzFluid::Methane:
        case HelmholtzFluid::Ethane:
        case HelmholtzFluid::Argon:
        case HelmholtzFluid::CarbonDioxide:
        case HelmholtzFluid::R23:
            return nullptr;
    }
    return nullptr;
}

}  // namespace qel::highaccuracy
