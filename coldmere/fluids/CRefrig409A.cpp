/*
 * Loads a Redlich-Kwong-Soave blend and overrides just the saturated-liquid volume, with a fit for
 * the constructed composition. Dew and bubble pressures stay with the base class.
 */
#include "coldmere/fluids/CRefrig409A.h"
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/BlendCorrelations.h"

namespace coldmere {

namespace {

// Molar fractions in row order: 0.676058 * 86.48 = 58.47 of 97.44 gives the 60 % by mass of R22.
constexpr TRedlichKwongSoaveBlend Data{
    {3, 3200000, "Data of the blend maker's technical documents", NotAvailableText, {0.67605807215, 0.17850535551, 0.14543657234}, 0.0312, -0.0169, -0.003, 379.95, 0, 0, 0},
     {{369.16, 4977000, 0.001904, 86.48, 0.22141, 0.03409},
      {395.35, 3620000, 0.001768, 136.47, 0.28975, 0.06355},
      {410.25, 4200000, 0.002297, 100.5, 0.25297, 0.12205}},
    {55663230000, -1266910400, 7508299.5, 10729.095, -256.99073, 1.04370555, 0.000726223089, -6.79228509e-07, 2.2916602e-10, 0, 0},
    378.7130279235, 2.7493392808};
constexpr double Density[4] = {788.3629, 1221.612, -1639.051, 1110.175};

}  // namespace

TRefrigR409A::TRefrigR409A() { Store(CatalogueNumber<TRefrigR409A>(), Data); }

double TRefrigR409A::VBubT(double T) { return AtConstructedComposition() ? LiquidVolumeFormD(514.25, Density, FTck, T) : TMixture::VBubT(T); }

}  // namespace coldmere
