// Written by tools/coldmere/r123scale from R123's derived set (MartinHouStoredSetR123,
// read from the refrigerant data file martin-hou-2/R123.md); do not edit by hand.
// H0 (J/kg) and S0 (J/kg-K) put the set on the IIR scale: through the member's own
// HBubT and SBubT the saturated liquid at 273.15 K has h = 200000 J/kg and
// s = 1000 J/kg-K (computed -71839.865976 and 229.259551660 there with H0 = S0 = 0).
#pragma once

namespace coldmere {

inline constexpr double R123ScaleH0 = 271839.86597623187;
inline constexpr double R123ScaleS0 = 770.74044834024858;

}  // namespace coldmere
