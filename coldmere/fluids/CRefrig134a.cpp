/*
 * Calculates R134a from a Martin-Hou equation of state written in kPa and kJ, and converts to Pa
 * and J on the way out. Pressure, enthalpy and entropy share the coefficients in Set, which the
 * constructor fills, and the enthalpy also calls the pressure method. The dew curve, the liquid
 * density and the transport properties are separate fits that do not use Set.
 */
#include "coldmere/fluids/CRefrig134a.h"
#include <cmath>
#include "coldmere/fluids/MartinHouKernelTerms.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

namespace {

// The ideal-gas cp0 = p1 + p2 T + p3 T^2 + p4 T^3 + p5/T, kJ/(kg K).
constexpr double p1 = -0.005257455, p2 = 0.00329657, p3 = -2.017321e-06, p4 = 0, p5 = 15.8217;

}  // namespace

TRefrigR134a::TRefrigR134a() {
    StoreConstants(CatalogueNumber<TRefrigR134a>(), {374.25, 169.85, 4067000, 7500000, 0.0019523,
                    102.03, 209.0882461, 1.0944129,
                    "D. P. Wilson, R. S. Basu, \"Thermodynamic properties of a new stratospherically safe working "
                    "fluid - refrigerant 134a\", ASHRAE Transactions 94(2), 1988.",
                    NotAvailableText});
    // Terms 2 to 5 in kPa, m3/kg and K; no sixth term.
    Set = {{-0.1195051, 0.0001447797, -1.049005e-07, -6.953904e-12, 0},
           {0.000113759, -8.942552e-08, 0, 1.269806e-13, 0},
           {-3.531592, 0.006469248, 0, -2.051369e-09, 0},
           0.0814881629,
           0.0003455467,
           5.475,
           0,
           0,
           {}};
}

double TRefrigR134a::PTV(uint8_t, double T, double V) { return 1000 * MartinHouPressure(Set, T, V, FTck); }

double TRefrigR134a::HGTV(uint8_t, double T, double V) {
    const double E = TemperatureFunction(Set, T, FTck);
    // The volume sums must be taken for the matching integral: Enthalpy here, Entropy in SGTV.
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Enthalpy);
    // The integral of cp0, plus P v - R T, plus the departure terms of the equation of state. PTV
    // returns Pa, so P v is divided by 1000 to give kJ/kg. H0 is in kJ/kg too and is added before
    // the scaling, HOffset after it.
    const double kJ = p5 * CheckedLn(T) + p1 * T + p2 * T * T / 2 + p3 * T * T * T / 3 + p4 * std::pow(T, 4) / 4 +
                      PTV(1, T, V) * V / 1000 - Set.R * T + sums.A + (1 + Set.k * T / FTck) * E * sums.C + H0;
    return 1000 * kJ + HOffset;
}

double TRefrigR134a::SGTV(uint8_t, double T, double V) {
    const double E = TemperatureFunction(Set, T, FTck);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Entropy);
    // The logarithm compares V - b with the ideal-gas volume at 101325 Pa. Its 81.4881629 is Set.R
    // in J/(kg K), so the two must change together, and V must exceed b = 0.0003455467 m3/kg to
    // keep the argument positive.
    const double kJ = p1 * CheckedLn(T) - p5 / T + p2 * T + p3 * T * T / 2 + p4 * T * T * T / 3 +
                      Set.R * CheckedLn((V - Set.b) * 101325 / (81.4881629 * T)) - sums.B + Set.k / FTck * E * sums.C +
                      S0;
    return 1000 * kJ + SOffset;
}

double TRefrigR134a::PDewT(double T) {
    // The exponential gives kPa: 273.15 K yields about 293, returned as 293000 Pa. The logarithm
    // needs T below 374.8473 K, slightly above the critical 374.25 K, so it is still defined at
    // the critical point.
    return 1000 * CheckedExp(-3980.408 / T + 24.8033988 - 0.02405332 * T + 2.245211e-05 * T * T +
                             0.1995548 * (374.8473 - T) / T * CheckedLn(374.8473 - T));
}

double TRefrigR134a::DPDewDT(double T) {
    // The exact derivative of the exponent in PDewT, times the pressure. Its coefficients are
    // repeated here (4.490422e-05 is twice 2.245211e-05), so a change to one method must be made
    // in both.
    return PDewT(T) * (3980.408 / (T * T) - 0.02405332 + 4.490422e-05 * T -
                       (374.8473 * CheckedLn(374.8473 - T) / T + 1) * 0.1995548 / T);
}

double TRefrigR134a::VBubT(double T) {
    const double Tr = T / FTck;
    // At and above the critical temperature 1 - Tr is no longer positive, so the critical volume
    // is returned before the cube root is taken.
    if (Tr > 0.999999) return FVck;
    static constexpr double D[4] = {819.6183, 1023.582, -1156.757, 789.7191};
    const double x = Power(1 - Tr, 1.0 / 3);
    double rho = 1 / FVck, xi = 1;
    for (double d : D) {
        // xi runs through x, x^2, x^3 and x^4, added to the critical density. At 300 K x is about
        // 0.583 and rho about 1200 kg/m3, a volume of 0.000833 m3/kg.
        xi *= x;
        rho += d * xi;
    }
    return CheckedDivide(1, rho);
}

double TRefrigR134a::VISG(double T, double) {
    return 0.001 * Cubic(T, 2.82253899e-09, -2.21507e-06, 0.0006239809, -0.0498811323);
}

double TRefrigR134a::TCONG(double T, double) { return Cubic(T, 3.036155e-10, -1.604876e-07, 0.000109279, -0.012605); }

double TRefrigR134a::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(CheckedExp(2329.766 / T - 6.78686 - 294565 / (T * T) + 19252702 / (T * T * T)));
    });
}

double TRefrigR134a::TCONBub(double T) {
    return SaturatedLiquid(T, [this](double T) {
        // At the critical temperature x is 0 and the conductivity falls to the constant 0.046016.
        const double x = std::cbrt(1 - T / FTck);
        return 0.046016 + 0.053395 * x - 0.12047 * x * x + 0.242431 * x * x * x;
    });
}

}  // namespace coldmere
