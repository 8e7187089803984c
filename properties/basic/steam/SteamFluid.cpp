/*
 * Connects the steam formulation to the property-object interface: creating the object makes sure
 * the coefficient table exists, and each solve passes the inputs with the shared kinds and
 * checking flag to SolveSteamState.
 */
#include "properties/basic/steam/SteamFluid.h"

#include <new>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/steam/SteamFormulation.h"

namespace qel {

TSteamNBSFluid* TSteamNBSFluid::InitSteamNBSFluid() {
    TSteamNBSFluid* object = new (std::nothrow) TSteamNBSFluid();
    if (!SteamCoefficientTable) InitSteamCoefficients();
    ConvertPropertyUnits = 1;
    return object;
}

Extended TSteamNBSFluid::TCrit() {
    ConvertPropertyUnits = 1;
    Extended t = SteamCriticalTemperatureK;
    ConvertOutputFromSI(qcTemperature, t);
    return t;
}

void TSteamNBSFluid::SolveState(int32_t wanted, const TPropertyInputs& inputs) {
    SolveSteamState(Checking != 0, NumInputs, wanted, inputs[0], inputs[1], InputKinds[0], InputKinds[1]);
}

// Asks for internal energy, or for enthalpy when internal energy is itself an input. In checking
// mode the result is false even without an error.
bool TSteamNBSFluid::SolveOwnState(const TPropertyInputs& inputs) {
    const bool givenU = InputKinds[0] == piIntEnergy || InputKinds[1] == piIntEnergy;
    SolveState(givenU ? piEnthalpy : piIntEnergy, inputs);
    return ErrorCode <= 0 && !Checking;
}

}  // namespace qel
