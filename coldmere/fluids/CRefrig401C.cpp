/*
 * Fills a Peng-Robinson mixture object with one constant record at construction and overrides no
 * property function, so the results come from the base class.
 */
#include "coldmere/fluids/CRefrig401C.h"
#include "coldmere/Catalogue.h"

namespace coldmere {

namespace {

// The fractions are molar and follow the order of the component rows: 0.38555 * 86.48 = 33.34 of
// 101.04 in total gives the 33 % by mass of R22.
constexpr TPengRobinsonBlend Data{
    {3, 2500000, "Peng-Robinson-Stryjek-Vera equation; data of the blend maker's technical documents", NotAvailableText, {0.3855515333, 0.2294576877, 0.38499077901}, -0.02652, 0.00052, -0.01314, 0, 0, 0, 0},
     {{369.16, 4977000, 0.001904, 86.48, 0.2214, 0.036, {6.16437, 0.0173407, 5.57618e-05, -1.40596e-07, 1.20557e-10, -3.68814e-14}},
      {386.44, 4519800, 0.002741, 66.05, 0.2752, -0.04, {2.072, 0.05722, -3.48e-05, 8.107e-09, 0, 0}},
      {395.39, 3616000, 0.0017699, 136.47, 0.2859, 0.049, {-41.3059, 0.587312, -0.00233021, 5.17788e-06, -5.99647e-09, 2.87937e-12}}},
    41807.2185770538, 281.9706072311, 36621.94, 264.6492};

}  // namespace

TRefrigR401C::TRefrigR401C() { Store(CatalogueNumber<TRefrigR401C>(), Data); }

}  // namespace coldmere
