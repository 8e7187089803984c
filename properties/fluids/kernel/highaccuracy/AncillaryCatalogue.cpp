/*
 * Keeps one table of fluids that ties each name to the shapes of its vapour-pressure,
 * liquid-density and vapour-density curves and to their coefficients. Small builder functions
 * assemble the shapes from the exponent lists, and the coefficients come either from the constants
 * below or from the included refit files. The table is built at the first lookup. FindAncillaries
 * derives a second table from it, in the same order, which pairs shapes with coefficients. Lookups
 * hand out pointers into these static tables, so callers neither free them nor see them change,
 * and an unknown name gives nullptr or false.
 */
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"

#include <array>

namespace qel::highaccuracy {

// The refitted coefficients, one file per fluid, written by the refit tool.
namespace refit {
#include "properties/fluids/kernel/highaccuracy/ancillaries/Ammonia_haAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/EthaneAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/EthyleneAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/HeliumAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/IsoPentaneAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/NeonAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/OxygenAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/PropyleneAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/R134a_haAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/R152aAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/R22_haAncillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/R23Ancillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/R32Ancillary.inc"
#include "properties/fluids/kernel/highaccuracy/ancillaries/RC318Ancillary.inc"
}  // namespace refit

namespace {

using F = AncillaryForm;
// The L suffix makes these long double divisions; plain 1 / 3 would be integer division and give
// 0.
constexpr Real k1_3 = 1.0L / 3, k2_3 = 2.0L / 3, k4_3 = 4.0L / 3, k5_3 = 5.0L / 3;

// Exponents.
constexpr Real kAmmoniaL[] = {k1_3, k2_3, 1};
// An exponent belongs to the coefficient at the same position in the fluid's coefficient array:
// here 1 goes with -5.07 and 1.9 with 13.68 in kNitrogenPN. Neither list can be reordered or
// shortened alone.
constexpr Real kNitrogenP[] = {1, 1.9L, 2.4L, 3.5L, 5.5L, 7};
// Shared by nitrogen's liquid and vapour densities, so a change here alters both curves.
constexpr Real kNitrogenRho[] = {2.0L / 3, 1, 4.0L / 3, 5.0L / 3, 2, 7.0L / 3, 8.0L / 3, 3, 10.0L / 3, 11.0L / 3, 0.325L};
constexpr Real kOxygenP[] = {1, 1.5L, 3, 7, 9};
constexpr Real kOxygenL[] = {k1_3, k2_3, 3};
constexpr Real kOxygenG[] = {k1_3, k2_3, 1, k5_3, 4, 9};
constexpr Real kNeonG[] = {0.325L, k1_3, 0.5L, 1, 1.5L, 2};
constexpr Real kIsoPentaneP[] = {1, 2, 2.5L, 4, 4.5L, 5, 5.5L, 6, 7, 9};
constexpr Real kIsoPentaneL[] = {k1_3, k2_3, 1, k4_3, k5_3, 2, 7.0L / 3, 8.0L / 3, 3};
constexpr Real kIsoPentaneG[] = {k1_3, k2_3, 1, k5_3, 2, 7.0L / 3, 8.0L / 3, 13.0L / 3, 20.0L / 3};
constexpr Real kEthyleneP[] = {1, 1.5L, 2, 3, 5.5L};
constexpr Real kEthyleneG[] = {k1_3, 1, k4_3, k5_3, 7.0L / 3, 8.0L / 3};
constexpr Real kPropyleneP[] = {1, 1.5L, 4, 4.5L};
constexpr Real kPropyleneL[] = {0.5L, k2_3, 5.0L / 6, 1, 7.0L / 6, k4_3, 13.0L / 6};
constexpr Real kPropyleneG[] = {k1_3, k4_3, k5_3, 20.0L / 3, 50.0L / 3};
constexpr Real kRC318P[] = {1, 1.5L, 2, 3.5L};
constexpr Real kRC318L[] = {k1_3, k2_3, 3};
constexpr Real kRC318G[] = {k1_3, k2_3, 1, k4_3};
constexpr Real kR134aP[] = {1, 1.5L, 2, 4};
constexpr Real kR134aL[] = {k1_3, k2_3, 10.0L / 3};
constexpr Real kR134aG[] = {k1_3, 0.5L, k2_3, 2.25L, 5.5L};
constexpr Real kR22P[] = {1, 1.5L, 2, 4.5L, 12.5L};
constexpr Real kR22L[] = {k1_3, k2_3, 1, k4_3, 13.0L / 3};
constexpr Real kR22G[] = {k1_3, k2_3, 1, 2, 7.0L / 3, 11.0L / 3, 8};
constexpr Real kR32P[] = {1, 1.5L, 2.5L, 5};
constexpr Real kR32L[] = {0.25L, k2_3, 1, k5_3};
constexpr Real kR32G[] = {k1_3, k2_3, k4_3, 11.0L / 3};
constexpr Real kR152aP[] = {1, 1.5L, 2, 4, 15.5L, 36};
constexpr Real kR152aL[] = {k2_3, 1, k4_3, 1.5L, k5_3, 2, 13.0L / 6};
constexpr Real kR152aG[] = {0.325L, k2_3, k4_3, k5_3, 2, 16.0L / 3, 59.0L / 3, 20};
constexpr Real kMethaneP[] = {1, 1.5L, 2, 4.5L};
constexpr Real kMethaneL[] = {0.354L, 0.5L, 2.5L};
constexpr Real kMethaneG[] = {0.354L, 5.0L / 6, 1.5L, 2.5L, 25.0L / 6, 47.0L / 6};
constexpr Real kArgonP[] = {1, 1.5L, 2, 4.5L};
constexpr Real kArgonL[] = {0.334L, k2_3, 7.0L / 3, 4};
constexpr Real kArgonG[] = {0.345L, 5.0L / 6, 1, 13.0L / 3};
constexpr Real kCarbonDioxideP[] = {1, 1.5L, 2, 4};
constexpr Real kCarbonDioxideL[] = {0.34L, 0.5L, k5_3, 11.0L / 6};
constexpr Real kCarbonDioxideG[] = {0.34L, 0.5L, 1, 7.0L / 3, 14.0L / 3};
constexpr Real kR23P[] = {1, 1.5L, 2, 9, 9.5L};
constexpr Real kR23L[] = {k1_3, k2_3, 1, k4_3, k5_3};
constexpr Real kR23G[] = {k1_3, k2_3, 1, 10.0L / 3, 6, 19.0L / 3, 20.0L / 3, 7};

// Published coefficients. Nitrogen's vapour sum is written with ln(T/Tc), so its m
// carries the opposite sign of the published ln(Tc/T) form.
constexpr Real kNitrogenPN[] = {-5.072183802L, 13.67990776L, -11.94002133L, 2.641788411L, -0.3781265428L, 0.07593697713L};
// Zeros hold the places of exponents this curve does not use (1 and 8/3), which lets liquid and
// vapour share kNitrogenRho. That list has eleven exponents and this one twelve coefficients, so
// the last has no exponent there.
constexpr Real kNitrogenLN[] = {17.80437699L, 0, 1202.958313L, -4601.087081L, 10512.65347L, -11885.82325L, 0,
                                17409.12806L, -19342.02934L, 7191.464655L, 0.8015275102L, -189.571751L};
// The three zeros stand at the exponents 8/3, 3 and 10/3 and must stay, or the later coefficients
// would slide onto the wrong powers.
constexpr Real kNitrogenGN[] = {1.345167397L, 27.21335451L, 118.9562787L, -268.1972897L, 329.2110413L, -138.1052419L,
                                0, 0, 0, 34.47426258L, -1.592975033L, 57.24027229L};
constexpr Real kCarbonDioxidePN[] = {-7.0602087L, 1.9391218L, -1.6463597L, -3.2995634L};
constexpr Real kCarbonDioxideLN[] = {1.9245108L, -0.62385555L, -0.32731127L, 0.39245142L};
constexpr Real kCarbonDioxideGN[] = {-1.7074879L, -0.8227467L, -4.6008549L, -10.111178L, -29.742252L};
constexpr Real kArgonPN[] = {-5.94097847L, 1.35538882L, -0.464976071L, -1.53990433L};
constexpr Real kArgonLN[] = {1.50042624L, -0.313812895L, 0.0864616215L, -0.0414775245L};
constexpr Real kArgonGN[] = {-1.70695656L, -4.02739448L, 1.55177558L, -2.30683228L};
constexpr Real kMethanePN[] = {-6.036219L, 1.409353L, -0.4945199L, -1.443048L};
constexpr Real kMethaneLN[] = {1.9906389L, -0.78756197L, 0.036976723L};
constexpr Real kMethaneGN[] = {-1.880284L, -2.8526531L, -3.000648L, -5.251169L, -13.191859L, -37.553961L};

// Named because all three curves of the fluid take the same value; changing it for one curve alone
// would leave them with different critical temperatures.
constexpr Real kR134aTc = 374.18L, kR32Tc = 351.255L;

// Sets form, exponents and the refined flag and leaves the other fields at their defaults. The
// exponents come in as a view, so pass an array that lives as long as the program, as the
// constexpr lists above do.
AncillaryShape Series(F form, std::span<const Real> exponents, bool refined = false) {
    AncillaryShape s;
    s.Form = form;
    s.Exponents = exponents;
    s.Refined = refined;
    return s;
}
// For forms that get no exponent list from this table; the span is left empty.
AncillaryShape Plain(F form, bool refined = false) { return Series(form, {}, refined); }
// Works on its own copy of the shape, so it can wrap a Series call inside the table. Both fields
// are written together, so an entry that gives only one passes 0 for the other: Ammonia_ha's
// liquid does so for tc, R134a_ha's pressure for the reference.
AncillaryShape WithLiterals(AncillaryShape s, Real tc, Real reference) {
    s.LiteralTc = tc;
    s.Reference = reference;
    return s;
}

// One fluid's row. P, L and G are views of the pressure, liquid and vapour coefficients and may be
// empty, as P and G are for Ammonia_ha. Published is true where the coefficients are the constants
// in this source and false where they come from a refit file.
struct Entry {
    std::string_view Name;
    AncillaryShapes Shapes;
    std::span<const Real> P, L, G;
    bool Published;
};

// A function of its own because Series has no parameter for ConstantTerm and the table's
// initializer cannot set a field afterwards.
AncillaryShape RC318Vapour() {
    AncillaryShape s = Series(F::G1, kRC318G, true);
    s.ConstantTerm = true;
    return s;
}
// The vapour reference, 516.86, differs from the 518.2 of this fluid's liquid curve, so the two
// cannot be folded into one constant.
AncillaryShape R134aVapour() {
    AncillaryShape s = WithLiterals(Series(F::G1, kR134aG), kR134aTc, 516.86L);
    s.MirrorAboveTc = true;
    return s;
}
// The one shape in the table that sets the ideal-gas fields. The limit and the gas constant are
// set together, and the reference 424 is the same as in the liquid curve.
AncillaryShape R32Vapour() {
    AncillaryShape s = WithLiterals(Series(F::G1, kR32G), kR32Tc, 424);
    s.IdealGasUpTo = 220;
    s.IdealGasR = 8.314471L;
    return s;
}

// A local static is built once, on the first call, so lookups also work from the initializers of
// other static objects. The size 18 appears here, in the array below and in FindAncillaries, and
// all three must change together. Too many rows fail to compile, but too few leave rows with empty
// names that AncillaryFluidCount still counts.
const std::array<Entry, 18>& Entries() {
    static const std::array<Entry, 18> entries = {{
        {"Ammonia_ha", {Plain(F::V2), WithLiterals(Series(F::L2, kAmmoniaL, true), 0, 224.7745L), Plain(F::G4, true)}, {},
         refit::Ammonia_ha::Liquid, {}, false},
        {"Helium", {Plain(F::V4), Plain(F::L6), Plain(F::G7)}, refit::Helium::Pressure, refit::Helium::Liquid,
         refit::Helium::Vapour, false},
        {"Nitrogen", {Series(F::V3, kNitrogenP), Series(F::L4, kNitrogenRho), Series(F::G3, kNitrogenRho)},
         kNitrogenPN, kNitrogenLN, kNitrogenGN, true},
        {"Oxygen", {Series(F::V1, kOxygenP), Series(F::L1, kOxygenL), Series(F::G1, kOxygenG)},
         refit::Oxygen::Pressure, refit::Oxygen::Liquid, refit::Oxygen::Vapour, false},
        {"Neon", {Plain(F::V5), Plain(F::L5), Series(F::G6, kNeonG, true)}, refit::Neon::Pressure,
         refit::Neon::Liquid, refit::Neon::Vapour, false},
        {"IsoPentane",
         {Series(F::V1, kIsoPentaneP), Series(F::L1, kIsoPentaneL), Series(F::G3, kIsoPentaneG, true)},
         refit::IsoPentane::Pressure, refit::IsoPentane::Liquid, refit::IsoPentane::Vapour, false},
        {"Ethylene", {Series(F::V1, kEthyleneP), Plain(F::L8, true), Series(F::G8, kEthyleneG, true)},
         refit::Ethylene::Pressure, refit::Ethylene::Liquid, refit::Ethylene::Vapour, false},
        {"Propylene",
         {Series(F::V1, kPropyleneP), Series(F::L3, kPropyleneL, true), Series(F::G3, kPropyleneG, true)},
         refit::Propylene::Pressure, refit::Propylene::Liquid, refit::Propylene::Vapour, false},
        {"RC318", {Series(F::V1, kRC318P), Series(F::L1, kRC318L, true), RC318Vapour()}, refit::RC318::Pressure,
         refit::RC318::Liquid, refit::RC318::Vapour, false},
        {"R134a_ha",
         {WithLiterals(Series(F::V1, kR134aP), kR134aTc, 0), WithLiterals(Series(F::L2, kR134aL), kR134aTc, 518.2L),
          R134aVapour()},
         refit::R134a_ha::Pressure, refit::R134a_ha::Liquid, refit::R134a_ha::Vapour, false},
        {"R22_ha", {Series(F::V1, kR22P), Series(F::L1, kR22L, true), Series(F::G3, kR22G, true)},
         refit::R22_ha::Pressure, refit::R22_ha::Liquid, refit::R22_ha::Vapour, false},
        {"R32",
         {WithLiterals(Series(F::V1, kR32P), kR32Tc, 5781.16L), WithLiterals(Series(F::L2, kR32L), kR32Tc, 424),
          R32Vapour()},
         refit::R32::Pressure, refit::R32::Liquid, refit::R32::Vapour, false},
        {"R152a", {Series(F::V1, kR152aP), Series(F::L1, kR152aL), Series(F::G3, kR152aG)}, refit::R152a::Pressure,
         refit::R152a::Liquid, refit::R152a::Vapour, false},
        {"Methane", {Series(F::V1, kMethaneP), Series(F::L3, kMethaneL), Series(F::G1, kMethaneG)}, kMethanePN,
         kMethaneLN, kMethaneGN, true},
        {"Ethane", {Plain(F::V6), Plain(F::L7), Plain(F::G5)}, refit::Ethane::Pressure, refit::Ethane::Liquid,
         refit::Ethane::Vapour, false},
        {"Argon", {Series(F::V1, kArgonP), Series(F::L3, kArgonL), Series(F::G2, kArgonG)}, kArgonPN, kArgonLN,
         kArgonGN, true},
        {"CarbonDioxide",
         {Series(F::V1, kCarbonDioxideP), WithLiterals(Series(F::L3, kCarbonDioxideL, true), 304.1282L, 467.6L),
          WithLiterals(Series(F::G1, kCarbonDioxideG, true), 304.1282L, 467.6L)},
         kCarbonDioxidePN, kCarbonDioxideLN, kCarbonDioxideGN, true},
        {"R23", {Series(F::V1, kR23P), Series(F::L1, kR23L, true), Series(F::G1, kR23G, true)}, refit::R23::Pressure,
         refit::R23::Liquid, refit::R23::Vapour, false},
    }};
    return entries;
}

// Exact, case-sensitive match over the whole name: "R22" does not find "R22_ha", and "R744" has no
// row, so its data is reached as "CarbonDioxide".
const Entry* Find(std::string_view fluid) {
    for (const Entry& e : Entries())
        if (e.Name == fluid) return &e;
    return nullptr;
}

}  // namespace

// Gives the shapes without regard to coefficients, so a result here does not mean that the curves
// have any: Ammonia_ha has shapes for all three but coefficients for the liquid only.
const AncillaryShapes* FindAncillaryShapes(std::string_view fluid) {
    const Entry* e = Find(fluid);
    return e ? &e->Shapes : nullptr;
}

const SaturationAncillaries* FindAncillaries(std::string_view fluid) {
    // The lambda runs once, at the first call, and the const result is then shared by later calls.
    static const auto all = [] {
        std::array<SaturationAncillaries, 18> a{};
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Entry& e = Entries()[i];
            // Each shape is joined with its own coefficients, in the order pressure, liquid,
            // vapour. Swapping two spans would still compile, since they have the same type.
            a[i] = {{e.Shapes.Pressure, e.P}, {e.Shapes.Liquid, e.L}, {e.Shapes.Vapour, e.G}};
        }
        return a;
    }();
    // The names are kept only in Entries(), so the search relies on row i of both tables being the
    // same fluid.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (Entries()[i].Name == fluid) return &all[i];
    return nullptr;
}

int AncillaryFluidCount() { return static_cast<int>(Entries().size()); }

// The index must lie between 0 and AncillaryFluidCount() - 1; a negative one would turn into a
// huge unsigned value. The order is that of the table, so inserting a row shifts the numbers after
// it.
std::string_view AncillaryFluidName(int index) { return Entries()[static_cast<std::size_t>(index)].Name; }

// False has two meanings here: the fluid has no row, or its coefficients are refitted.
// FindAncillaryShapes tells them apart.
bool HasPublishedAncillaries(std::string_view fluid) {
    const Entry* e = Find(fluid);
    return e && e->Published;
}

}  // namespace qel::highaccuracy
