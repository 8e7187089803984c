// The property object of the substance Nitrogen.
#pragma once
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace qel {

class TNitrogenFluid : public THighAccuracyFluid {
public:
    TNitrogenFluid();
    // The factory's constructor; nullptr when memory runs out.
    static TNitrogenFluid* InitNitrogenFluid();

    // No transport correlation yet: 215 naming the property.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

}  // namespace qel
