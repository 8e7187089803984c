/*
 * Loads a Redlich-Kwong-Soave blend and replaces its saturation pressures and liquid volume by
 * fitted curves while the composition is the constructed one. After a change of composition the
 * TMixture calculations take over.
 */
#include "coldmere/fluids/CRefrig408A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

constexpr TRedlichKwongSoaveBlend Data{
    {3, 5400000, "Data of the blend maker's technical documents", NotAvailableText, {0.47293712725, 0.47631364173, 0.05074923102}, -0.0186, 0.0504, -0.0124, 356.83, 0, 0, 0},
     {{369.16, 4977000, 0.001904, 86.48, 0.22141, 0.03409},
      {346, 3787000, 0.002287, 84.04, 0.26084, 0.11382},
      {339.4, 3630000, 0.00185, 120.03, 0.29935, 0.06131}},
    {100430100000, -1716188000, 6511156, 47498.98, -491.8933, 1.742472, -8.46442e-06, 0, 0, 0, 0},
    380.0887244661, 2.9265235883};
// These coefficients belong to SaturationFormB, whereas R402A, R404A and R407C use
// SaturationFormK. Both take a TSaturationCorrelation, so swapping the forms would compile and
// give wrong pressures.
constexpr TSaturationCorrelation BubbleCurve{67.72347, -3855.733, -10.0804, 0.0170862};
constexpr TSaturationCorrelation DewCurve{73.8129, -4036.913, -11.13038, 0.0187284};
constexpr double Density[4] = {584.8379, 1700.013, -2311.861, 1456.608};

}  // namespace

TRefrigR408A::TRefrigR408A() { Store(CatalogueNumber<TRefrigR408A>(), Data); }

double TRefrigR408A::PDewT(double T) { return OwnSaturationCurves() ? SaturationFormB(DewCurve, T) : TMixture::PDewT(T); }
double TRefrigR408A::PBubT(double T) { return OwnSaturationCurves() ? SaturationFormB(BubbleCurve, T) : TMixture::PBubT(T); }
double TRefrigR408A::VBubT(double T) { return AtConstructedComposition() ? LiquidVolumeFormD(480.4, Density, FTck, T) : TMixture::VBubT(T); }

}  // namespace coldmere
