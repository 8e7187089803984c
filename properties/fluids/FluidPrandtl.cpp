/*
 * Forms the Prandtl number from the fluid's own property calls, reading the shared ErrorCode after
 * each so that a failure is not overwritten by later work.
 */
#include "properties/fluids/FluidPrandtl.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"

namespace qel {

Extended FluidPrandtl(TFluidObject& fluid, const TPropertyInputs& inputs, Extended molarWeight) {
    SetMessageParam(1, "Prandtl");
    // Tested before the input count, so a trial call never raises ErrNeedsTAndP.
    if (fluid.Checking) return FailureValue;
    if (fluid.NumInputs != 2) {
        ErrorCode = ErrNeedsTAndP;
        return FailureValue;
    }
    const Extended mu = fluid.Viscosity(inputs);
    if (ErrorCode > 0) return FailureValue;
    Extended cp = fluid.SpecHeat(inputs);
    if (ErrorCode > 0) return FailureValue;
    Extended k = fluid.Conductivity(inputs);
    if (ErrorCode > 0) return FailureValue;
    if (!IsEnglishUnits()) k /= 1000;
    if (UnitSettings.MolarBasis == 1) cp /= molarWeight;
    return mu * cp / k;
}

}  // namespace qel
