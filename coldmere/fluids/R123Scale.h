// Written by tools/coldmere/r123scale from R123's derived set (MartinHouStoredSetR123,
// read from the refrigerant data file martin-hou-2/R123.md); do not edit by hand.
// H0 (J/kg) and S0 (J/kg-K) put the set on the IIR scale: through the member's own
// HBubT and SBubT the saturated liquid at 273.15 K has h = 200000 J/kg and
// s = 1000 J/kg-K (computed -70068.375800 and 235.331725092 there with H0 = S0 = 0).
#pragma once

namespace coldmere {

inline constexpr double R123ScaleH0 = 270068.37580020301;
inline constexpr double R123ScaleS0 = 764.66827490778837;

}  // namespace coldmere
