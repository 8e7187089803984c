#include "coldmere/fluids/CRefrig123.h"
#include <cmath>
#include "coldmere/fluids/R123Scale.h"
#include "coldmere/fluids/TransportForms.h"
#include "coldmere/fluids/VolumeByEntropy.h"

namespace coldmere {

TRefrigR123::TRefrigR123() {
    StoreConstants(CatalogueNumber<TRefrigR123>(), {456.83, 213.15, 3668000, 3000000, 0.00182,
                    152.93, R123ScaleH0, R123ScaleS0,
                    "Martin-Hou set fitted for this program by least squares to B. A. Younglove, \"An International "
                    "Standard Equation of State for the Thermodynamic Properties of Refrigerant 123\", J. Phys. "
                    "Chem. Ref. Data 23, 731-779 (1994).",
                    "N/A"});
    // A set derived for this program (see its citation), the one the program's data
    // set 11 holds, converted here; H0 and S0 put it on the IIR scale (R123Scale.h).
    // The stored polynomial is cp0: cv0 plus R.
    SetKnown = MartinHouFieldsInSI(MartinHouEnglishSetR123, Set);
    Set.CP[0] += UniversalGasConstant / FRMol;
}

// Fitted by tools/coldmere/reference_groups.py to the saturation table of the R123
// reference equation (Younglove and McLinden 1994) from 170 to 455 K: within 0.34 %
// of it (the form stored before was 6 % high at 233 K and 25 % at 200 K).
double TRefrigR123::PDewT(double T) {
    return CheckedExp(-10.957043773618087 * CheckedLn(T) - 1082660.8316493481 / T + 823.9960226384095 -
                      0.02016945069084305 * T + 87.1013235679061 * (1666.667 - T) / T * CheckedLn(1666.667 - T));
}

double TRefrigR123::DPDewDT(double T) { return (PDewT(T + 1e-5) - PDewT(T - 1e-5)) / 2e-5; }

double TRefrigR123::VBubT(double T) {
    static constexpr double D[] = {1625.985, -1333.543, 1986.142, -717.243};
    return VolumeOfDensitySeries(T, 464.3358, D);
}

double TRefrigR123::VTS(uint8_t, double T, double S, double) { return VolumeByEntropy(*this, T, S); }

}  // namespace coldmere
