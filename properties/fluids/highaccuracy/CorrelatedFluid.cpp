#include "properties/fluids/highaccuracy/CorrelatedFluid.h"

namespace qel {

TCorrelatedFluid::TCorrelatedFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data,
                                   const TCorrelatedTransport& transport)
    : THighAccuracyFluid(equation, data), Transport(transport) {}


TRefrigerantHaFluid::TRefrigerantHaFluid(const highaccuracy::HelmholtzEquation& equation,
                                         const THighAccuracyTypeData& data, const TCorrelatedTransport& transport,
                                         const THardSphereConstants& hardSphere)
    : TCorrelatedFluid(equation, data, transport),
      HardSphereVolumeCoeffs(hardSphere.HardSphereVolumeCoeffs),
      ConductivityRoughness(hardSphere.ConductivityRoughness) {}

}  // namespace qel
