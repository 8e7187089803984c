// The built-in substances: one row each, the only place that states a substance's
// number. Models and compiled equations keep a substance by its number, so a number
// never changes; a new fluid takes the next one, at the end. The substance lists the
// user sees come from here (in the alphabetical order that BuildSubstanceTable sets).
// A new fluid also needs its model's constructor in the property object factory,
// which refuses to build without one for every row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qel {

// TSubstanceEntry.Kind
inline constexpr int32_t skDefer = 0;
inline constexpr int32_t skIdealGas = 1;
inline constexpr int32_t skRealFluid = 2;        // two-phase: Martin-Hou, water and steam
inline constexpr int32_t skHighAccuracy = -2;    // real fluid of the high-accuracy family
inline constexpr int32_t skMoistAir = 3;

// The help of each family of fluids: its section of the fluids page, in the help folder.
inline constexpr char hpNone[] = "";
inline constexpr char hpIdealGases[] = "fluids.html#ideal-gases";
inline constexpr char hpMoistAir[] = "fluids.html#moist-air";
inline constexpr char hpWater[] = "fluids.html#water";
inline constexpr char hpSteam[] = "fluids.html#steam";
inline constexpr char hpHighAccuracy[] = "fluids.html#high-accuracy";
inline constexpr char hpMartinHou[] = "fluids.html#martin-hou";

// FLUID(identifier, number, name as the user writes it, kind, help page), in number
// order from 0. Names that share one model (Steam, Steam_NBS and R718; Propane and
// R290; n-Butane and R600; Ammonia and R717) stay apart by number. R32 and R744 run on
// high-accuracy equations under their two-phase kind, so their help is that family's.
#define QEL_FOR_EACH_BUILTIN_FLUID(FLUID) \
    FLUID(Defer,        0,  "DEFER",        skDefer,        hpNone)              \
    FLUID(Air,          1,  "Air",          skIdealGas,     hpIdealGases)        \
    FLUID(AirH2O,       2,  "AirH2O",       skMoistAir,     hpMoistAir)          \
    FLUID(Ammonia,      3,  "Ammonia",      skRealFluid,    hpMartinHou)         \
    FLUID(CH4,          4,  "CH4",          skIdealGas,     hpIdealGases)        \
    FLUID(C2H6,         5,  "C2H6",         skIdealGas,     hpIdealGases)        \
    FLUID(C3H8,         6,  "C3H8",         skIdealGas,     hpIdealGases)        \
    FLUID(C4H10,        7,  "C4H10",        skIdealGas,     hpIdealGases)        \
    FLUID(CO,           8,  "CO",           skIdealGas,     hpIdealGases)        \
    FLUID(CO2,          9,  "CO2",          skIdealGas,     hpIdealGases)        \
    FLUID(H2,           10, "H2",           skIdealGas,     hpIdealGases)        \
    FLUID(H2O,          11, "H2O",          skIdealGas,     hpIdealGases)        \
    FLUID(N2,           12, "N2",           skIdealGas,     hpIdealGases)        \
    FLUID(NO2,          13, "NO2",          skIdealGas,     hpIdealGases)        \
    FLUID(O2,           14, "O2",           skIdealGas,     hpIdealGases)        \
    FLUID(R11,          15, "R11",          skRealFluid,    hpMartinHou)         \
    FLUID(R12,          16, "R12",          skRealFluid,    hpMartinHou)         \
    FLUID(R123,         17, "R123",         skRealFluid,    hpMartinHou)         \
    FLUID(R13,          18, "R13",          skRealFluid,    hpMartinHou)         \
    FLUID(R134a,        19, "R134a",        skRealFluid,    hpMartinHou)         \
    FLUID(R14,          20, "R14",          skRealFluid,    hpMartinHou)         \
    FLUID(R22,          21, "R22",          skRealFluid,    hpMartinHou)         \
    FLUID(R114,         22, "R114",         skRealFluid,    hpMartinHou)         \
    FLUID(R500,         23, "R500",         skRealFluid,    hpMartinHou)         \
    FLUID(R502,         24, "R502",         skRealFluid,    hpMartinHou)         \
    FLUID(SO2,          25, "SO2",          skIdealGas,     hpIdealGases)        \
    FLUID(Steam,        26, "Steam",        skRealFluid,    hpSteam)             \
    FLUID(NO,           27, "NO",           skIdealGas,     hpIdealGases)        \
    FLUID(Nitrogen,     28, "Nitrogen",     skHighAccuracy, hpHighAccuracy)      \
    FLUID(CarbonDioxide, 29, "CarbonDioxide", skHighAccuracy, hpHighAccuracy)   \
    FLUID(Water,        30, "Water",        skRealFluid,    hpWater)             \
    FLUID(Oxygen,       31, "Oxygen",       skHighAccuracy, hpHighAccuracy)      \
    FLUID(Propane,      32, "Propane",      skRealFluid,    hpMartinHou)         \
    FLUID(Helium,       33, "Helium",       skHighAccuracy, hpHighAccuracy)      \
    FLUID(Ethylene,     34, "Ethylene",     skHighAccuracy, hpHighAccuracy)      \
    FLUID(NButane,      35, "n-Butane",     skRealFluid,    hpMartinHou)         \
    FLUID(SteamNBS,     36, "Steam_NBS",    skRealFluid,    hpSteam)             \
    FLUID(R32,          37, "R32",          skRealFluid,    hpHighAccuracy)      \
    FLUID(R141b,        38, "R141b",        skRealFluid,    hpMartinHou)         \
    FLUID(R290,         39, "R290",         skRealFluid,    hpMartinHou)         \
    FLUID(R600,         40, "R600",         skRealFluid,    hpMartinHou)         \
    FLUID(R717,         41, "R717",         skRealFluid,    hpMartinHou)         \
    FLUID(R718,         42, "R718",         skRealFluid,    hpSteam)             \
    FLUID(R744,         43, "R744",         skRealFluid,    hpHighAccuracy)      \
    FLUID(R407C,        44, "R407C",        skRealFluid,    hpMartinHou)         \
    FLUID(R410A,        45, "R410A",        skRealFluid,    hpMartinHou)         \
    FLUID(R404A,        46, "R404A",        skRealFluid,    hpMartinHou)         \
    FLUID(R134aHa,      47, "R134a_ha",     skHighAccuracy, hpHighAccuracy)      \
    FLUID(Ethane,       48, "Ethane",       skHighAccuracy, hpHighAccuracy)      \
    FLUID(R23,          49, "R23",          skHighAccuracy, hpHighAccuracy)      \
    FLUID(AmmoniaHa,    50, "Ammonia_ha",   skHighAccuracy, hpHighAccuracy)      \
    FLUID(Methane,      51, "Methane",      skHighAccuracy, hpHighAccuracy)      \
    FLUID(PropaneHa,    52, "Propane_ha",   skHighAccuracy, hpHighAccuracy)      \
    FLUID(Isobutane,    53, "Isobutane",    skHighAccuracy, hpHighAccuracy)      \
    FLUID(NButaneHa,    54, "n-Butane_ha",  skHighAccuracy, hpHighAccuracy)      \
    FLUID(Neon,         55, "Neon",         skHighAccuracy, hpHighAccuracy)      \
    FLUID(SteamIAPWS,   56, "Steam_IAPWS",  skHighAccuracy, hpHighAccuracy)      \
    FLUID(R22Ha,        57, "R22_ha",       skHighAccuracy, hpHighAccuracy)      \
    FLUID(R152a,        58, "R152a",        skHighAccuracy, hpHighAccuracy)      \
    FLUID(Argon,        59, "Argon",        skHighAccuracy, hpHighAccuracy)      \
    FLUID(IsoPentane,   60, "IsoPentane",   skHighAccuracy, hpHighAccuracy)      \
    FLUID(Propylene,    61, "Propylene",    skHighAccuracy, hpHighAccuracy)      \
    FLUID(RC318,        62, "RC318",        skHighAccuracy, hpHighAccuracy)

// The number of each built-in substance by its identifier, as in fluid::RC318.
namespace fluid {
#define QEL_FLUID_NUMBER(identifier, number, name, kind, helpPage) inline constexpr int32_t identifier = number;
QEL_FOR_EACH_BUILTIN_FLUID(QEL_FLUID_NUMBER)
#undef QEL_FLUID_NUMBER
}  // namespace fluid

struct TBuiltinFluid {
    int32_t Number;
    const char* Name;
    int32_t Kind;
    const char* HelpPage;  // page and #section in the help folder; "" none
};

inline constexpr TBuiltinFluid BuiltinFluids[] = {
#define QEL_FLUID_ROW(identifier, number, name, kind, helpPage) {number, name, kind, helpPage},
    QEL_FOR_EACH_BUILTIN_FLUID(QEL_FLUID_ROW)
#undef QEL_FLUID_ROW
};

// Row n is substance n, so a row is found by its number.
inline constexpr bool BuiltinFluidsInNumberOrder() {
    for (std::size_t i = 0; i < std::size(BuiltinFluids); ++i) {
        if (BuiltinFluids[i].Number != static_cast<int32_t>(i)) return false;
    }
    return true;
}
static_assert(BuiltinFluidsInNumberOrder(), "the built-in fluids are numbered 0, 1, 2, ... in row order");

// The highest built-in number (DEFER, 0, is no substance); user fluids take the
// numbers after it.
inline constexpr int32_t BuiltinSubstanceCount = static_cast<int32_t>(std::size(BuiltinFluids)) - 1;

}  // namespace qel
