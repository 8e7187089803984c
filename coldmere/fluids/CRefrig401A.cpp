/*
 * Describes the blend R401A by fixed data and chooses between two ways of calculating. While the
 * composition is the one it was built with, the dew and bubble pressures and the liquid volume
 * come from the correlations below; otherwise they come from TMixture.
 */
#include "coldmere/fluids/CRefrig401A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

// The three fractions are molar: they sum to 1 and average the molar masses 86.48, 66.05 and
// 136.47 to the blend's 94.44. They correspond to 53/13/34 by mass.
constexpr TPengRobinsonBlend Data{
    {3, 6000000, "Data of the blend maker's technical documents", NotAvailableText, {0.57885, 0.18587, 0.23528}, -0.02652, 0.00052, -0.01314, 381.16, 4603800, 0.00196, 94.44},
     {{369.16, 4977000, 0.001904, 86.48, 0.2214, 0.036, {6.16437, 0.0173407, 5.57618e-05, -1.40596e-07, 1.20557e-10, -3.68814e-14}},
      {386.44, 4519800, 0.002741, 66.05, 0.2752, -0.04, {2.072, 0.05722, -3.48e-05, 8.107e-09, 0, 0}},
      {395.39, 3616000, 0.0017699, 136.47, 0.2859, 0.049, {-41.3059, 0.587312, -0.00233021, 5.17788e-06, -5.99647e-09, 2.87937e-12}}},
    36622.7566061033, 264.6350463324, 36621.94, 264.6492};
constexpr TSaturationCorrelation BubbleCurve{56.2796, -3860.68, -6.60554, 1.07509e-05};
constexpr TSaturationCorrelation DewCurve{75.2641, -4635.81, -9.58694, 1.58459e-05};
// The leading 381.16 K repeats the critical temperature in Data, so the two must change together.
constexpr TDensityFormS Density{381.16, 0.5891813, 510.6, {2.301857, 2.833603, 1.826214, -1.362305, -4.522461}};

}  // namespace

TRefrigR401A::TRefrigR401A() { Store(CatalogueNumber<TRefrigR401A>(), Data); }

// The qualified call to TMixture is needed: a plain PDewT(T) would be dispatched back to this
// method without end.
double TRefrigR401A::PDewT(double T) { return OwnSaturationCurves() ? SaturationFormK(DewCurve, T) : TMixture::PDewT(T); }
double TRefrigR401A::PBubT(double T) { return OwnSaturationCurves() ? SaturationFormK(BubbleCurve, T) : TMixture::PBubT(T); }
double TRefrigR401A::VBubT(double T) { return AtConstructedComposition() ? LiquidVolumeFormS(Density, T) : TMixture::VBubT(T); }

}  // namespace coldmere
