// The saturation ancillaries of every high-accuracy fluid with a Helmholtz equation:
// the forms, exponents and literals each fluid's ancillaries are written in, and
// their coefficients (published ones, or refits to the fluid's own equation made by
// the refit tool, which writes the ancillaries/ files).
#pragma once
#include <string_view>
#include "properties/fluids/kernel/highaccuracy/SaturationAncillary.h"

namespace qel::highaccuracy {

struct AncillaryShapes {
    AncillaryShape Pressure, Liquid, Vapour;
};

// The shapes of the fluid named as the program names the substance ("R32",
// "CarbonDioxide"); nullptr for a fluid without them.
const AncillaryShapes* FindAncillaryShapes(std::string_view fluid);
// Shapes and coefficients; nullptr for a fluid without them.
const SaturationAncillaries* FindAncillaries(std::string_view fluid);
// The names, in catalogue order, and their count.
int AncillaryFluidCount();
std::string_view AncillaryFluidName(int index);
// True where the coefficients are those published with the equation (not refitted).
bool HasPublishedAncillaries(std::string_view fluid);

}  // namespace qel::highaccuracy
