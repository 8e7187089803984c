/*
 * Gives methane its own ideal-gas integrals, dew curve with slope, and saturated-liquid volume
 * over a shared Reynolds equation. The constructor copies the coefficient set into Fields, and the
 * overrides read their groups from it. Both saturation fits are anchored at the triple point and
 * scaled to the critical point.
 */
#include "coldmere/fluids/CRefrig50.h"
#include <cmath>

namespace coldmere {

TRefrigR50::TRefrigR50() {
    StoreConstants(CatalogueNumber<TRefrigR50>(), {190.555, 90.95, 4598800, 50000000, 0.006233248, 16.043, 585711.9469,
                    5235.111392,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    // Lower limit of the ideal-gas integrals, which are therefore zero at this temperature.
    T0 = 90.68;
    Fields = ReynoldsSetR50;
}

namespace {

constexpr double TripleT = 90.68, TripleP = 11743.5675, TripleLiquidDensity = 451.562;

// F(T) of the ideal-gas integrals; the result is F(T) - F(T0).
double Antiderivative(uint8_t Selector, const double (&CV)[9], double T) {
    // Selector 1 integrates cv dT, other values cv / T dT; a term CV[1] T^(1/3) thus becomes 0.75
    // CV[1] T^(4/3) or 3 CV[1] T^(1/3). expm1 keeps the digits that exp(u) - 1 would lose at small
    // u.
    const double u = CV[8] / T, em1 = std::expm1(u);
    if (Selector == 1)
        return CV[0] * T + 0.75 * CV[1] * std::pow(T, 4.0 / 3) + 0.6 * CV[2] * std::pow(T, 5.0 / 3) +
               0.5 * CV[3] * T * T + CV[4] * CV[8] / em1;
    return CV[0] * CheckedLn(T) + 3 * CV[1] * std::cbrt(T) + 1.5 * CV[2] * std::pow(T, 2.0 / 3) + CV[3] * T +
           CV[4] * (u / em1 - CheckedLn(-std::expm1(-u)));
}

// (1 - x)^e, 0 at x = 1; beyond it (above Tck) the power raises.
double PowerOfRest(double x, double e) { return x == 1 ? 0 : TRefrigerant::Power(1 - x, e); }

}  // namespace

double TRefrigR50::IdealGasPart(uint8_t Selector, double T) {
    if (T == T0) return 0;
    const double(&CV)[9] = Fields.CV.All();
    // The result is dropped on purpose: the branch for Selector 1 takes no logarithm of T and
    // would not raise by itself.
    CheckedLn(T);  // T <= 0 raises
    return Antiderivative(Selector, CV, T) - Antiderivative(Selector, CV, T0);
}

double TRefrigR50::PDewT(double T) {
    const TCoefficientGroup<10>& VP = Fields.VP;
    // x runs from 0 at the triple point, where the pressure is TripleP, to 1 at FTck; at 120 K it
    // is 0.2443 / 0.5241 = 0.466.
    const double x = (1 - TripleT / T) / (1 - TripleT / FTck);
    return TripleP * CheckedExp(x * (VP[1] + VP[2] * x + VP[3] * x * x + VP[4] * PowerOfRest(x, VP[10])));
}

double TRefrigR50::DPDewDT(double T) {
    const TCoefficientGroup<10>& VP = Fields.VP;
    const double x = (1 - TripleT / T) / (1 - TripleT / FTck);
    const double dxdT = TripleT / (T * T) / (1 - TripleT / FTck);
    // d/dx of x (VP1 + VP2 x + VP3 x^2 + VP4 (1 - x)^VP10)
    const double rest = x == 1 ? 0 : VP[10] * x * Power(1 - x, VP[10] - 1);
    const double d = VP[1] + 2 * VP[2] * x + 3 * VP[3] * x * x + VP[4] * (PowerOfRest(x, VP[10]) - rest);
    // Chain rule on P = TripleP exp(f(x)): dP/dT = P f'(x) dx/dT. A change to the form in PDewT
    // must be repeated in d.
    return PDewT(T) * d * dxdT;
}

double TRefrigR50::VBubT(double T) {
    const TCoefficientGroup<6>& DL = Fields.DL;
    // Unlike the x of PDewT, this one is linear in T and falls from 1 at the triple point to 0 at
    // FTck, where rho is rhoc; at 120 K it is 70.555 / 99.875 = 0.706.
    const double x = (FTck - T) / (FTck - TripleT), rhoc = 1 / FVck;
    // At the triple point the form is the triple-point liquid itself, unrounded.
    if (x == 1) return 1 / TripleLiquidDensity;
    const double rho =
        rhoc + (TripleLiquidDensity - rhoc) * Power(x, 0.36) *
                   CheckedExp(DL[1] * (1 - Power(x, 2.0 / 3)) + DL[2] * (1 - Power(x, 4.0 / 3)) + DL[3] * (1 - x * x));
    return CheckedDivide(1, rho);
}

}  // namespace coldmere
