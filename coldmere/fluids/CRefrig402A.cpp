/*
 * Loads a three-component Peng-Robinson blend and lays fitted curves over it for dew pressure,
 * bubble pressure and saturated-liquid volume. The fits describe one composition, so each override
 * first asks whether the mixture still has the composition it was built with. If not, it hands
 * over to the TMixture calculation.
 */
#include "coldmere/fluids/CRefrig402A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

constexpr TPengRobinsonBlend Data{
    {3, 5000000, "Data of the blend maker's technical documents", NotAvailableText, {0.50766, 0.04606, 0.44628}, 0.1478, 0.0158, 0.0839, 348.65, 4134700, 0.00184604, 101.55},
     {{339.19, 3595000, 0.00185, 120.03, 0.301, 0.039, {11.7014, 0.0216411, 8.68526e-05, -1.127756e-07, 0, 0}},
      {369.9, 4257000, 0.004545, 44.09, 0.152, 0.032, {-1.009, 0.07315, -3.789e-05, 7.678e-09, 0, 0}},
      {369.16, 4977000, 0.001904, 86.48, 0.2214, 0.036, {6.16437, 0.0173407, 5.57618e-05, -1.40596e-07, 1.20557e-10, -3.68814e-14}}},
    35283.134878825, 267.802182211, 35284.563, 267.81786};
constexpr TSaturationCorrelation BubbleCurve{51.0069, -3438.29, -5.84437, 1.15066e-05};
constexpr TSaturationCorrelation DewCurve{68.4431, -4046.59, -8.62823, 1.6459e-05};
// 348.65 repeats the temperature in Data's first row; change the two together.
constexpr TDensityFormS Density{348.65, 0.5735863, 541.7, {2.256102, 2.805985, 1.878483, -1.975586, -5.888184}};

}  // namespace

TRefrigR402A::TRefrigR402A() { Store(CatalogueNumber<TRefrigR402A>(), Data); }

// The TMixture:: qualifier is needed in the fallback: a plain PDewT(T) would call this override
// again without end.
double TRefrigR402A::PDewT(double T) { return OwnSaturationCurves() ? SaturationFormK(DewCurve, T) : TMixture::PDewT(T); }
double TRefrigR402A::PBubT(double T) { return OwnSaturationCurves() ? SaturationFormK(BubbleCurve, T) : TMixture::PBubT(T); }
double TRefrigR402A::VBubT(double T) { return AtConstructedComposition() ? LiquidVolumeFormS(Density, T) : TMixture::VBubT(T); }

}  // namespace coldmere
