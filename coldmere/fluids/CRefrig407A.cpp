/*
 * Models a three-component blend with the Peng-Robinson base for its thermodynamics and local
 * coefficient tables for its transport properties. Each transport override passes the object
 * itself to a shared helper along with its table, since the helper needs the blend's own
 * saturation state. The tables are used whatever the current composition is.
 */
#include "coldmere/fluids/CRefrig407A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

constexpr TPengRobinsonBlend Data{
    {3, 3000000, "Peng-Robinson-Stryjek-Vera equation; data of the blend maker's technical documents", "Transport data of the blend maker, 1996", {0.34644231893, 0.3002904179, 0.35326726317}, -0.00028, -0.00815, -0.0024, 0, 0, 0, 0},
     {{350.6, 5830000, 0.002326, 52.02, 0.2763, -0.025, {12.2688, -0.0699113, 0.000394642, -8.37462e-07, 8.59548e-10, 0}},
      {339.19, 3595000, 0.00185, 120.03, 0.3023, 0.031, {11.7014, 0.0216411, 8.68526e-05, -1.12776e-07, 0, 0}},
      {374.2, 4056000, 0.0019523, 102.03, 0.3266, -0.006, {4.63685, 0.0617904, -3.09907e-05, 0, 0, 0}}},
    35329.7272050302, 259.2070579512, 33863.67, 257.54836};
constexpr TSaturationCorrelation LiquidViscosity{3.148664, -181.9098, -0.014712, 0};
// One table serves both VISG and TCONG; the order of its four groups matters, as they are told
// apart by position.
constexpr TGasPair Gas{{0, -0.001349, 5.3791e-05, -1.51515e-08, 0}, {0, -0.079123, 0.00095884, -3.53236e-06, 4.57707e-09}, {0, -0.004366, 4.3505e-05, 6.29925e-08, 0}, {0, -0.096854, 0.00110069, -3.98761e-06, 5.2215e-09}};
constexpr double LiquidConductivity[4] = {0.060963, -0.03076, 0.067795, 0.124905};

}  // namespace

TRefrigR407A::TRefrigR407A() { Store(CatalogueNumber<TRefrigR407A>(), Data); }

// With a dew pressure of 16 bar, the viscosity at 4 bar is the mean of its two end values (ln 4 is
// half of ln 16), while the conductivity reaches its mean at 8.5 bar.
double TRefrigR407A::VISG(double T, double P) { return GasPairViscosity(*this, Gas, T, P); }
double TRefrigR407A::TCONG(double T, double P) { return GasPairConductivity(*this, Gas, T, P); }
double TRefrigR407A::VISBub(double T) { return SaturatedLiquidViscosity(*this, LiquidViscosity, T); }
double TRefrigR407A::TCONBub(double T) { return SaturatedLiquidConductivityFormR(*this, LiquidConductivity, T); }

}  // namespace coldmere
