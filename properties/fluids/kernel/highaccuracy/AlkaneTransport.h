// Viscosity and thermal conductivity of the alkanes from their kinetic-theory record:
// a dilute-gas part from the collision integral, a first density term and an excess
// part for gas and liquid alike (the density decides, no side is chosen).
#pragma once
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"

namespace qel::highaccuracy {

// The dilute-gas viscosity in micropascal-seconds at T (K).
Real AlkaneDiluteViscosity(const AlkaneRecord& r, Real T);

// Viscosity in Pa s at T (K) and molar density rhoM (mol/L); rhoC is the critical
// molar density in mol/L.
Real AlkaneViscosity(const AlkaneRecord& r, Real T, Real rhoM, Real rhoC);

// The ideal-gas heat capacity in J/(mol K) with the gas constant gasConstant.
Real AlkaneIdealCp(const AlkaneRecord& r, Real T, Real gasConstant);

// Thermal conductivity in W/(m K); molarWeight in kg/kmol.
Real AlkaneConductivity(const AlkaneRecord& r, Real T, Real rhoM, Real gasConstant, Real molarWeight);

}  // namespace qel::highaccuracy
