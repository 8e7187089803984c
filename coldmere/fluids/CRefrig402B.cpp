/*
 * Sets up a Peng-Robinson blend from a constant record alone; no property function is overridden
 * here.
 */
#include "coldmere/fluids/CRefrig402B.h"
#include "coldmere/Catalogue.h"

namespace coldmere {

namespace {

// The component rows and the three numbers after the fractions equal those in R402A's record, so a
// corrected component constant belongs in both. The molar fractions differ.
constexpr TPengRobinsonBlend Data{
    {3, 3500000, "Peng-Robinson-Stryjek-Vera equation; data of the blend maker's technical documents", NotAvailableText, {0.29986940608, 0.04296633061, 0.65716426332}, 0.1478, 0.0158, 0.0839, 0, 0, 0, 0},
     {{339.19, 3595000, 0.00185, 120.03, 0.301, 0.039, {11.7014, 0.0216411, 8.68526e-05, -1.127756e-07, 0, 0}},
      {369.9, 4257000, 0.004545, 44.09, 0.152, 0.032, {-1.009, 0.07315, -3.789e-05, 7.678e-09, 0, 0}},
      {369.16, 4977000, 0.001904, 86.48, 0.2214, 0.036, {6.16437, 0.0173407, 5.57618e-05, -1.40596e-07, 1.20557e-10, -3.68814e-14}}},
    31910.1056805374, 249.6796719909, 35284.563, 267.81786};

}  // namespace

TRefrigR402B::TRefrigR402B() { Store(CatalogueNumber<TRefrigR402B>(), Data); }

}  // namespace coldmere
