/*
 * Computes a two-component blend as a single fluid from a Martin-Hou equation for the vapour and
 * separate fits for the dew line, bubble line and saturated liquid. Pressure, enthalpy and entropy
 * of the vapour share the coefficients in Set, filled by the constructor. The equation works in
 * kPa and kJ, and the methods scale to Pa and J on return. RT ties the parts together: dew
 * pressure, bubble temperature, then vapour minus liquid enthalpy.
 */
#include "coldmere/fluids/CRefrig410B.h"
#include <cmath>
#include "coldmere/fluids/MartinHouKernelTerms.h"
#include "coldmere/fluids/SaturationTemperature.h"

namespace coldmere {

namespace {

// The caloric functions' gas constant (the pressure's is 0.110022) and the ideal-gas
// cp0 = 0.2552746 + c1 T + c2 T^2 + c3 T^3, kJ/(kg K).
constexpr double Rc = 0.110023, cp0 = 0.2552746, c1 = 0.002182053, c2 = -1.119279e-06, c3 = 1.313189e-10;

// ln(P/Pck) Tr as a quintic in y = 1 - Tr - 0.2091543.
double SaturationExponent(const double (&a)[6], double Tr) {
    // The shift centres the fit: y is 0 at Tr = 0.7908457, or 272.2 K, where a[0] alone counts.
    // There the dew curve gives exp(-1.446592 / 0.7908457) * FPck = 767 kPa and the bubble curve
    // 770 kPa.
    const double y = 1 - Tr - 0.2091543;
    return ((((a[5] * y + a[4]) * y + a[3]) * y + a[2]) * y + a[1]) * y + a[0];
}
constexpr double DewCurve[6] = {-1.446592, -6.884918, -0.5839844, -3.773438, -3.532227, -9.652};
constexpr double BubbleCurve[6] = {-1.443437, -6.890285, -0.5182417, -3.914321, -6.066162, -1.497563};

}  // namespace

TRefrigR410B::TRefrigR410B() {
    StoreConstants(CatalogueNumber<TRefrigR410B>(), {344.18, 173.15, 4779500, 4000000, 0.002018204, 75.57,
                    288.4621, 0.8235, NotAvailableText, NotAvailableText});
    // Terms 2 to 5 in kPa, m3/kg and K; no sixth term.
    Set = {{-0.1349489, 0.000273075, -4.026524e-07, -1.056043e-10, 0},
           {9.647504e-05, -1.407458e-07, 0, 2.654888e-12, 0},
           {-2.268511, 0.004745174, 0, -4.534062e-08, 0},
           0.110022,
           0.0004482622,
           4.4,
           0,
           0,
           {}};
}

double TRefrigR410B::PTV(uint8_t, double T, double V) { return 1000 * MartinHouPressure(Set, T, V, FTck); }

double TRefrigR410B::HGTV(uint8_t, double T, double V) {
    const double E = TemperatureFunction(Set, T, FTck);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Enthalpy);
    // The cp0 - Rc terms integrate the ideal-gas cv to an internal energy; adding P V turns it
    // into enthalpy. PTV returns Pa, hence the / 1000 to stay in kJ. The factor 1 + k T / Tc comes
    // from E - T dE/dT.
    const double kJ = (cp0 - Rc) * T + c1 * T * T / 2 + c2 * T * T * T / 3 + c3 * std::pow(T, 4) / 4 +
                      PTV(1, T, V) * V / 1000 + sums.A + (1 + Set.k * T / FTck) * E * sums.C + H0;
    return 1000 * kJ + HOffset;
}

double TRefrigR410B::SGTV(uint8_t, double T, double V) {
    const double E = TemperatureFunction(Set, T, FTck);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Entropy);
    // V must exceed Set.b for the logarithm to exist. The last volume term is -dE/dT times sums.C,
    // so it must follow any change to the temperature function.
    const double kJ = (cp0 - Rc) * CheckedLn(T) + Rc * CheckedLn(V - Set.b) + c1 * T + c2 * T * T / 2 +
                      c3 * T * T * T / 3 - sums.B + Set.k / FTck * E * sums.C + S0;
    return 1000 * kJ + SOffset;
}

double TRefrigR410B::PDewT(double T) {
    const double Tr = T / FTck;
    return FPck * CheckedExp(SaturationExponent(DewCurve, Tr) / Tr);
}

double TRefrigR410B::PBubT(double T) {
    const double Tr = T / FTck;
    return FPck * CheckedExp(SaturationExponent(BubbleCurve, Tr) / Tr);
}

double TRefrigR410B::DPDewDT(double) { throw TDataNotAvailable(); }

double TRefrigR410B::VBubT(double T) {
    const double Tr = T / FTck;
    // At the critical point the series gives FVck anyway; leaving early also keeps a negative base
    // out of Power above it.
    if (Tr > 0.999999) return FVck;
    static constexpr double D[4] = {1.600138, 2.164267, -2.587872, 1.920352};
    const double x = Power(1 - Tr, 1.0 / 3);
    double sum = 0, xi = 1;
    for (double d : D) {
        xi *= x;
        sum += d * xi;
    }
    return CheckedDivide(FVck, 1 + sum);
}

double TRefrigR410B::HBubT(double T, double /*VGuess*/) {
    // z is 0 near 283.2 K, where the liquid enthalpy is 215.6073 kJ/kg before the offset.
    const double z = Power(1 - T / FTck, 1.0 / 3) - 0.5615892;
    const double kJ = 215.6073 + z * (-512.9453 + z * (-624.1875 + z * (-196.3125 + z * (1017 + z * 1330))));
    return 1000 * kJ + HOffset;
}

double TRefrigR410B::TBubP(double P, double TGuess) {
    // A guess of zero or less, such as RT's -1, starts the search at 0.7 * 344.18 = 240.9 K.
    return SaturationTemperature([this](double T) { return PBubT(T); }, P, TGuess > 0 ? TGuess : 0.7 * FTck, FTck);
}

double TRefrigR410B::RT(double T) {
    const double P = PDewT(T);
    const double Tb = TBubP(P, -1);
    // Tested before use, as HBubT would take the error number for a temperature.
    if (Tb == ErrorValue) return ErrorValue;
    const double vapour = HGTP(1, T, P, -1);
    return vapour == ErrorValue ? ErrorValue : vapour - HBubT(Tb, -1);
}

}  // namespace coldmere
