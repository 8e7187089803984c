/*
 * Fills a Patel-Teja mixture with the constants of two components and overrides no property
 * function.
 */
#include "coldmere/fluids/CRefrig410A.h"
#include "coldmere/Catalogue.h"

namespace coldmere {

namespace {

// The leading 2 is the component count, so the third fraction is a zero filler. The molar
// fractions 0.6976 and 0.3024 both weigh 36.29, hence 50/50 by mass.
constexpr TPatelTejaBlend Data{
    {2, 4000000, "Patel-Teja equation", NotAvailableText, {0.69764603313, 0.30235396687, 0}, 0, 0, 0, 0, 0, 0, 0},
     {{351.56, 5857900, 0.002326, 52.02, 712847.760676289, 0.034512960612104, 0.0776461307558138, 0.65097189, 0.28139765, {0, 0, 29.212743, 0.01929029, 8.914286e-05, 0, 0}, 22926.2839461317, 207.0584417007},
      {339.19, 3595000, 0.00185, 120.03, 1017168.80511109, 0.0604589233871542, 0.0660973265426691, 0.80579056, 0.30526403, {0, 0, 22.65024, 0.2956679, -0.0001694896, 0, 0}, 44556.84, 324.02}}};

}  // namespace

TRefrigR410A::TRefrigR410A() { Store(CatalogueNumber<TRefrigR410A>(), Data); }

}  // namespace coldmere
