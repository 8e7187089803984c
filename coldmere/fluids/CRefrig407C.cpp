/*
 * Extends a Peng-Robinson blend with fitted saturation pressures, liquid volume and transport
 * properties. The pressures and the volume hold for the constructed composition and otherwise fall
 * back to TMixture. The transport overrides use their coefficients without that test. They still
 * depend on the blend's state, because the helpers take the object to find its saturation points.
 */
#include "coldmere/fluids/CRefrig407C.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

constexpr TPengRobinsonBlend Data{
    {3, 5500000, "Data of the blend maker's technical documents", "Transport data of the blend maker, 1996", {0.3811, 0.17956, 0.43934}, -0.00028, -0.00815, -0.0024, 359.89, 4619100, 0.0019, 86.2},
     {{350.6, 5830000, 0.002326, 52.02, 0.2763, -0.025, {12.2688, -0.0699113, 0.000394642, -8.37462e-07, 8.59548e-10, 0}},
      {339.19, 3595000, 0.00185, 120.03, 0.3023, 0.031, {11.7014, 0.0216411, 8.68526e-05, -1.12776e-07, 0, 0}},
      {374.2, 4056000, 0.0019523, 102.03, 0.3266, -0.006, {4.63685, 0.0617904, -3.09907e-05, 0, 0, 0}}},
    34176.6919401859, 252.4500172179, 33863.67, 257.54836};
// The two curves share a type with LiquidViscosity but feed a different helper, so the compiler
// would not notice a mix-up.
constexpr TSaturationCorrelation BubbleCurve{42.7103, -3344.6, -4.39387, 6.86997e-06};
constexpr TSaturationCorrelation DewCurve{74.6912, -4500.59, -9.51789, 1.73528e-05};
constexpr TSaturationCorrelation LiquidViscosity{15.66442, -1283.053, -0.061504, 5.81907e-05};
constexpr TGasPair Gas{{0, -0.0013724, 5.359e-05, -1.53122e-08, 0}, {-33.3749, 0.375554, -0.00136789, 1.77845e-06, 0}, {0, -0.0035565, 3.5848e-05, 7.74837e-08, 0}, {-38.54645, 0.42538, -0.00156445, 2.08498e-06, 0}};

}  // namespace

TRefrigR407C::TRefrigR407C() { Store(CatalogueNumber<TRefrigR407C>(), Data); }

double TRefrigR407C::PDewT(double T) { return OwnSaturationCurves() ? SaturationFormK(DewCurve, T) : TMixture::PDewT(T); }
double TRefrigR407C::PBubT(double T) { return OwnSaturationCurves() ? SaturationFormK(BubbleCurve, T) : TMixture::PBubT(T); }
// FTck is the sole blend value handed to this form; no local table goes with it.
double TRefrigR407C::VBubT(double T) { return AtConstructedComposition() ? LiquidVolumeFormP(FTck, T) : TMixture::VBubT(T); }
double TRefrigR407C::VISG(double T, double P) { return GasPairViscosity(*this, Gas, T, P); }
double TRefrigR407C::TCONG(double T, double P) { return GasPairConductivity(*this, Gas, T, P); }
double TRefrigR407C::VISBub(double T) { return SaturatedLiquidViscosity(*this, LiquidViscosity, T); }

double TRefrigR407C::TCONBub(double T) {
    const double Tm = LiquidMeanTemperature(*this, T);
    // ErrorValue is an ordinary number to the arithmetic, so it must be caught before the formula
    // turns it into a believable conductivity. At Tm = 300 K the result is 0.11898 + 0.03013 -
    // 0.06048 = 0.0886 W/(m K).
    return Tm == ErrorValue ? ErrorValue : 0.11898 + 9.039943 / Tm - 6.71955e-07 * Tm * Tm;
}

}  // namespace coldmere
