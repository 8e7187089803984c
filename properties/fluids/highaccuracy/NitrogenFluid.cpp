/*
 * Builds the nitrogen property object from a Helmholtz equation, a row of type data and a set of
 * fitted transport coefficients, which the constructor hands to TCorrelatedFluid. Viscosity and
 * Conductivity are overridden to go to LemmonJacobsenTransport, so changing a coefficient here
 * does not change the correlation those two evaluate.
 */
#include "properties/fluids/highaccuracy/NitrogenFluid.h"

#include <new>
#include "core/functions/BuiltinFluids.h"
#include "properties/fluids/highaccuracy/OwnTransport.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"

namespace qel {

namespace {

// The equation is built on the first call and lasts until the program ends, so the reference given
// to the base class outlives the fluids that use it.
const highaccuracy::NitrogenEquation& SharedEquation() {
    static const highaccuracy::NitrogenEquation equation;
    return equation;
}

constexpr THighAccuracyTypeData kNitrogenData{fluid::Nitrogen, 65, 233.15L, 64, 125, 0.029107L, 1.2572L};

TCorrelatedTransport NitrogenTransport() {
    TCorrelatedTransport t;
    t.ViscosityForms = 21;
    t.GasViscosityTMin = 75;
    t.GasViscosityTMax = 1005;
    t.GasViscosityCoeffs = {-137517.5L, 75575.79L, -57.31455L, 0.02240662L};
    t.LiquidViscosityTMin = 65;
    t.LiquidViscosityTMax = 125;
    t.LiquidViscosityCoeffs = {2255.982L, -57.0434L, 0.50552L, -0.00152L};
    t.GasConductivityForm = 2;
    t.GasConductivityTMin = 75;
    t.GasConductivityTMax = 602;
    t.GasConductivityCoeffs = {-0.0007181445L, 0.0001133025L, -1.016044e-7L, 6.289957e-11L};
    t.LiquidConductivityTMin = 65;
    t.LiquidConductivityTMax = 125;
    t.LiquidConductivityCoeffs = {0.437599L, -0.00853233L, 0.0000884907L, -3.66285e-7L};
    return t;
}

}  // namespace

TNitrogenFluid::TNitrogenFluid() : TCorrelatedFluid(SharedEquation(), kNitrogenData, NitrogenTransport()) {}

TNitrogenFluid* TNitrogenFluid::InitNitrogenFluid() { return new (std::nothrow) TNitrogenFluid(); }

Extended TNitrogenFluid::Viscosity(const TPropertyInputs& inputs) {
    return LemmonJacobsenTransport(*this, transport::LemmonJacobsenFluid::Nitrogen, true, inputs);
}

// The false flag selects conductivity, which also takes derivatives of the fluid's own equation.
Extended TNitrogenFluid::Conductivity(const TPropertyInputs& inputs) {
    return LemmonJacobsenTransport(*this, transport::LemmonJacobsenFluid::Nitrogen, false, inputs);
}

}  // namespace qel
