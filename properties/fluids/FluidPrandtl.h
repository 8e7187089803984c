// The Prandtl number of a real fluid from its own viscosity, specific heat and
// conductivity, as the fluid families that have all three form it.
#pragma once
#include "core/functions/FluidObject.h"

namespace qel {

// mu cp / k at the call's two inputs. Refuses other than two inputs (ErrNeedsTAndP,
// %%1 "Prandtl"), computes nothing in the trial call, and stops at the first failing
// property; FailureValue then. In SI the conductivity is brought to kW/(m K) to match
// cp in kJ; on a molar basis cp is divided by molarWeight.
Extended FluidPrandtl(TFluidObject& fluid, const TPropertyInputs& inputs, Extended molarWeight);

}  // namespace qel
