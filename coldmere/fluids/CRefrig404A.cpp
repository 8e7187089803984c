/*
 * Combines a Peng-Robinson blend with fitted saturation pressures and fitted transport properties.
 * The two pressure curves give way to the TMixture calculation once the composition is changed.
 * The four transport functions make no such test: they are plain functions of temperature and
 * return the same values at every composition.
 */
#include "coldmere/fluids/CRefrig404A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

namespace {

constexpr TPengRobinsonBlend Data{
    {3, 4000000, "Data of the blend maker's technical documents", "Transport data of the blend maker, 1996", {0.35782, 0.60392, 0.03826}, -0.0111, -0.0024, 0.0013, 345.22, 3731500, 0.002063983, 97.6},
     {{339.19, 3595000, 0.00185, 120.03, 0.3023, 0.031, {11.70144, 0.0216411, 8.685258e-05, -1.127756e-07, 0, 0}},
      {346.25, 3758100, 0.00231000231, 84.04, 0.2529, 0.045, {1.372849, 0.0750717, -6.206979e-05, 2.011233e-08, 0, 0}},
      {374.2, 4056000, 0.0019523, 102.03, 0.3266, -0.006, {4.636855, 0.0617904, -3.09907e-05, 0, 0, 0}}},
    34577.7484460779, 264.0323261445, 34578.56, 264.04704};
constexpr TSaturationCorrelation BubbleCurve{55.6487, -3623.85, -6.58061, 1.27711e-05};
constexpr TSaturationCorrelation DewCurve{68.9227, -4061.71, -8.71773, 1.68264e-05};

}  // namespace

TRefrigR404A::TRefrigR404A() { Store(CatalogueNumber<TRefrigR404A>(), Data); }

double TRefrigR404A::PDewT(double T) { return OwnSaturationCurves() ? SaturationFormK(DewCurve, T) : TMixture::PDewT(T); }
double TRefrigR404A::PBubT(double T) { return OwnSaturationCurves() ? SaturationFormK(BubbleCurve, T) : TMixture::PBubT(T); }
// The fit is in mPa s and the division by 1000 gives Pa s: at 300 K, 0.010527 - 0.002663 +
// 0.004833 = 0.012697, so about 1.27e-05 Pa s.
double TRefrigR404A::VISG(double T, double) { return (0.010527 - 0.799031 / T + 5.37031e-08 * T * T) / 1000; }

// Already in W/(m K), hence no scaling: at 300 K, 0.01835 - 0.00442 = 0.0139.
double TRefrigR404A::TCONG(double T, double) { return 2.03903e-07 * T * T - 1.63795e-10 * T * T * T; }

double TRefrigR404A::VISBub(double T) {
    return (10.6798 - 567.2323 / T + Cubic(T, -1.29711e-07, 0.000148015, -0.0615909, 0)) / 1000;
}

double TRefrigR404A::TCONBub(double T) { return Cubic(T, -2.28648e-09, 1.18271e-06, -0.00065352, 0.220049); }

}  // namespace coldmere
