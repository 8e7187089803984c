/*
 * Turns a substance index into a newly allocated property object owned by the caller. An index in
 * the built-in range is looked up in a constant table of constructor functions, and a higher one
 * is built from the kind recorded for the user's substance. A null pointer is the one sign of
 * refusal on every path, whether the index is out of range, has no constructor or names a model
 * that cannot be used. The table is checked against BuiltinFluids at compile time, so the two
 * lists must be changed together. The rest of the program reaches this code through the builder
 * hook, which has to be installed first.
 */
#include "properties/factory/FluidObjectFactory.h"

#include <iterator>
#include "core/functions/BuiltinFluids.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/Substances.h"
#include "properties/basic/gases/AirFluid.h"
#include "properties/basic/gases/IdealGasFluid.h"
#include "properties/basic/gases/UserIdealGas.h"
#include "properties/basic/moistair/AirH2OFluid.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/fluids/highaccuracy/AlkaneFluid.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/SteamIAPWSFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"

namespace qel {

namespace {

using TConstructor = std::unique_ptr<TFluidObject> (*)();

// These wrappers give each constructor the exact signature of TConstructor, returning the base
// type. A function pointer does not convert between return types, even where the pointers returned
// would, so the table could not hold a function that returns a derived type.
std::unique_ptr<TFluidObject> InitDeferObject() { return std::unique_ptr<TFluidObject>(TFluidObject::InitFluidObject()); }
std::unique_ptr<TFluidObject> InitWater() { return std::unique_ptr<TFluidObject>(TWaterFluid::InitWaterFluid()); }
std::unique_ptr<TFluidObject> InitPropaneHa() { return std::unique_ptr<TFluidObject>(TPropaneHaFluid::InitPropaneHaFluid()); }
std::unique_ptr<TFluidObject> InitIsobutane() { return std::unique_ptr<TFluidObject>(TIsobutaneFluid::InitIsobutaneFluid()); }
std::unique_ptr<TFluidObject> InitNButaneHa() { return std::unique_ptr<TFluidObject>(TNButaneHaFluid::InitNButaneHaFluid()); }
std::unique_ptr<TFluidObject> InitNitrogen() { return std::unique_ptr<TFluidObject>(TNitrogenFluid::InitNitrogenFluid()); }
std::unique_ptr<TFluidObject> InitSteamIAPWS() {
    return std::unique_ptr<TFluidObject>(TSteamIAPWSFluid::InitSteamIAPWSFluid());
}
// The tabulated high-accuracy fluids. One whose saturation ancillaries the program does
// not have yet is refused by name, like a substance that is not built.
template <int32_t Number>
std::unique_ptr<TFluidObject> InitTabulated() {
    // Usability is tested on each call, not when the table is built. A fluid that fails it
    // therefore still has its row and satisfies the compile-time check, yet yields null here
    // before any object is made.
    if (!TabulatedFluidUsable(Number)) return nullptr;
    return std::unique_ptr<TFluidObject>(InitTabulatedFluid(Number));
}
// Steam, Steam_NBS and R718 share the steam formulation.
std::unique_ptr<TFluidObject> InitSteam() { return std::unique_ptr<TFluidObject>(TSteamNBSFluid::InitSteamNBSFluid()); }

// The Martin-Hou refrigerants and blends, one constructor per substance.
template <int32_t Number>
std::unique_ptr<TFluidObject> InitMartinHou() {
    // All these substances share one class, told apart by the number passed in. Having it as a
    // template parameter leaves a function without arguments, which is what the table stores.
    return std::unique_ptr<TFluidObject>(TMartinHouFluid::InitMartinHouFluid(Number));
}

// Pairs a substance number with the function that builds it. Lookup goes by Number, so the order
// of the rows has no effect on the result.
struct TConstructorRow {
    int32_t Number;
    TConstructor Construct;
};

// The constructor of each built-in substance, by the substance's name. A tabulated
// high-accuracy fluid whose model is not usable yet is refused by name instead of
// being answered by some other model.
constexpr TConstructorRow kBuiltinConstructors[] = {
    {fluid::Defer, InitDeferObject},
    {fluid::Air, TAirFluid::InitAirFluid},
    {fluid::AirH2O, TAirH2OFluid::InitAirH2OFluid},
    {fluid::Ammonia, InitMartinHou<fluid::Ammonia>},
    {fluid::CH4, InitIdealGasCH4},
    {fluid::C2H6, InitIdealGasC2H6},
    {fluid::C3H8, InitIdealGasC3H8},
    {fluid::C4H10, InitIdealGasC4H10},
    {fluid::CO, InitIdealGasCO},
    {fluid::CO2, InitIdealGasCO2},
    {fluid::H2, InitIdealGasH2},
    {fluid::H2O, InitIdealGasH2O},
    {fluid::N2, InitIdealGasN2},
    {fluid::NO2, InitIdealGasNO2},
    {fluid::O2, InitIdealGasO2},
    {fluid::R11, InitMartinHou<fluid::R11>},
    {fluid::R12, InitMartinHou<fluid::R12>},
    {fluid::R123, InitMartinHou<fluid::R123>},
    {fluid::R13, InitMartinHou<fluid::R13>},
    {fluid::R134a, InitMartinHou<fluid::R134a>},
    {fluid::R14, InitMartinHou<fluid::R14>},
    {fluid::R22, InitMartinHou<fluid::R22>},
    {fluid::R114, InitMartinHou<fluid::R114>},
    {fluid::R500, InitMartinHou<fluid::R500>},
    {fluid::R502, InitMartinHou<fluid::R502>},
    {fluid::SO2, InitIdealGasSO2},
    {fluid::Steam, InitSteam},
    {fluid::NO, InitIdealGasNO},
    {fluid::Nitrogen, InitNitrogen},
    {fluid::CarbonDioxide, InitTabulated<fluid::CarbonDioxide>},
    {fluid::Water, InitWater},
    {fluid::Oxygen, InitTabulated<fluid::Oxygen>},
    {fluid::Propane, InitMartinHou<fluid::Propane>},
    {fluid::Helium, InitTabulated<fluid::Helium>},
    {fluid::Ethylene, InitTabulated<fluid::Ethylene>},
    {fluid::NButane, InitMartinHou<fluid::NButane>},
    {fluid::SteamNBS, InitSteam},
    {fluid::R32, InitTabulated<fluid::R32>},
    {fluid::R141b, InitMartinHou<fluid::R141b>},
    {fluid::R290, InitMartinHou<fluid::R290>},
    {fluid::R600, InitMartinHou<fluid::R600>},
    {fluid::R717, InitMartinHou<fluid::R717>},
    {fluid::R718, InitSteam},
    {fluid::R744, InitTabulated<fluid::R744>},
    {fluid::R407C, InitMartinHou<fluid::R407C>},
    {fluid::R410A, InitMartinHou<fluid::R410A>},
    {fluid::R404A, InitMartinHou<fluid::R404A>},
    {fluid::R134aHa, InitTabulated<fluid::R134aHa>},
    {fluid::Ethane, InitTabulated<fluid::Ethane>},
    {fluid::R23, InitTabulated<fluid::R23>},
    {fluid::AmmoniaHa, InitTabulated<fluid::AmmoniaHa>},
    {fluid::Methane, InitTabulated<fluid::Methane>},
    {fluid::PropaneHa, InitPropaneHa},
    {fluid::Isobutane, InitIsobutane},
    {fluid::NButaneHa, InitNButaneHa},
    {fluid::Neon, InitTabulated<fluid::Neon>},
    {fluid::SteamIAPWS, InitSteamIAPWS},
    {fluid::R22Ha, InitTabulated<fluid::R22Ha>},
    {fluid::R152a, InitTabulated<fluid::R152a>},
    {fluid::Argon, InitTabulated<fluid::Argon>},
    {fluid::IsoPentane, InitTabulated<fluid::IsoPentane>},
    {fluid::Propylene, InitTabulated<fluid::Propylene>},
    {fluid::RC318, InitTabulated<fluid::RC318>},
};

// Every built-in substance has exactly one constructor, so none is answered by nothing.
constexpr bool OneConstructorPerBuiltin() {
    // The loop below looks only from the side of BuiltinFluids and would miss a row whose number
    // is not listed there. Comparing the sizes catches it: with three substances matched once
    // each, a fourth row makes the sizes 4 and 3.
    if (std::size(kBuiltinConstructors) != std::size(BuiltinFluids)) return false;
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        int32_t rows = 0;
        // A missing constructor leaves the count at 0 and a duplicated one brings it to 2; both
        // fail the test for exactly 1.
        for (const TConstructorRow& row : kBuiltinConstructors) rows += row.Number == fluid.Number ? 1 : 0;
        if (rows != 1) return false;
    }
    return true;
}
// Adding a substance to BuiltinFluids without a row above, or the reverse, stops the build here
// rather than showing up as a null object at run time.
static_assert(OneConstructorPerBuiltin(), "each row of BuiltinFluids needs one constructor here, and no other");

// Scans the rows in turn and gives null for a number without one. The compile-time check leaves no
// second row for a built-in number, so the first match is the only one.
TConstructor ConstructorOf(int32_t number) {
    for (const TConstructorRow& row : kBuiltinConstructors) {
        if (row.Number == number) return row.Construct;
    }
    return nullptr;
}

// Uses the index on Substances without checking it, so the caller must have done the range test.
// Any kind other than the two tested is built as an ideal gas, which means that a new kind needs
// its own branch here.
std::unique_ptr<TFluidObject> BuildUserFluid(int32_t index) {
    const int32_t kind = Substances[index].Kind;
    if (kind == skRealFluid)
        return std::unique_ptr<TFluidObject>(TMartinHouFluid::InitMartinHouUserFluid(index));
    if (kind == skHighAccuracy) return nullptr;
    return InitIdealGasUserFluid(index);
}

}  // namespace

// The range test has to come first because the user branch indexes Substances. An index equal to
// BuiltinSubstanceCount still goes to the table; user fluids start one above it.
std::unique_ptr<TFluidObject> BuildFluidObject(int32_t index) {
    if (index < 0 || index > MaxSubstanceIndex) return nullptr;
    if (index > BuiltinSubstanceCount) return BuildUserFluid(index);
    const TConstructor construct = ConstructorOf(index);
    return construct ? construct() : nullptr;
}

// Only the function's address is handed over; no fluid object is built until the builder is
// called.
void InstallFluidObjectFactory() { InstallFluidObjectBuilder(&BuildFluidObject); }

}  // namespace qel
