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

// FLUID(identifier, number, name as the user writes it, kind, help topic), in number
// order from 0. Names that share one model and help topic (Steam, Steam_NBS and R718;
// Propane and R290; n-Butane and R600; Ammonia and R717) stay apart by number.
#define QEL_FOR_EACH_BUILTIN_FLUID(FLUID) \
    FLUID(Defer,         0,  "DEFER",       skDefer,          0)  \
    FLUID(Air,           1,  "Air",         skIdealGas,     261)  \
    FLUID(AirH2O,        2,  "AirH2O",      skMoistAir,     262)  \
    FLUID(Ammonia,       3,  "Ammonia",     skRealFluid,    263)  \
    FLUID(CH4,           4,  "CH4",         skIdealGas,     264)  \
    FLUID(C2H6,          5,  "C2H6",        skIdealGas,     265)  \
    FLUID(C3H8,          6,  "C3H8",        skIdealGas,     266)  \
    FLUID(C4H10,         7,  "C4H10",       skIdealGas,     267)  \
    FLUID(CO,            8,  "CO",          skIdealGas,     268)  \
    FLUID(CO2,           9,  "CO2",         skIdealGas,     269)  \
    FLUID(H2,            10, "H2",          skIdealGas,     270)  \
    FLUID(H2O,           11, "H2O",         skIdealGas,     271)  \
    FLUID(N2,            12, "N2",          skIdealGas,     272)  \
    FLUID(NO2,           13, "NO2",         skIdealGas,     273)  \
    FLUID(O2,            14, "O2",          skIdealGas,     274)  \
    FLUID(R11,           15, "R11",         skRealFluid,    275)  \
    FLUID(R12,           16, "R12",         skRealFluid,    276)  \
    FLUID(R123,          17, "R123",        skRealFluid,    279)  \
    FLUID(R13,           18, "R13",         skRealFluid,    277)  \
    FLUID(R134a,         19, "R134a",       skRealFluid,    280)  \
    FLUID(R14,           20, "R14",         skRealFluid,    278)  \
    FLUID(R22,           21, "R22",         skRealFluid,    281)  \
    FLUID(R114,          22, "R114",        skRealFluid,    282)  \
    FLUID(R500,          23, "R500",        skRealFluid,    283)  \
    FLUID(R502,          24, "R502",        skRealFluid,    284)  \
    FLUID(SO2,           25, "SO2",         skIdealGas,     285)  \
    FLUID(Steam,         26, "Steam",       skRealFluid,    295)  \
    FLUID(NO,            27, "NO",          skIdealGas,     287)  \
    FLUID(Nitrogen,      28, "Nitrogen",    skHighAccuracy, 288)  \
    FLUID(CarbonDioxide, 29, "CarbonDioxide",skHighAccuracy, 289) \
    FLUID(Water,         30, "Water",       skRealFluid,    286)  \
    FLUID(Oxygen,        31, "Oxygen",      skHighAccuracy, 290)  \
    FLUID(Propane,       32, "Propane",     skRealFluid,    291)  \
    FLUID(Helium,        33, "Helium",      skHighAccuracy, 292)  \
    FLUID(Ethylene,      34, "Ethylene",    skHighAccuracy, 346)  \
    FLUID(NButane,       35, "n-Butane",    skRealFluid,    294)  \
    FLUID(SteamNBS,      36, "Steam_NBS",   skRealFluid,    295)  \
    FLUID(R32,           37, "R32",         skRealFluid,    296)  \
    FLUID(R141b,         38, "R141b",       skRealFluid,    297)  \
    FLUID(R290,          39, "R290",        skRealFluid,    291)  \
    FLUID(R600,          40, "R600",        skRealFluid,    294)  \
    FLUID(R717,          41, "R717",        skRealFluid,    263)  \
    FLUID(R718,          42, "R718",        skRealFluid,    295)  \
    FLUID(R744,          43, "R744",        skRealFluid,    298)  \
    FLUID(R407C,         44, "R407C",       skRealFluid,    299)  \
    FLUID(R410A,         45, "R410A",       skRealFluid,    300)  \
    FLUID(R404A,         46, "R404A",       skRealFluid,    301)  \
    FLUID(R134aHa,       47, "R134a_ha",    skHighAccuracy, 302)  \
    FLUID(Ethane,        48, "Ethane",      skHighAccuracy, 303)  \
    FLUID(R23,           49, "R23",         skHighAccuracy, 345)  \
    FLUID(AmmoniaHa,     50, "Ammonia_ha",  skHighAccuracy, 304)  \
    FLUID(Methane,       51, "Methane",     skHighAccuracy, 305)  \
    FLUID(PropaneHa,     52, "Propane_ha",  skHighAccuracy, 313)  \
    FLUID(Isobutane,     53, "Isobutane",   skHighAccuracy, 314)  \
    FLUID(NButaneHa,     54, "n-Butane_ha", skHighAccuracy, 315)  \
    FLUID(Neon,          55, "Neon",        skHighAccuracy, 317)  \
    FLUID(SteamIAPWS,    56, "Steam_IAPWS", skHighAccuracy, 331)  \
    FLUID(R22Ha,         57, "R22_ha",      skHighAccuracy, 340)  \
    FLUID(R152a,         58, "R152a",       skHighAccuracy, 341)  \
    FLUID(Argon,         59, "Argon",       skHighAccuracy, 342)  \
    FLUID(IsoPentane,    60, "IsoPentane",  skHighAccuracy, 348)  \
    FLUID(Propylene,     61, "Propylene",   skHighAccuracy, 349)  \
    FLUID(RC318,         62, "RC318",       skHighAccuracy, 350)

// The number of each built-in substance by its identifier, as in fluid::RC318.
namespace fluid {
#define QEL_FLUID_NUMBER(identifier, number, name, kind, helpId) inline constexpr int32_t identifier = number;
QEL_FOR_EACH_BUILTIN_FLUID(QEL_FLUID_NUMBER)
#undef QEL_FLUID_NUMBER
}  // namespace fluid

struct TBuiltinFluid {
    int32_t Number;
    const char* Name;
    int32_t Kind;
    int32_t HelpId;  // help topic; 0 none
};

inline constexpr TBuiltinFluid BuiltinFluids[] = {
#define QEL_FLUID_ROW(identifier, number, name, kind, helpId) {number, name, kind, helpId},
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
