// The property object of the substance Nitrogen.
#pragma once
#include "properties/fluids/highaccuracy/CorrelatedFluid.h"

namespace qel {

class TNitrogenFluid : public TCorrelatedFluid {
public:
    TNitrogenFluid();
    // The factory's constructor; nullptr when memory runs out.
    static TNitrogenFluid* InitNitrogenFluid();

    // The reference correlations of Lemmon and Jacobsen (2004) for gas and liquid; the
    // record's fits (the dense-gas term was 11.7 % low in viscosity at 150 K and 10 MPa)
    // stay as the published dilute gas that the kinetic-theory refits are checked against.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
};

}  // namespace qel
