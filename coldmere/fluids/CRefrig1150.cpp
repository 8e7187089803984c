#include "coldmere/fluids/CRefrig1150.h"
#include "coldmere/fluids/FittedEquationRange.h"

namespace coldmere {

TRefrigR1150::TRefrigR1150() {
    StoreConstants(CatalogueNumber<TRefrigR1150>(), {282.65, 104.15, 5075000, 20000000, 0.004615314,
                    28.054, 316064.7282, 2636.657084,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    T0 = 150;
    // No published 19-term rows were found: the pressure equation, the vapour pressure,
    // the liquid density and the ideal-gas cv0 are fitted to the reference tables.
    Fields = ReynoldsSetR1150;
}

// The reference tables it was fitted to end at 450 K.
std::string TRefrigR1150::StateNote(double T, double P, double V, bool saturated) {
    return FittedEquationNote(*this, 450, T, P, V, saturated);
}

}  // namespace coldmere
