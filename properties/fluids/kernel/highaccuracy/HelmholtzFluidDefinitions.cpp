// The constants and ideal-gas parts of the tabulated Helmholtz fluids. a1 and a2 of
// each ideal part fix the reference state of its enthalpy and entropy.
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

#include <iterator>

namespace qel::highaccuracy {

namespace {

// {GasConstant kJ/kmol-K, TCritical K, PCritical kPa, VCritical m3/kg, MolarWeight, TMin, TMax K, PMax kPa}
constexpr HelmholtzConstants Constants(Real r, Real tc, Real pc, Real rhoc, Real m, Real tmin, Real tmax, Real pmax) {
    // The fourth argument is a critical density in kg/m3, although the constant it fills is a
    // volume: 225 for the first fluid is stored as VCritical = 1 / 225, about 0.00444 m3/kg.
    // HelmholtzEquation multiplies rho by it to get delta, so a volume passed here would be
    // inverted by mistake.
    return HelmholtzConstants{r, tc, pc, 1 / rhoc, m, tmin, tmax, pmax};
}

// The 1.0L keeps the quotient in long double; 1 / 3 would be an integer division and give 0. The
// thirds in kEthanePowers are written this way for the same reason.
constexpr PowerTerm kAmmoniaPowers[] = {{11.47433985L, 1.0L / 3}, {-1.296211L, -1.5L}, {0.5706757L, -1.75L}};

// A pair is a weight and a theta for the term weight * ln(1 - exp(-theta * tau)). Since tau =
// TCritical / T, theta is a temperature already divided by TCritical: here 14.5066 * 154.581 K is
// about 2242 K. Changing a fluid's TCritical without rescaling its thetas would therefore move
// these temperatures too.
constexpr PlanckEinsteinTerm kOxygenPE[] = {{1.01258L, 14.506634062401L}};
constexpr PowerTerm kOxygenPowers[] = {{-0.00074077505597521L, 1.5L}, {-6.6493012875835E-05L, -2}};

// Handed to HeatCapacity with cpInTau false, as is kRC318Cp, so the variable of the polynomial is
// not tau as it is for kR23Cp.
constexpr Real kIsoPentaneCp[] = {0.396504L, 0.00260678L, 9.3677E-06L, -1.58286E-08L, 7.6525E-12L};

constexpr PlanckEinsteinTerm kEthylenePE[] = {
    {1, 4.2092999810161L}, {1, 4.8055325449131L}, {1, 4.8361085738309L}, {1, 5.2132129304837L},
    {1, 6.2986619570653L}, {1, 6.8388384679463L}, {1, 7.3586309595488L}, {1, 8.270815822263L},
    {1, 15.23195840588L},  {1, 15.828190969777L}, {1, 15.812902955319L}, {1, 15.420510584207L},
};

constexpr PlanckEinsteinTerm kPropylenePE[] = {{-4.703242L, 1.6844944L}};
constexpr PowerTerm kPropylenePowers[] = {{-8.1082769999989L, -1},
                                          {0.81634388333326L, -2},
                                          {-0.06848788999998L, -3},
                                          {0.0029157403999959L, -4},
                                          {-0.012626259499984L, 2}};

constexpr Real kRC318Cp[] = {0.121L, 0.002903L, -2.5327E-06L, 7.7191E-10L};

constexpr PowerTerm kR134aPowers[] = {{-9.723916L, -0.5L}, {-3.92717L, -0.75L}};

constexpr PlanckEinsteinTerm kR22PE[] = {
    {2.22706659L, 1.55580861L}, {1.87129085L, 2.82862148L}, {3.9321463L, 4.82421333L}, {1.10074668L, 11.392964L}};

constexpr PlanckEinsteinTerm kR32PE[] = {
    {1.160761L, 2.2718538L}, {5.794987L, 5.1415638L}, {2.645151L, 11.914421L}, {1.129475L, 32.768217L}};

constexpr PowerTerm kR152aPowers[] = {{-5.56713L, -1}, {0.436101L, -2}, {-0.0196281L, -3}};

constexpr PlanckEinsteinTerm kMethanePE[] = {{0.008449L, 3.4004324L},
                                             {4.6942L, 10.26951575L},
                                             {3.4865L, 20.43932747L},
                                             {1.6572L, 29.93744884L},
                                             {1.4115L, 79.13351945L}};

// The published equation's theta 5.5074874: with 5.55074874 the ideal-gas cp would
// come out 0.27 % low at 300 K.
constexpr PlanckEinsteinTerm kEthanePE[] = {{5.0722267L, 5.5074874L}};
constexpr PowerTerm kEthanePowers[] = {{8.6021299L, -1.0L / 3}, {-3.3075735L, -2.0L / 3}, {-0.55956678L, -1}};

// With TCritical 304.128 K the thetas stand for about 958 K in the first term up to about 8238 K
// in the last. The larger the theta, the hotter the gas must be before its term adds noticeably to
// the heat capacity.
constexpr PlanckEinsteinTerm kCarbonDioxidePE[] = {{1.99427042L, 3.15163L},
                                                   {0.62105248L, 6.1119L},
                                                   {0.41195293L, 6.77708L},
                                                   {1.04028922L, 11.32384L},
                                                   {0.08327678L, 27.08792L}};

// cp0 of R23 is a polynomial in tau = TCritical / T.
constexpr Real kR23Cp[] = {1.787316L, -1.921431L, 1.158205L, -0.3272369L, 0.03550747L};

// The form is left at its default; HeatCapacity is the builder that changes it. Both lists may be
// empty, as for helium, and ammonia passes {} for pe to reach powers. The spans view the caller's
// arrays without copying them, so the arrays must outlive the definitions; the constexpr tables
// above do, being at namespace scope.
IdealPartData Logarithmic(Real a1, Real a2, Real a3, std::span<const PlanckEinsteinTerm> pe = {},
                          std::span<const PowerTerm> powers = {}) {
    IdealPartData ideal;
    ideal.a1 = a1;
    ideal.a2 = a2;
    ideal.a3 = a3;
    ideal.planckEinstein = pe;
    ideal.powers = powers;
    return ideal;
}

// This form carries its reference state in T0, h0 and s0, and a1 to a3 keep their defaults.
// cpInTau must match the variable in which the coefficients were fitted: true for R23, false for
// IsoPentane and RC318.
IdealPartData HeatCapacity(Real T0, Real h0, Real s0, std::span<const Real> cp, bool cpInTau) {
    IdealPartData ideal;
    ideal.form = IdealForm::HeatCapacity;
    ideal.T0 = T0;
    ideal.h0 = h0;
    ideal.s0 = s0;
    ideal.cp = cp;
    ideal.cpInTau = cpInTau;
    return ideal;
}

// Neon is the one fluid here that sets guardDelta. Logarithmic has no parameter for it, so the
// flag is added to the finished part before the table takes it.
IdealPartData NeonIdeal() {
    IdealPartData ideal = Logarithmic(10.72380803L, -16.75308709L, 1.5L);
    ideal.guardDelta = true;
    return ideal;
}

// The flags choose, derivative by derivative, between the closed form and the central differences
// of HelmholtzEquation, which cost two evaluations of the Helmholtz part for each derivative. They
// are given by position; Argon and R23 mix the two kinds and spell out their own set.
constexpr NumericSlots kAnalytic{};
constexpr NumericSlots kAllNumeric{true, true, true};

// In the order of HelmholtzFluid.
const FluidDefinition kDefinitions[] = {
    {Constants(8.3144L, 405.4L, 11333, 225, 17.03L, 195.495L, 700, 100000),
     Logarithmic(-15.81502L, 4.255726L, -1, {}, kAmmoniaPowers), kAnalytic},
    {Constants(8.31431L, 5.1953L, 227.46L, 69.6412374L, 4.0026L, 2.1768L, 1500, 100000),
     Logarithmic(13.62841792L, -143.4710219L, 1.5L), kAnalytic},
    {Constants(8.31434L, 154.581L, 5043, 436.1436L, 31.9988L, 54.36L, 300, 82000),
     Logarithmic(9.95768889L, -6.75959023L, 2.50042L, kOxygenPE, kOxygenPowers), kAnalytic},
    {Constants(8.3144L, 44.49L, 2680, 23.88L * 20.179L, 20.179L, 24.56L, 700, 70000), NeonIdeal(), kAnalytic},
    {Constants(8.3143L, 460.39L, 3369.6L, 3.2709179L * 72.151L, 72.151L, 200, 600, 10000),
     HeatCapacity(298.15L, 0, 0, kIsoPentaneCp, false), kAllNumeric},
    {Constants(8.31434L, 282.3452L, 5040.1L, 214.164236L, 28.054L, 104, 450, 260000),
     Logarithmic(8.68775974L, -4.47964237L, 3, kEthylenePE), kAnalytic},
    {Constants(8.31434L, 365.5699L, 4664.6L, 223.388L, 42.0804L, 100, 600, 200000),
     Logarithmic(14.2649076L, -3.948176L, -0.34408619L, kPropylenePE, kPropylenePowers), kAllNumeric},
    {Constants(8.31451L, 388.38L, 2777.5L, 3.09938L * 200.04L, 200.04L, 233.5L, 623, 60000),
     HeatCapacity(273.15L, 63304.96671L, 325.3113813L, kRC318Cp, false), kAllNumeric},
    {Constants(8.3144L, 374.1799L, 4059, 508, 102.032L, 169.85L, 455, 70000),
     Logarithmic(-1.019535L, 9.047135L, -1.629789L, {}, kR134aPowers), kAnalytic},
    {Constants(8.31451L, 369.28L, 4988.5L, 520, 86.4686L, 116, 550.001L, 200000),
     Logarithmic(-11.88291821L, 8.09245192L, 3.00671581L, kR22PE), kAnalytic},
    {Constants(8.3144L, 351.255L, 5784, 424, 52.024L, 136.34L, 435, 70000),
     Logarithmic(-8.258096L, 6.353098L, 3.004486L, kR32PE), kAnalytic},
    {Constants(8.314471L, 386.41L, 4519.8L, 368, 66.051L, 213, 433.01L, 20000),
     Logarithmic(-5.969835L, 7.421932L, 0.0434935L, {}, kR152aPowers), kAnalytic},
    {Constants(8.3144L, 190.564L, 4599.2L, 162.66L, 16.043L, 90.7L, 625, 100000),
     Logarithmic(9.91243972L, -6.33270087L, 3.0016L, kMethanePE), kAnalytic},
    {Constants(8.3144L, 305.33L, 4871.8L, 206.5904L, 30.07L, 90.348L, 623, 69000),
     Logarithmic(-23.446745L, 0, 3.8159476L, kEthanePE, kEthanePowers), kAnalytic},
    {Constants(8.31451L, 150.687L, 4863, 535.6L, 39.948L, 83.806L, 700, 1000000),
     Logarithmic(8.316662434L, -4.946511643L, 1.5L), NumericSlots{true, false, true}},
    {Constants(8.3144L, 304.128L, 7377.3L, 467.6L, 44.01L, 216.591L, 1100, 800000),
     Logarithmic(8.37304456L, -3.70454304L, 2.5L, kCarbonDioxidePE), kAnalytic},
    {Constants(8.31451L, 299.2793L, 4827.3L, 525.903L, 70.014L, 118.02L, 475, 120000),
     HeatCapacity(273.15L, 26632.36993L, 178.8420355L, kR23Cp, true), NumericSlots{false, true, false}},
};

// The position is the enumerator's value, so the order must follow HelmholtzFluid. The spelling
// matters beyond display: SaturationLineOf looks up the ancillaries by this name, and a fluid
// whose lookup gives null has no saturation line.
constexpr const char* kNames[] = {"Ammonia_ha", "Helium",  "Oxygen",  "Neon",  "IsoPentane", "Ethylene",
                                  "Propylene",  "RC318",   "R134a_ha", "R22_ha", "R32",       "R152a",
                                  "Methane",    "Ethane",  "Argon",   "CarbonDioxide", "R23"};

// This compares counts, not order: a forgotten name stops the build, while two exchanged names
// would still compile. A new fluid needs its enumerator, its entry in kHelmholtzFluids, its name
// and its row in kDefinitions, all at the same position.
static_assert(std::size(kNames) == std::size(kHelmholtzFluids));

}  // namespace

// The enumerator is the row index, so Methane, with value 12, takes the thirteenth row, the one
// with TCritical 190.564 K. The rows are built by functions that are not constexpr and may be
// filled only at program start; a static initialiser in another source file should not rely on
// them.
const FluidDefinition& DefinitionOf(HelmholtzFluid fluid) { return kDefinitions[static_cast<int>(fluid)]; }

// Unlike the definitions, the names are constant-initialised, so they can be read even while other
// statics are still being set up. The returned pointer is to a string literal and stays valid for
// the whole run.
const char* FluidName(HelmholtzFluid fluid) { return kNames[static_cast<int>(fluid)]; }

}  // namespace qel::highaccuracy
