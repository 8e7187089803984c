#include "properties/fluids/highaccuracy/NitrogenFluid.h"

#include <new>
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"

namespace qel {

namespace {

const highaccuracy::NitrogenEquation& SharedEquation() {
    static const highaccuracy::NitrogenEquation equation;
    return equation;
}

constexpr THighAccuracyTypeData kNitrogenData{28, 65, 233.15L, 64, 125, 0.029107L, 1.2572L};

}  // namespace

TNitrogenFluid::TNitrogenFluid() : THighAccuracyFluid(SharedEquation(), kNitrogenData) {}

TNitrogenFluid* TNitrogenFluid::InitNitrogenFluid() { return new (std::nothrow) TNitrogenFluid(); }

Extended TNitrogenFluid::Viscosity(const TPropertyInputs&) { return TransportNotAvailable("Viscosity"); }
Extended TNitrogenFluid::Conductivity(const TPropertyInputs&) { return TransportNotAvailable("Conductivity"); }

}  // namespace qel
