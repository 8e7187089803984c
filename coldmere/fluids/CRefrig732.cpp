/*
 * Supplies oxygen's constants, T0 and coefficient set to the 32-term Reynolds family, whose
 * inherited methods do the computing; the class adds no formulas of its own.
 */
#include "coldmere/fluids/CRefrig732.h"

namespace coldmere {

TRefrigR732::TRefrigR732() {
    StoreConstants(CatalogueNumber<TRefrigR732>(), {154.581, 54.35, 5042900, 50000000, 0.002292789, 31.9994, 308716.286,
                    2876.511083,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    T0 = 54.34;
    Fields = ReynoldsSetR732;
}

}  // namespace coldmere
