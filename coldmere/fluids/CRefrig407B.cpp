/*
 * Pairs the Peng-Robinson blend model with transport tables fitted for this mixture. Control
 * passes from each override straight to a shared helper, which receives the object and the
 * matching table. No override tests the composition, so changing it leaves the coefficients as
 * they are.
 */
#include "coldmere/fluids/CRefrig407B.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

// The component rows repeat those of R407A and R407C; keep the three in step. By mass, 0.600332 *
// 120.03 = 72.06 of 102.94 gives the 70 % of R125.
constexpr TPengRobinsonBlend Data{
    {3, 3000000, "Peng-Robinson-Stryjek-Vera equation; data of the blend maker's technical documents", "Transport data of the blend maker, 1996", {0.19788494034, 0.60033176853, 0.20178329112}, -0.00028, -0.00815, -0.0024, 0, 0, 0, 0},
     {{350.6, 5830000, 0.002326, 52.02, 0.2763, -0.025, {12.2688, -0.0699113, 0.000394642, -8.37462e-07, 8.59548e-10, 0}},
      {339.19, 3595000, 0.00185, 120.03, 0.3023, 0.031, {11.7014, 0.0216411, 8.68526e-05, -1.12776e-07, 0, 0}},
      {374.2, 4056000, 0.0019523, 102.03, 0.3266, -0.006, {4.63685, 0.0617904, -3.09907e-05, 0, 0, 0}}},
    45896.452399997, 322.0182410017, 33863.67, 257.54836};
constexpr TSaturationCorrelation LiquidViscosity{2.414924, -92.6496, -0.013405, 0};
constexpr TGasPair Gas{{0, 0, 4.5476e-05, -1.70142e-09, 0}, {0, -0.129443, 0.00154016, -5.76314e-06, 7.43034e-09}, {0, -0.004553, 4.8505e-05, 5.30682e-08, 0}, {0, -0.150144, 0.0017068, -6.25783e-06, 8.04722e-09}};
constexpr double LiquidConductivity[4] = {0.082225, -0.165834, 0.281248, 0};

}  // namespace

TRefrigR407B::TRefrigR407B() { Store(CatalogueNumber<TRefrigR407B>(), Data); }

double TRefrigR407B::VISG(double T, double P) { return GasPairViscosity(*this, Gas, T, P); }
double TRefrigR407B::TCONG(double T, double P) { return GasPairConductivity(*this, Gas, T, P); }
// The blend boils over a range of temperatures, so a mean stands for the liquid: if T is 280 K and
// the dew temperature at the same pressure 286 K, the fit is taken at 283 K.
double TRefrigR407B::VISBub(double T) { return SaturatedLiquidViscosity(*this, LiquidViscosity, T); }
double TRefrigR407B::TCONBub(double T) { return SaturatedLiquidConductivityFormR(*this, LiquidConductivity, T); }

}  // namespace coldmere
