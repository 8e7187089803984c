/*
 * Builds the property objects of three alkanes. Each factory allocates an object whose constructor
 * fetches a shared equation and that equation's record, and hands both to the common parent. The
 * parent passes the equation on to its base, copies the record's constants into its own fields and
 * keeps the record's address for the transport calls.
 */
#include "properties/fluids/highaccuracy/AlkaneFluid.h"

#include <algorithm>
#include <new>
#include "core/functions/BuiltinFluids.h"
#include "properties/fluids/highaccuracy/OwnTransport.h"

namespace qel {

namespace {

using highaccuracy::AlkaneEquation;
using highaccuracy::AlkaneRecord;

THighAccuracyTypeData TypeData(int32_t number, const AlkaneRecord& r) {
    return THighAccuracyTypeData{number, r.PlotTMin, r.PlotTMax, r.SigmaTMin, r.SigmaTMax, r.Sigma0, r.SigmaExponent};
}

// N is deduced from both arguments, so a record array and a field of different lengths do not
// compile.
template <std::size_t N>
void Copy(const highaccuracy::Real (&from)[N], std::array<Extended, N>& to) {
    std::copy(std::begin(from), std::end(from), to.begin());
}

// One equation object per fluid, shared by all its property objects.
const AlkaneEquation& PropaneHaEquation() {
    // Built on the first call and kept until the program ends, so references to it stay valid for
    // every property object.
    static const AlkaneEquation equation(highaccuracy::PropaneHaRecord());
    return equation;
}
const AlkaneEquation& IsobutaneEquation() {
    static const AlkaneEquation equation(highaccuracy::IsobutaneRecord());
    return equation;
}
const AlkaneEquation& NButaneHaEquation() {
    static const AlkaneEquation equation(highaccuracy::NButaneHaRecord());
    return equation;
}

}  // namespace

// The record must outlive the object, because its address is stored as well as its values copied.
TAlkaneFluid::TAlkaneFluid(int32_t number, const highaccuracy::HelmholtzEquation& equation, const AlkaneRecord& r)
    : THighAccuracyFluid(equation, TypeData(number, r)),
      TripleTemperature(r.TripleTemperature),
      TriplePressure(r.TriplePressure),
      TripleLiquidDensity(r.TripleLiquidDensity),
      TripleVaporDensity(r.TripleVaporDensity),
      CollisionDiameter(r.CollisionDiameter),
      EpsilonOverK(r.EpsilonOverK),
      DiluteViscosityFactor(r.DiluteViscosityFactor),
      VaporDensityExponent(r.VaporDensityExponent),
      VaporPressureExponent(r.VaporPressureExponent),
      Record(&r) {
    Copy(r.VaporPressureCoeffs, VaporPressureCoeffs);
    Copy(r.VaporDensityCoeffs, VaporDensityCoeffs);
    Copy(r.LiquidDensityCoeffs, LiquidDensityCoeffs);
    Copy(r.InitialViscosityCoeffs, InitialViscosityCoeffs);
    Copy(r.ExcessViscosityCoeffs, ExcessViscosityCoeffs);
    Copy(r.ExcessConductivityCoeffs, ExcessConductivityCoeffs);
    Copy(r.EuckenCoeffs, EuckenCoeffs);
    Copy(r.IdealCpCoeffs, IdealCpCoeffs);
}

// The flag selects the result of the shared routine: true for viscosity, false for conductivity.
Extended TAlkaneFluid::Viscosity(const TPropertyInputs& inputs) { return AlkaneTransport(*this, *Record, true, inputs); }
Extended TAlkaneFluid::Conductivity(const TPropertyInputs& inputs) {
    return AlkaneTransport(*this, *Record, false, inputs);
}

// Both calls return the same static object, so the equation and the record belong together.
TPropaneHaFluid::TPropaneHaFluid()
    : TAlkaneFluid(fluid::PropaneHa, PropaneHaEquation(), PropaneHaEquation().Record()) {}
// With nothrow a failed allocation gives nullptr instead of an exception, so callers must test the
// result.
TPropaneHaFluid* TPropaneHaFluid::InitPropaneHaFluid() { return new (std::nothrow) TPropaneHaFluid(); }

TIsobutaneFluid::TIsobutaneFluid()
    : TAlkaneFluid(fluid::Isobutane, IsobutaneEquation(), IsobutaneEquation().Record()) {}
TIsobutaneFluid* TIsobutaneFluid::InitIsobutaneFluid() { return new (std::nothrow) TIsobutaneFluid(); }

TNButaneHaFluid::TNButaneHaFluid()
    : TAlkaneFluid(fluid::NButaneHa, NButaneHaEquation(), NButaneHaEquation().Record()) {}
TNButaneHaFluid* TNButaneHaFluid::InitNButaneHaFluid() { return new (std::nothrow) TNButaneHaFluid(); }

}  // namespace qel
