/*
 * Describes ethane by data alone: the constructor stores its constants, T0 and the coefficient set
 * ReynoldsSetR170, and the inherited classes do the calculating.
 */
#include "coldmere/fluids/CRefrig170.h"

namespace coldmere {

TRefrigR170::TRefrigR170() {
    StoreConstants(CatalogueNumber<TRefrigR170>(), {305.88, 90.15, 5010200, 20000000, 0.004595799, 30.07,
                    360147.8471, 2581.057405,
                    "K. E. Starling, Fluid Thermodynamic Properties for Light "
                    "Petroleum Systems, Gulf Publishing Company, 1973.",
                    NotAvailableText});
    T0 = 150;
    Fields = ReynoldsSetR170;
}

}  // namespace coldmere
