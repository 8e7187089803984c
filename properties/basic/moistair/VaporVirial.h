// The second and third virial coefficients of water vapour (Hyland and Wexler) and
// their temperature slopes, T in K, for pressures in Pa. They are part of the
// water-vapour correlations; moist air needs them for the vapour's enthalpy and
// entropy.
#pragma once
#include "core/base/Types.h"

namespace qel {

Extended VaporVirialB(Extended kelvin);
Extended VaporVirialBSlope(Extended kelvin);
Extended VaporVirialC(Extended kelvin);
// The third coefficient's slope is taken as the coefficient itself; at the vapour
// pressures of moist air its term stays below 1e-5 kJ/kg.
Extended VaporVirialCSlope(Extended kelvin);

}  // namespace qel
