/*
 * Loads constants, T0 and the ReynoldsSetR728 record for a fluid that adds no formulas of its own;
 * its properties come from the base classes.
 */
#include "coldmere/fluids/CRefrig728.h"

namespace coldmere {

TRefrigR728::TRefrigR728() {
    StoreConstants(CatalogueNumber<TRefrigR728>(), {126.2, 63.15, 3400000, 40000000, 0.003184409, 28.0134, 250762.5125,
                    2767.824135,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    T0 = 63.15;
    Fields = ReynoldsSetR728;
}

}  // namespace coldmere
