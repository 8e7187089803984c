#include "coldmere/fluids/CRefrig740.h"
#include "coldmere/fluids/FittedEquationRange.h"

namespace coldmere {

TRefrigR740::TRefrigR740() {
    StoreConstants(CatalogueNumber<TRefrigR740>(), {150.7, 83.85, 4864920, 50000000, 0.001949318, 39.948, 300408.1853,
                    2801.55293,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    T0 = 83.8;
    // No published 19-term rows were found: the pressure equation, the vapour pressure
    // and the liquid density are fitted to the reference tables; the ideal part is below.
    Fields = ReynoldsSetR740;
}

double TRefrigR740::IdealGasPart(uint8_t Selector, double T) {
    return Selector == 1 ? ArgonIdealHeatCapacity * (T - T0) : ArgonIdealHeatCapacity * CheckedLn(T / T0);
}

// The reference tables it was fitted to end at 450 K.
std::string TRefrigR740::StateNote(double T, double P, double V, bool saturated) {
    return FittedEquationNote(*this, 450, T, P, V, saturated);
}

}  // namespace coldmere
