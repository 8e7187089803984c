#include "properties/factory/FluidObjectFactory.h"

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
template <int32_t Index>
std::unique_ptr<TFluidObject> InitTabulated() {
    if (!TabulatedFluidUsable(Index)) return nullptr;
    return std::unique_ptr<TFluidObject>(InitTabulatedFluid(Index));
}
// Steam, Steam_NBS and R718 share the steam formulation.
std::unique_ptr<TFluidObject> InitSteam() { return std::unique_ptr<TFluidObject>(TSteamNBSFluid::InitSteamNBSFluid()); }

// The Martin-Hou refrigerants and blends, one constructor per substance.
template <int32_t Index>
std::unique_ptr<TFluidObject> InitMartinHou() {
    return std::unique_ptr<TFluidObject>(TMartinHouFluid::InitMartinHouFluid(Index));
}

// The constructor of each built-in substance. The high-accuracy real fluids are not
// built into this table yet: their entries stay empty, so such a substance is
// refused by name instead of being answered by some other model.
const TConstructor kBuiltinConstructors[BuiltinSubstanceCount + 1] = {
    InitDeferObject,             // 0 DEFER
    TAirFluid::InitAirFluid,     // 1 Air
    TAirH2OFluid::InitAirH2OFluid,  // 2 AirH2O
    InitMartinHou<3>,            // 3 Ammonia
    InitIdealGasCH4,             // 4
    InitIdealGasC2H6,            // 5
    InitIdealGasC3H8,            // 6
    InitIdealGasC4H10,           // 7
    InitIdealGasCO,              // 8
    InitIdealGasCO2,             // 9
    InitIdealGasH2,              // 10
    InitIdealGasH2O,             // 11
    InitIdealGasN2,              // 12
    InitIdealGasNO2,             // 13
    InitIdealGasO2,              // 14
    InitMartinHou<15>, InitMartinHou<16>, InitMartinHou<17>, InitMartinHou<18>, InitMartinHou<19>,  // R11 R12 R123 R13 R134a
    InitMartinHou<20>, InitMartinHou<21>, InitMartinHou<22>, InitMartinHou<23>, InitMartinHou<24>,  // R14 R22 R114 R500 R502
    InitIdealGasSO2,             // 25
    InitSteam,                   // 26 Steam
    InitIdealGasNO,              // 27
    InitNitrogen,                // 28 Nitrogen (high-accuracy)
    InitTabulated<29>,           // 29 CarbonDioxide (high-accuracy)
    InitWater,                   // 30 Water
    InitTabulated<31>,           // 31 Oxygen (high-accuracy)
    InitMartinHou<32>,           // 32 Propane
    InitTabulated<33>, InitTabulated<34>,  // 33-34 Helium, Ethylene (high-accuracy)
    InitMartinHou<35>,           // 35 n-Butane
    InitSteam,                   // 36 Steam_NBS
    InitTabulated<37>,           // 37 R32 (high-accuracy)
    InitMartinHou<38>, InitMartinHou<39>, InitMartinHou<40>, InitMartinHou<41>,  // R141b R290 R600 R717
    InitSteam,                   // 42 R718
    InitTabulated<43>,           // 43 R744 (high-accuracy, as CarbonDioxide)
    InitMartinHou<44>, InitMartinHou<45>, InitMartinHou<46>,  // R407C R410A R404A
    InitTabulated<47>, InitTabulated<48>, InitTabulated<49>, InitTabulated<50>,  // R134a_ha Ethane R23 Ammonia_ha
    InitTabulated<51>,           // 51 Methane (high-accuracy)
    InitPropaneHa,               // 52 Propane_ha
    InitIsobutane,               // 53 Isobutane
    InitNButaneHa,               // 54 n-Butane_ha
    InitTabulated<55>,           // 55 Neon (high-accuracy)
    InitSteamIAPWS,              // 56 Steam_IAPWS (high-accuracy)
    InitTabulated<57>, InitTabulated<58>, InitTabulated<59>,  // R22_ha R152a Argon
    InitTabulated<60>, InitTabulated<61>, InitTabulated<62>,  // IsoPentane Propylene RC318
};

std::unique_ptr<TFluidObject> BuildUserFluid(int32_t index) {
    const int32_t kind = Substances[index].Kind;
    if (kind == skRealFluid)
        return std::unique_ptr<TFluidObject>(TMartinHouFluid::InitMartinHouUserFluid(index));
    if (kind == skHighAccuracy) return nullptr;
    return InitIdealGasUserFluid(index);
}

}  // namespace

std::unique_ptr<TFluidObject> BuildFluidObject(int32_t index) {
    if (index < 0 || index > MaxSubstanceIndex) return nullptr;
    if (index > BuiltinSubstanceCount) return BuildUserFluid(index);
    const TConstructor construct = kBuiltinConstructors[index];
    return construct ? construct() : nullptr;
}

void InstallFluidObjectFactory() { InstallFluidObjectBuilder(&BuildFluidObject); }

}  // namespace qel
