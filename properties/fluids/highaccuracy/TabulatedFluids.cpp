/*
 * Defines the high-accuracy fluids whose equations of state come from the shared Helmholtz
 * equations, and creates them by substance number. Each constructor hands its base the shared
 * equation and a record of plot limits and surface-tension constants. The fluids with correlated
 * transport add a record built in layers: Fits sets forms and ranges, a gas refit may replace the
 * gas sides, and a table fit may then replace any side it covers. The others override Viscosity
 * and Conductivity and pass themselves to an external correlation. A table at the end links
 * substance numbers to equations and factories, and the two public functions both search it.
 */
#include "properties/fluids/highaccuracy/TabulatedFluids.h"

#include <cmath>
#include <new>
#include "core/functions/BuiltinFluids.h"
#include "properties/fluids/highaccuracy/OwnTransport.h"

namespace qel {

namespace {

// The dilute-gas fits refitted from kinetic theory by hagasfit (see each file's head).
namespace gasfits {
#include "properties/fluids/highaccuracy/gasfits/Ammonia_haGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/EthyleneGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/HeliumGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/IsoPentaneGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/NeonGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/OxygenGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/R134a_haGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/R152aGasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/R32GasFit.inc"
#include "properties/fluids/highaccuracy/gasfits/RC318GasFit.inc"
}  // namespace gasfits

// The fits to the reference tables by make_table_fits.py (see each file's head).
namespace tablefits {
#include "properties/fluids/highaccuracy/tablefits/Ammonia_haTableFit.inc"
#include "properties/fluids/highaccuracy/tablefits/IsoPentaneTableFit.inc"
#include "properties/fluids/highaccuracy/tablefits/OxygenTableFit.inc"
}  // namespace tablefits

using highaccuracy::HelmholtzFluid;
using highaccuracy::SharedEquation;

// Temperature limits in kelvin for one side of a transport record. A negative minimum marks a side
// without data.
struct Range {
    Extended min, max;
};

// Fixes the argument order for the type records in one place: substance number, plot limits,
// surface-tension limits, then the surface-tension constant and its exponent.
THighAccuracyTypeData TypeData(int32_t number, Extended plotMin, Extended plotMax, Extended sigmaMin, Extended sigmaMax,
                               Extended sigma0, Extended sigmaExponent) {
    return THighAccuracyTypeData{number, plotMin, plotMax, sigmaMin, sigmaMax, sigma0, sigmaExponent};
}

// The surface tension of these fluids spans their whole saturation line, TMin to TCritical.
THighAccuracyTypeData WholeLineSigma(HelmholtzFluid fluid, int32_t number, Extended plotMin, Extended plotMax,
                                          Extended sigma0, Extended sigmaExponent) {
    // The limits are read from the equation's own definition, so a change of TMin or TCritical
    // there carries over to the surface tension without an edit here.
    const highaccuracy::HelmholtzConstants& c = highaccuracy::DefinitionOf(fluid).constants;
    return TypeData(number, plotMin, plotMax, c.TMin, c.TCritical, sigma0, sigmaExponent);
}

// Forms and validity ranges of the transport fits.
TCorrelatedTransport Fits(Extended viscosityForms, Range gasViscosity, Range liquidViscosity, Range gasConductivity,
                          Range liquidConductivity) {
    TCorrelatedTransport t;
    // One number holds both forms: the tens digit is the gas form and the units digit the liquid
    // form. 21 means gas form 2 with liquid form 1, and 22 means form 2 for both.
    t.ViscosityForms = viscosityForms;
    t.GasViscosityTMin = gasViscosity.min;
    t.GasViscosityTMax = gasViscosity.max;
    t.LiquidViscosityTMin = liquidViscosity.min;
    t.LiquidViscosityTMax = liquidViscosity.max;
    // The gas conductivity has a form field of its own, set to 2 here for every fluid;
    // WithTableFits is the one place that changes it afterwards.
    t.GasConductivityForm = 2;
    t.GasConductivityTMin = gasConductivity.min;
    t.GasConductivityTMax = gasConductivity.max;
    t.LiquidConductivityTMin = liquidConductivity.min;
    t.LiquidConductivityTMax = liquidConductivity.max;
    return t;
}

// The fits whose coefficients are not fitted yet: every side reports that it has no
// data (215) rather than a value of zero coefficients. The ranges stay as the fits
// will have them.
TCorrelatedTransport WithoutCoefficients(TCorrelatedTransport t) {
    // A negative minimum alone marks a side as having no data, so the maxima and the forms are
    // left as they were.
    t.GasViscosityTMin = t.LiquidViscosityTMin = t.GasConductivityTMin = t.LiquidConductivityTMin = -1;
    return t;
}

using Pair = long double[2];
using Four = long double[4];

// One fit's range and its four coefficients.
template <class Bound, class Coefficients>
void StoreFit(Bound& tMin, Bound& tMax, Coefficients& coefficients, const Pair& range, const Four& values) {
    // The range is copied as it stands, so a negative minimum in a fit carries its no-data mark
    // into the record.
    tMin = range[0];
    tMax = range[1];
    for (int i = 0; i < 4; ++i) coefficients[i] = values[i];
}

// The gas side from a refit (its range may be narrower than the record's, or absent);
// the liquid side has no published fit to stand on and reports that it has no data.
TCorrelatedTransport WithGasRefit(TCorrelatedTransport t, const Pair& viscosityRange, const Four& viscosity,
                                  const Pair& conductivityRange, const Four& conductivity) {
    // All four sides are cleared first and the two gas sides filled afterwards; in the reverse
    // order the clearing would wipe out the refit's minima. Of what Fits set, the forms and the
    // liquid maxima remain. The gas ranges given to Fits are overwritten here, so editing them has
    // no effect on a fluid that gets a refit.
    t = WithoutCoefficients(t);
    StoreFit(t.GasViscosityTMin, t.GasViscosityTMax, t.GasViscosityCoeffs, viscosityRange, viscosity);
    StoreFit(t.GasConductivityTMin, t.GasConductivityTMax, t.GasConductivityCoeffs, conductivityRange, conductivity);
    return t;
}

// The sides a fluid's reference table covers (tablefits/) replace those of its record; a
// fit with a negative range is one the table cannot give, and the record's side stays.
template <class Bound, class Coefficients>
void StoreTableFit(Bound& tMin, Bound& tMax, Coefficients& coefficients, const Pair& range, const Four& values) {
    // The mark is tested before anything is written, so a side keeps its old range and
    // coefficients together and never a mixture of the two.
    if (range[0] >= 0) StoreFit(tMin, tMax, coefficients, range, values);
}

// One fluid's table fits, gathered as references to the arrays of its included file. Those arrays
// have static storage, so the references stay valid. The members are filled by position in
// QEL_TABLE_FIT, so a change of order here must be made there too.
struct TTableFits {
    const Pair& liquidViscosityRange;
    const Four& liquidViscosity;
    const Pair& liquidConductivityRange;
    const Four& liquidConductivity;
    int gasViscosityForm;
    const Pair& gasViscosityRange;
    const Four& gasViscosity;
    int gasConductivityForm;
    const Pair& gasConductivityRange;
    const Four& gasConductivity;
};

// Lays the table fits over a finished record, side by side. The table brings no form number for
// the liquid, so its liquid coefficients have to suit the liquid form the record already names.
TCorrelatedTransport WithTableFits(TCorrelatedTransport t, const TTableFits& f) {
    StoreTableFit(t.LiquidViscosityTMin, t.LiquidViscosityTMax, t.LiquidViscosityCoeffs, f.liquidViscosityRange,
                  f.liquidViscosity);
    StoreTableFit(t.LiquidConductivityTMin, t.LiquidConductivityTMax, t.LiquidConductivityCoeffs,
                  f.liquidConductivityRange, f.liquidConductivity);
    // The form changes only together with the coefficients, because coefficients read under
    // another form would give a wrong viscosity.
    if (f.gasViscosityRange[0] >= 0) {
        // ViscosityForms is a floating-point field, so it is rounded before the units digit is
        // taken. With 21 in the record and a table gas form of 1, the liquid digit 1 is kept and
        // the result is 10 * 1 + 1 = 11.
        const long liquidForm = std::lround(t.ViscosityForms) % 10;
        t.ViscosityForms = 10 * f.gasViscosityForm + liquidForm;
        StoreFit(t.GasViscosityTMin, t.GasViscosityTMax, t.GasViscosityCoeffs, f.gasViscosityRange, f.gasViscosity);
    }
    if (f.gasConductivityRange[0] >= 0) {
        // This form stands alone in its field, so it is replaced whole, with no digit to preserve.
        t.GasConductivityForm = f.gasConductivityForm;
        StoreFit(t.GasConductivityTMin, t.GasConductivityTMax, t.GasConductivityCoeffs, f.gasConductivityRange,
                 f.gasConductivity);
    }
    return t;
}

// The second argument is the name of the fluid's namespace inside tablefits, so it must match the
// included file exactly. When both macros are used, this one goes outside QEL_GAS_REFIT: the refit
// clears the liquid sides, and would erase table fits that were already in place.
#define QEL_TABLE_FIT(transport, fluid)                                                                        \
    WithTableFits(transport,                                                                                    \
                  {tablefits::fluid::LiquidViscosityRange, tablefits::fluid::LiquidViscosity,                   \
                   tablefits::fluid::LiquidConductivityRange, tablefits::fluid::LiquidConductivity,             \
                   tablefits::fluid::GasViscosityForm, tablefits::fluid::GasViscosityRange,                     \
                   tablefits::fluid::GasViscosity, tablefits::fluid::GasConductivityForm,                       \
                   tablefits::fluid::GasConductivityRange, tablefits::fluid::GasConductivity})

// The second argument names the namespace inside gasfits. The braced ranges can be passed through
// the macro because the parentheses of the Fits call protect their commas.
#define QEL_GAS_REFIT(fits, fluid)                                                                       \
    WithGasRefit(fits, gasfits::fluid::ViscosityRange, gasfits::fluid::Viscosity,                        \
                 gasfits::fluid::ConductivityRange, gasfits::fluid::Conductivity)

// Complete record with its coefficients written out. No refit or table is laid over it, so all
// four ranges stay in force, and both viscosities use form 2.
TCorrelatedTransport PropyleneTransport() {
    TCorrelatedTransport t = Fits(22, {225, 575}, {100, 325}, {200, 600}, {100, 360});
    t.GasConductivityCoeffs = {-0.009336824L, 0.00006184987L, 8.439854e-8L, 0};
    t.LiquidConductivityCoeffs = {0.2813954L, -0.0007749675L, 0.000001266735L, -1.902468e-9L};
    t.GasViscosityCoeffs = {-1122706, 36131.15L, -11.43829L, 0};
    t.LiquidViscosityCoeffs = {196.2013L, -96733.38L, 14849900, 1304392000};
    return t;
}

// Also complete as written, but with form 1 for gas and liquid viscosity. These viscosity
// coefficients therefore cannot be exchanged with propylene's, which belong to form 2.
TCorrelatedTransport R22Transport() {
    TCorrelatedTransport t = Fits(11, {250, 440}, {170, 360}, {230, 645}, {144, 340});
    t.GasConductivityCoeffs = {-0.007L, 0.00006L, 0, 0};
    t.LiquidConductivityCoeffs = {0.23530925L, -0.000495L, 0, 0};
    t.GasViscosityCoeffs = {6.1943e-7L, 0.000239551L, -0.00760574L, 0};
    t.LiquidViscosityCoeffs = {5765.2L, -53.815L, 0.17657L, -0.00019663L};
    return t;
}

template <class Fluid>
Fluid* Allocate() {
    // The nothrow form turns a failed allocation into nullptr instead of an exception, and the
    // Init functions pass that on to their callers.
    return new (std::nothrow) Fluid();
}

}  // namespace

// The surface tensions of Ammonia_ha and Helium: one term fitted (in the largest relative
// deviation) to the correlations of Mulero, Cachadina and Parra, J. Phys. Chem. Ref. Data
// 41, 043105 (2012), over the whole range; largest deviation 1.9 % and 2.3 % (the
// handbook constants before were 51 % and 35 % high near the critical point).
TAmmoniaHaFluid::TAmmoniaHaFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::AmmoniaHa),
                       TypeData(fluid::AmmoniaHa, 220, 550, 198, 400, 0.0987502L, 1.1973L),
                       QEL_TABLE_FIT(QEL_GAS_REFIT(Fits(21, {200, 1000}, {230, 390}, {230, 900}, {244, 406}), Ammonia_ha),
                                     Ammonia_ha)) {}
TAmmoniaHaFluid* TAmmoniaHaFluid::InitAmmoniaHaFluid() { return Allocate<TAmmoniaHaFluid>(); }

// Only the gas sides receive coefficients. The liquid ranges {3, 5} lose their minimum in
// WithGasRefit and end as -1 to 5, so the liquid reports that it has no data.
THeliumFluid::THeliumFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::Helium),
                       TypeData(fluid::Helium, 2.2L, 10, 2.2L, 5.1L, 0.000522766L, 1.0636L),
                       QEL_GAS_REFIT(Fits(21, {3, 600}, {3, 5}, {3, 600}, {3, 5}), Helium)) {}
THeliumFluid* THeliumFluid::InitHeliumFluid() { return Allocate<THeliumFluid>(); }

// Oxygen's liquid isobars, to which the rise with pressure was fitted, reach 4 Pc
// above its saturation pressure.
TOxygenFluid::TOxygenFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::Oxygen),
                       TypeData(fluid::Oxygen, 60, 300, 80, 150, 0.038776L, 1.2313L),
                       QEL_TABLE_FIT(QEL_GAS_REFIT(Fits(21, {80, 700}, {80, 155}, {80, 700}, {80, 155}), Oxygen),
                                     Oxygen)) {
    // The functions that build the record do not touch this field, so it is set once the base has
    // been constructed.
    Transport.LiquidRiseCovered = transport::CompressedLiquidOxygenMaxRise;
}
TOxygenFluid* TOxygenFluid::InitOxygenFluid() { return Allocate<TOxygenFluid>(); }

// As with helium, the refit supplies the gas sides and the liquid sides are left marked as without
// data.
TNeonFluid::TNeonFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::Neon), TypeData(fluid::Neon, 25, 80, 25, 44, 0.015837L, 1.2603L),
                       QEL_GAS_REFIT(Fits(21, {27, 1000}, {25, 44}, {27, 1000}, {26, 44}), Neon)) {}
TNeonFluid* TNeonFluid::InitNeonFluid() { return Allocate<TNeonFluid>(); }

// IsoPentane's conductivity comes from its reference table alone; its liquid viscosity
// has no correlation to stand on.
TIsoPentaneFluid::TIsoPentaneFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::IsoPentane),
                       WholeLineSigma(HelmholtzFluid::IsoPentane, fluid::IsoPentane, 273, 500, 0.055101L, 1.0955L),
                       QEL_TABLE_FIT(QEL_GAS_REFIT(Fits(21, {273, 500}, {200, 300}, {-1, -1}, {-1, -1}), IsoPentane),
                                     IsoPentane)) {}
TIsoPentaneFluid* TIsoPentaneFluid::InitIsoPentaneFluid() { return Allocate<TIsoPentaneFluid>(); }

TEthyleneFluid::TEthyleneFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::Ethylene),
                       WholeLineSigma(HelmholtzFluid::Ethylene, fluid::Ethylene, 160, 400, 0.055101L, 1.0955L),
                       QEL_GAS_REFIT(Fits(21, {169, 475}, {110, 270}, {169, 475}, {104, 270}), Ethylene)) {}
TEthyleneFluid* TEthyleneFluid::InitEthyleneFluid() { return Allocate<TEthyleneFluid>(); }

// The transport record comes whole from PropyleneTransport, so this fluid has liquid fits as well
// as gas fits without any included file.
TPropyleneFluid::TPropyleneFluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::Propylene),
                       WholeLineSigma(HelmholtzFluid::Propylene, fluid::Propylene, 150, 450, 0.052169L, 1.1847L),
                       PropyleneTransport()) {}
TPropyleneFluid* TPropyleneFluid::InitPropyleneFluid() { return Allocate<TPropyleneFluid>(); }

TRC318Fluid::TRC318Fluid()
    : TCorrelatedFluid(SharedEquation(HelmholtzFluid::RC318),
                       WholeLineSigma(HelmholtzFluid::RC318, fluid::RC318, 260, 450, 0.047095L, 1.1725L),
                       QEL_GAS_REFIT(Fits(21, {232, 575}, {290, 375}, {233, 575}, {230, 360}), RC318)) {}
TRC318Fluid* TRC318Fluid::InitRC318Fluid() { return Allocate<TRC318Fluid>(); }

// The surface-tension limits are given outright here, 170 to 374.1 K, and do not follow the
// equation's TMin and TCritical as those of the other three refrigerants do.
TR134aHaFluid::TR134aHaFluid()
    : TRefrigerantHaFluid(SharedEquation(HelmholtzFluid::R134aHa),
                          TypeData(fluid::R134aHa, 220, 500, 170, 374.1L, 0.06015L, 1.2596L),
                          QEL_GAS_REFIT(Fits(21, {230, 475}, {230, 375}, {230, 475}, {230, 375}), R134a_ha),
                          THardSphereConstants{{50.74L, -7.48L, 0}, {1.74L, 0.74L}}) {}
TR134aHaFluid* TR134aHaFluid::InitR134aHaFluid() { return Allocate<TR134aHaFluid>(); }

// The one refrigerant of this group with no gas refit: R22Transport gives all four sides, so its
// liquid ranges keep their minima.
TR22HaFluid::TR22HaFluid()
    : TRefrigerantHaFluid(SharedEquation(HelmholtzFluid::R22Ha),
                          WholeLineSigma(HelmholtzFluid::R22Ha, fluid::R22Ha, 200, 500, 0.061918L, 1.2348L),
                          R22Transport(), THardSphereConstants{{51.8L, -38.31L, 22.85L}, {1.62L, 0.44L}}) {}
TR22HaFluid* TR22HaFluid::InitR22HaFluid() { return Allocate<TR22HaFluid>(); }

TR32Fluid::TR32Fluid()
    : TRefrigerantHaFluid(SharedEquation(HelmholtzFluid::R32),
                          WholeLineSigma(HelmholtzFluid::R32, fluid::R32, 140, 400, 0.07216L, 1.252L),
                          QEL_GAS_REFIT(Fits(21, {190, 350}, {190, 350}, {190, 350}, {190, 350}), R32),
                          THardSphereConstants{{33.07L, -18.61L, 9.26L}, {1.75L, 0.44L}}) {}
TR32Fluid* TR32Fluid::InitR32Fluid() { return Allocate<TR32Fluid>(); }

TR152aFluid::TR152aFluid()
    : TRefrigerantHaFluid(SharedEquation(HelmholtzFluid::R152a),
                          WholeLineSigma(HelmholtzFluid::R152a, fluid::R152a, 200, 425, 0.059L, 1.221L),
                          QEL_GAS_REFIT(Fits(21, {160, 440}, {180, 370}, {160, 440}, {160, 440}), R152a),
                          THardSphereConstants{{47.63L, -16.91L, 5.67L}, {1.65L, 0.75L}}) {}
TR152aFluid* TR152aFluid::InitR152aFluid() { return Allocate<TR152aFluid>(); }


// There is no transport record to pass, because both transport properties are overridden below.
// The surface-tension range ends at 188.15 K, slightly below methane's critical temperature of
// about 190.6 K.
TMethaneFluid::TMethaneFluid()
    : TOwnTransportFluid(SharedEquation(HelmholtzFluid::Methane),
                         TypeData(fluid::Methane, 100, 300, 90.1L, 188.15L, 0.037555L, 1.2102L)) {}
TMethaneFluid* TMethaneFluid::InitMethaneFluid() { return Allocate<TMethaneFluid>(); }
Extended TMethaneFluid::Viscosity(const TPropertyInputs& inputs) {
    // Viscosity and conductivity use the same record and differ only in the flag, true for
    // viscosity and false for conductivity.
    return AlkaneTransport(*this, highaccuracy::MethaneTransportRecord(), true, inputs);
}
Extended TMethaneFluid::Conductivity(const TPropertyInputs& inputs) {
    return AlkaneTransport(*this, highaccuracy::MethaneTransportRecord(), false, inputs);
}

// The surface-tension range stops at 303.15 K, about 2 K short of ethane's critical temperature.
TEthaneFluid::TEthaneFluid()
    : TOwnTransportFluid(SharedEquation(HelmholtzFluid::Ethane),
                         TypeData(fluid::Ethane, 100, 400, 90.1L, 303.15L, 0.050666L, 1.2334L)) {}
TEthaneFluid* TEthaneFluid::InitEthaneFluid() { return Allocate<TEthaneFluid>(); }
Extended TEthaneFluid::Viscosity(const TPropertyInputs& inputs) {
    return AlkaneTransport(*this, highaccuracy::EthaneTransportRecord(), true, inputs);
}
Extended TEthaneFluid::Conductivity(const TPropertyInputs& inputs) {
    return AlkaneTransport(*this, highaccuracy::EthaneTransportRecord(), false, inputs);
}

// The surface tension is limited to 90 to 145 K, while the critical temperature of argon lies near
// 150.7 K.
TArgonFluid::TArgonFluid()
    : TOwnTransportFluid(SharedEquation(HelmholtzFluid::Argon),
                         TypeData(fluid::Argon, 60, 300, 90, 145, 0.03797L, 1.2804L)) {}
TArgonFluid* TArgonFluid::InitArgonFluid() { return Allocate<TArgonFluid>(); }
// Argon's own correlation was 10-13 % low in conductivity (120 K, 500 kPa; 200 K, 10 MPa);
// the published reference correlations replace it.
Extended TArgonFluid::Viscosity(const TPropertyInputs& inputs) {
    return LemmonJacobsenTransport(*this, transport::LemmonJacobsenFluid::Argon, true, inputs);
}
Extended TArgonFluid::Conductivity(const TPropertyInputs& inputs) {
    return LemmonJacobsenTransport(*this, transport::LemmonJacobsenFluid::Argon, false, inputs);
}

TCarbonDioxideFluid::TCarbonDioxideFluid()
    : TOwnTransportFluid(SharedEquation(HelmholtzFluid::CarbonDioxide),
                         TypeData(fluid::CarbonDioxide, 220, 400, 233.15L, 304.1L, 0.082825L, 1.2801L)) {}
TCarbonDioxideFluid* TCarbonDioxideFluid::InitCarbonDioxideFluid() { return Allocate<TCarbonDioxideFluid>(); }
Extended TCarbonDioxideFluid::Viscosity(const TPropertyInputs& inputs) {
    return CarbonDioxideViscosityOf(*this, inputs);
}
Extended TCarbonDioxideFluid::Conductivity(const TPropertyInputs& inputs) {
    return CarbonDioxideConductivityOf(*this, inputs);
}

// Gives access to single residual terms of the equation of state. It names the same equation as
// the constructor and works from tau and delta alone, so it neither needs a flash nor changes the
// cached state.
Extended TCarbonDioxideFluid::ResidualTerm(int32_t part, Extended tau, Extended delta) const {
    return SharedEquation(HelmholtzFluid::CarbonDioxide).ResidualTerm(part, tau, delta);
}

TR23Fluid::TR23Fluid()
    : TOwnTransportFluid(SharedEquation(HelmholtzFluid::R23),
                         WholeLineSigma(HelmholtzFluid::R23, fluid::R23, 160, 400, 0.06562L, 1.29L)) {}
TR23Fluid* TR23Fluid::InitR23Fluid() { return Allocate<TR23Fluid>(); }
// The flag selects the property, as in the alkane and argon calls: true for viscosity, false for
// conductivity.
Extended TR23Fluid::Viscosity(const TPropertyInputs& inputs) { return R23Transport(*this, true, inputs); }
Extended TR23Fluid::Conductivity(const TPropertyInputs& inputs) { return R23Transport(*this, false, inputs); }

namespace {

// Ties a substance number to its equation and its factory. The fluid member must name the equation
// that the class's constructor uses, because TabulatedFluidUsable tests this member without
// creating an object.
struct IndexEntry {
    int32_t number;
    HelmholtzFluid fluid;
    THighAccuracyFluid* (*init)();
};

// Gives each factory the signature the table needs. A pointer to a function returning a derived
// pointer does not convert to one returning a base pointer, so the call is wrapped and the result
// converted; a nullptr stays nullptr.
template <class Fluid, Fluid* (*Init)()>
THighAccuracyFluid* Upcast() {
    return Init();
}

// A new fluid can be created by number only once it has a row here. Carbon dioxide has two, since
// R744 leads to the same class and equation; an object made through either number carries
// fluid::CarbonDioxide in its type data.
const IndexEntry kIndexes[] = {
    {fluid::CarbonDioxide, HelmholtzFluid::CarbonDioxide,
     Upcast<TCarbonDioxideFluid, TCarbonDioxideFluid::InitCarbonDioxideFluid>},
    {fluid::Oxygen, HelmholtzFluid::Oxygen, Upcast<TOxygenFluid, TOxygenFluid::InitOxygenFluid>},
    {fluid::Helium, HelmholtzFluid::Helium, Upcast<THeliumFluid, THeliumFluid::InitHeliumFluid>},
    {fluid::Ethylene, HelmholtzFluid::Ethylene, Upcast<TEthyleneFluid, TEthyleneFluid::InitEthyleneFluid>},
    {fluid::R32, HelmholtzFluid::R32, Upcast<TR32Fluid, TR32Fluid::InitR32Fluid>},
    {fluid::R744, HelmholtzFluid::CarbonDioxide,
     Upcast<TCarbonDioxideFluid, TCarbonDioxideFluid::InitCarbonDioxideFluid>},
    {fluid::R134aHa, HelmholtzFluid::R134aHa, Upcast<TR134aHaFluid, TR134aHaFluid::InitR134aHaFluid>},
    {fluid::Ethane, HelmholtzFluid::Ethane, Upcast<TEthaneFluid, TEthaneFluid::InitEthaneFluid>},
    {fluid::R23, HelmholtzFluid::R23, Upcast<TR23Fluid, TR23Fluid::InitR23Fluid>},
    {fluid::AmmoniaHa, HelmholtzFluid::AmmoniaHa, Upcast<TAmmoniaHaFluid, TAmmoniaHaFluid::InitAmmoniaHaFluid>},
    {fluid::Methane, HelmholtzFluid::Methane, Upcast<TMethaneFluid, TMethaneFluid::InitMethaneFluid>},
    {fluid::Neon, HelmholtzFluid::Neon, Upcast<TNeonFluid, TNeonFluid::InitNeonFluid>},
    {fluid::R22Ha, HelmholtzFluid::R22Ha, Upcast<TR22HaFluid, TR22HaFluid::InitR22HaFluid>},
    {fluid::R152a, HelmholtzFluid::R152a, Upcast<TR152aFluid, TR152aFluid::InitR152aFluid>},
    {fluid::Argon, HelmholtzFluid::Argon, Upcast<TArgonFluid, TArgonFluid::InitArgonFluid>},
    {fluid::IsoPentane, HelmholtzFluid::IsoPentane, Upcast<TIsoPentaneFluid, TIsoPentaneFluid::InitIsoPentaneFluid>},
    {fluid::Propylene, HelmholtzFluid::Propylene, Upcast<TPropyleneFluid, TPropyleneFluid::InitPropyleneFluid>},
    {fluid::RC318, HelmholtzFluid::RC318, Upcast<TRC318Fluid, TRC318Fluid::InitRC318Fluid>},
};

// Searches the rows in order and returns the first match, so a second row with the same number
// would never be reached. The result points into the constant table and must not be freed.
const IndexEntry* EntryOf(int32_t number) {
    for (const IndexEntry& entry : kIndexes) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

}  // namespace

// A nullptr means either that the number is not in the table or that memory ran out. The object
// comes from new and no pointer to it is kept here. Whether the equation has its ancillaries is
// not tested; TabulatedFluidUsable answers that.
THighAccuracyFluid* InitTabulatedFluid(int32_t substanceIndex) {
    const IndexEntry* entry = EntryOf(substanceIndex);
    return entry ? entry->init() : nullptr;
}

bool TabulatedFluidUsable(int32_t substanceIndex) {
    const IndexEntry* entry = EntryOf(substanceIndex);
    // The null test comes first, so an unknown number gives false and the entry is not
    // dereferenced.
    return entry && SharedEquation(entry->fluid).HasAncillaries();
}

#undef QEL_GAS_REFIT
#undef QEL_TABLE_FIT

}  // namespace qel
