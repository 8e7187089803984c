// The property object of the substance Nitrogen.
#pragma once
#include "properties/fluids/highaccuracy/CorrelatedFluid.h"

namespace qel {

class TNitrogenFluid : public TCorrelatedFluid {
public:
    TNitrogenFluid();
    // The factory's constructor; nullptr when memory runs out.
    static TNitrogenFluid* InitNitrogenFluid();
};

}  // namespace qel
