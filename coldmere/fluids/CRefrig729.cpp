#include "coldmere/fluids/CRefrig729.h"
#include <cmath>
#include "coldmere/fluids/CRefrig740.h"
#include "coldmere/fluids/FittedEquationRange.h"
#include "coldmere/fluids/ReynoldsForms.h"
#include "coldmere/fluids/SaturationTemperature.h"

namespace coldmere {

namespace {

// ln(P/Pck) = (Tck/T) sum N_i theta^e_i, theta = 1 - T/Tck, e = 1, 1.5, 2, 3, 5:
// each curve ends at the critical point. Fitted by tools/coldmere/air_saturation_fit.py
// to the bubble and dew pressures of Lemmon et al. (2000), 60 to 130 K: within 0.20 %
// (bubble) and 0.28 % (dew) at every 5 K.
struct TAirCurve {
    double N[5];
    static constexpr double Exponent[5] = {1, 1.5, 2, 3, 5};
    // sum N_i theta^e_i, and its derivative by theta with slope.
    double Sum(double theta, bool slope) const {
        double sum = 0;
        for (int i = 0; i < 5; ++i) {
            const double e = Exponent[i];
            sum += slope ? N[i] * e * (e == 1 ? 1 : TRefrigerant::Power(theta, e - 1)) : N[i] * TRefrigerant::Power(theta, e);
        }
        return sum;
    }
    double Pressure(double T, double Tck, double Pck) const {
        const double theta = 1 - T / Tck;
        if (theta <= 0) return Pck;
        return Pck * CheckedExp(Tck / T * Sum(theta, false));
    }
    // dP/dT = P d/dT[(Tck/T) S] = -P (Tck S / T^2 + S' / T).
    double Slope(double T, double Tck, double Pck) const {
        const double theta = 1 - T / Tck;
        if (theta <= 0) return 0;
        return -Pressure(T, Tck, Pck) * (Tck * Sum(theta, false) / (T * T) + Sum(theta, true) / T);
    }
};
constexpr TAirCurve BubbleCurve{{-4.493691672, -5.371957968, 8.893153263, -6.403538665, 1.342208625}};
constexpr TAirCurve DewCurve{{-7.584837025, 7.607579779, -9.413281597, 5.33677893, -5.805387029}};

// The ideal-gas constants of nitrogen and oxygen that air's ideal part mixes.
constexpr double NitrogenCV[9] = {-218203.474,    10157.358,      -165.504722, 743.175999, -0.00514605624,
                                  5.18347157e-06, -1.0592217e-09, 298.389393,  3353.4061};
constexpr double OxygenCV[9] = {-1294427.11,    59823.1747,     -897.850773, 655.236177, -0.0113131252,
                                3.49810702e-06, 4.21065223e-09, 267.99703,   2239.18105};

}  // namespace

TRefrigR729::TRefrigR729() : TRefrigR729(ReynoldsSetR729) {}

TRefrigR729::TRefrigR729(const TReynoldsPTV4Fields& record) {
    StoreConstants(CatalogueNumber<TRefrigR729>(), {132.5, 66.35, 3774360, 30000000, 0.002912904, 28.96,
                    299364.9847, 3204.904308,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for "
                    "forty substances, Stanford University, 1979.",
                    NotAvailableText});
    T0 = 100;
    Fields = record;
}

double TRefrigR729::IdealGasPart(uint8_t Selector, double T) {
    const double argon = Selector == 1 ? ArgonIdealHeatCapacity * (T - T0) : ArgonIdealHeatCapacity * CheckedLn(T / T0);
    return 0.7809 * PlanckIdealGas(Selector, NitrogenCV, T, T0) + 0.0096 * argon +
           0.2095 * PlanckIdealGas(Selector, OxygenCV, T, T0);
}

double TRefrigR729::PDewT(double T) { return DewCurve.Pressure(T, FTck, FPck); }

double TRefrigR729::DPDewDT(double T) { return DewCurve.Slope(T, FTck, FPck); }

double TRefrigR729::PBubT(double T) { return BubbleCurve.Pressure(T, FTck, FPck); }

double TRefrigR729::TBubP(double P, double /*TGuess*/) {
    return SaturationTemperature([this](double T) { return PBubT(T); }, P, 0.7 * FTck, FTck);
}

double TRefrigR729::HBubT(double T, double VGuess) {
    const double V = VLiqTP(T, PBubT(T), VGuess);
    return V == ErrorValue ? ErrorValue : HGTV(1, T, V);
}

double TRefrigR729::SBubT(double T, double VGuess) {
    const double V = VLiqTP(T, PBubT(T), VGuess);
    return V == ErrorValue ? ErrorValue : SGTV(1, T, V);
}

double TRefrigR729::RT(double T) {
    const double P = PDewT(T);
    const double Tb = TBubP(P, -1);
    if (Tb == ErrorValue) return ErrorValue;
    const double vapour = HGTP(1, T, P, -1), liquid = HBubT(Tb, -1);
    return vapour == ErrorValue || liquid == ErrorValue ? ErrorValue : vapour - liquid;
}

// The reference tables it was fitted to end at 400 K.
std::string TRefrigR729::StateNote(double T, double P, double V, bool saturated) {
    return FittedEquationNote(*this, 400, T, P, V, saturated);
}

}  // namespace coldmere
