// The saturation ancillary equations of a tabulated Helmholtz fluid: fitted functions
// of temperature for the vapour pressure and the two saturated densities, which the
// flash solver takes as the saturation line.
#pragma once
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzFluids.h"

namespace qel::highaccuracy {

class SaturationLine {
public:
    virtual ~SaturationLine() = default;
    // T in K; kPa and kg/m3. The equation is the fluid's own, for the forms that
    // refine their density on it (HelmholtzEquation::SaturationDensity).
    virtual Real SatPressure(const HelmholtzEquation& equation, Real T) const = 0;
    virtual Real SatLiquidDensity(const HelmholtzEquation& equation, Real T) const = 0;
    virtual Real SatVaporDensity(const HelmholtzEquation& equation, Real T) const = 0;
};

// The ancillaries of each fluid, or nullptr for a fluid whose ancillaries the program
// does not have yet: such a fluid cannot find its saturation line, so the substance
// factory does not offer it (HelmholtzAncillarySlots.cpp is the one place that says
// which fluids have them).
const SaturationLine* SaturationLineOf(HelmholtzFluid fluid);

}  // namespace qel::highaccuracy
