// Viscosity and thermal conductivity of ordinary water substance (IAPS 1985
// formulations, without the critical enhancement), for the fast water model.
#pragma once
#include "core/base/Types.h"

namespace qel {

// Viscosity (lb/ft-hr) and conductivity (Btu/hr-ft-R) at T (K) and v (ft3/lb).
Extended WaterViscosityEnglish(Extended tK, Extended vFt3PerLb);
Extended WaterConductivityEnglish(Extended tK, Extended vFt3PerLb);

}  // namespace qel
