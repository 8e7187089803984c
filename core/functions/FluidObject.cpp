/*
 * Supplies the answers a property object gives where its substance type overrides nothing, and
 * makes the plain base object used for DEFER. Most operations return a constant without touching
 * ErrorCode, while surface tension and the expansion coefficient report an error, so a returned 0
 * alone does not tell the two cases apart.
 */
#include "core/functions/FluidObject.h"

#include <new>
#include "core/errors/ErrorState.h"

namespace qel {

// The nothrow form turns lack of memory into nullptr, which MakeFluidObject checks for; the caller
// owns the object.
TFluidObject* TFluidObject::InitFluidObject() {
    TFluidObject* object = new (std::nothrow) TFluidObject();
    if (object) {
        object->FluidIndex = 0;
        object->FluidNameIndex = 0;
    }
    return object;
}

// Until the run-time substance replaces it, a deferred object answers as an ideal
// gas and with 0 for every property.
Extended TFluidObject::IsIdealGas() { return 1.0L; }
Extended TFluidObject::MolarMass() { return 0; }
Extended TFluidObject::TCrit() { return 0; }
Extended TFluidObject::PCrit() { return 0; }
Extended TFluidObject::VCrit() { return 0; }

Extended TFluidObject::Temperature(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Pressure(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Enthalpy(const TPropertyInputs&) { return 0; }
Extended TFluidObject::IntEnergy(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Entropy(const TPropertyInputs&) { return 0; }
// A density call divides 1 by this value, so on a base object it does not come out as 0 like the
// others.
Extended TFluidObject::Volume(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Quality(const TPropertyInputs&) { return 0; }
Extended TFluidObject::SpecHeat(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Viscosity(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Conductivity(const TPropertyInputs&) { return 0; }
Extended TFluidObject::WetBulb(const TPropertyInputs&) { return 0; }
Extended TFluidObject::DewPoint(const TPropertyInputs&) { return 0; }
Extended TFluidObject::HumRat(const TPropertyInputs&) { return 0; }
Extended TFluidObject::RelHum(const TPropertyInputs&) { return 0; }
Extended TFluidObject::Prandtl(const TPropertyInputs&) { return 0; }
Extended TFluidObject::IsentropicIndex(const TPropertyInputs&) { return 0; }

// The 0 is only a filler here: callers have to look at ErrorCode, and the parameter names the
// property for the message.
Extended TFluidObject::SurfaceTension(const TPropertyInputs&) {
    SetMessageParam(1, "Surface tension");
    ErrorCode = ErrPropertyNotAvailable;
    return 0;
}

Extended TFluidObject::VolExpCoef(const TPropertyInputs&) {
    SetMessageParam(1, "VolExpCoef");
    ErrorCode = ErrPropertyNotAvailable;
    return 0;
}

// n, count, xs and ys keep whatever the caller had in them.
void TFluidObject::PlotData(int32_t, int32_t&, TPlotValues& values, int32_t&,
                            std::vector<Extended>&, std::vector<Extended>&) {
    values.fill(0);
}

}  // namespace qel
