// The transport properties of the high-accuracy fluids with correlations of their own:
// the alkanes' kinetic-theory record, nitrogen, argon, R23 and carbon dioxide. One correlation
// covers gas and liquid; the density decides.
#pragma once
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/transport/LemmonJacobsenTransport.h"

namespace qel {

// Viscosity or conductivity of an alkane from its transport record.
Extended AlkaneTransport(THighAccuracyFluid& fluid, const highaccuracy::AlkaneRecord& record, bool viscosity,
                         const TPropertyInputs& inputs);

// Nitrogen and argon by the correlations of Lemmon and Jacobsen (2004), the conductivity
// with its critical enhancement from the fluid's own equation of state.
Extended LemmonJacobsenTransport(THighAccuracyFluid& fluid, transport::LemmonJacobsenFluid which, bool viscosity,
                                 const TPropertyInputs& inputs);
Extended R23Transport(THighAccuracyFluid& fluid, bool viscosity, const TPropertyInputs& inputs);

// The carbon-dioxide viscosity, refusing P above 100 MPa and T outside 200 .. 1500 K.
Extended CarbonDioxideViscosityOf(THighAccuracyFluid& fluid, const TPropertyInputs& inputs);
// The carbon-dioxide conductivity; its critical enhancement flashes neighbouring
// states, so afterwards the state cache holds the last of them.
Extended CarbonDioxideConductivityOf(THighAccuracyFluid& fluid, const TPropertyInputs& inputs);

}  // namespace qel
