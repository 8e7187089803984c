// The volume of a fluid at T with entropy S by bisection on v, for members whose
// equation of state the generic Newton cannot be trusted with. The bracket runs from
// the volume at PMax and its dew temperature to the volume at TMax and PMin; the
// caller's guess plays no part.
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// The midpoint of the first step whose |SGTV - S| < 1e-7, or ErrorValue after 50
// steps (an entropy outside the bracket never gets there).
double VolumeByEntropy(TRefrigerant& fluid, double T, double S);

}  // namespace coldmere
