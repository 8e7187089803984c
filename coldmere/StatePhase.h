// The state a routine is asked for, taken in its own phase before anything is
// computed of it. Given by T and P: below the critical temperature a pressure at or
// above the bubble pressure is the liquid, at or below the dew pressure the gas, and
// one in between (a blend's glide) two phases, which no single-phase routine gives;
// from the critical temperature up the one state of the equation. Given by T and V:
// a volume between the saturated liquid's and the saturated vapour's is two phases.
// The state is then held to where the fluid's equation was measured
// (MeasuredReach.h): a state outside is refused with the reason (TStateRefused).
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

enum class TStatePhase { Gas, Liquid, Supercritical };

// What a routine gives of the state.
enum class TStateQuantity {
    Volume,        // the volume
    Energy,        // the enthalpy or entropy
    Derivative,    // cp, the speed of sound, the isentropic exponent
    GasTransport,  // the gas viscosity or conductivity
};

struct TPhasedState {
    TStatePhase Phase;
    double V;  // ErrorValue where the equation's iteration failed
};

// The state (T, P) in its phase; a volume guess above 0 starts the equation's
// iteration.
TPhasedState PhasedState(TRefrigerant& fluid, double T, double P, TStateQuantity quantity, double VGuess = -1);

// The state (T, V): its phase, held like PhasedState's.
TStatePhase CheckVolumeState(TRefrigerant& fluid, double T, double V, TStateQuantity quantity);

}  // namespace coldmere
