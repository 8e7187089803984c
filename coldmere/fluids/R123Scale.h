// Written by tools/coldmere/r123scale from R123's derived set (the one shared with
// the program's data set 11, MartinHouPublishedSets.inc); do not edit by hand.
// H0 (J/kg) and S0 (J/kg-K) put the set on the IIR scale: through the member's own
// HBubT and SBubT the saturated liquid at 273.15 K has h = 200000 J/kg and
// s = 1000 J/kg-K (computed -71840.395433 and 229.257771030 there with H0 = S0 = 0).
#pragma once

namespace coldmere {

inline constexpr double R123ScaleH0 = 271840.3954325408;
inline constexpr double R123ScaleS0 = 770.74222897041898;

}  // namespace coldmere
