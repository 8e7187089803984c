/*
 * Turns SI inputs into English units, evaluates the dew curve, equation of state, enthalpy,
 * entropy and liquid density there, and scales the results back. The gas properties depend on
 * temperature and volume alone, so the phase argument is ignored. Everything reads the
 * coefficients in Set, which must be filled before the first call.
 */
#include "coldmere/fluids/MartinHouUK.h"
#include <cmath>
#include "coldmere/fluids/MartinHouKernelTerms.h"

namespace coldmere {

namespace {

const double Ln10 = std::log(10.0);

}  // namespace

// Goes through Fahrenheit: 273.15 K gives 32 plus the member's offset.
double TMartinHouUK::Rankine(double T) const { return (T - 273.15) * 1.8 + 32 + Set.RankineOffset; }

double TMartinHouUK::VolumeOfDensity(double rho) { return CheckedDivide(1, rho * KgPerM3PerLbPerFt3); }

double TMartinHouUK::PressurePsia(double TR, double v) const { return MartinHouPressure(Set, TR, v, Set.TcR); }

double TMartinHouUK::PDewT(double T) {
    const double t = Rankine(T);
    const double *vp = Set.VP, F = vp[5];
    // The sum is the common logarithm of the pressure in psia, hence the power of ten below.
    double x = vp[0] + vp[1] / t + vp[2] * Log10(t) + vp[3] * t;
    // The last term counts only for members that have one (F > 0).
    if (F > 0) x += vp[4] * (F - t) / t * Log10(F - t);
    return PascalPerPsia * Power(10, x);
}

double TMartinHouUK::DPDewDT(double T) {
    const double t = Rankine(T), P = PDewT(T);
    const double *vp = Set.VP, B = vp[1], C = vp[2], D = vp[3], E = vp[4], F = vp[5];
    // Term-by-term derivative of the exponent in PDewT, so a change to either must be matched in
    // the other. The factor 1.8 below turns a slope per degree R into one per K.
    double slope = C / (t * Ln10) - B / (t * t) + D;
    if (F > 0) slope -= E * (F * Log10(F - t) / (t * t) + 1 / (t * Ln10));
    return Ln10 * P * 1.8 * slope;
}

double TMartinHouUK::PTV(uint8_t, double T, double V) {
    return PascalPerPsia * PressurePsia(Rankine(T), V / CubicFeetPerPound);
}

double TMartinHouUK::HGTV(uint8_t, double T, double V) {
    const double t = Rankine(T), v = V / CubicFeetPerPound, Tc = Set.TcR;
    const double P = PressurePsia(t, v), E = TemperatureFunction(Set, t, Tc);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, v, mh::TMartinHouIntegral::Enthalpy);
    // H0 is added in Btu/lb before the conversion, HOffset in J/kg after it. The CvF term is the
    // integral of CvF/t^2, hence its minus sign.
    const double h = BtuPerPsiaCubicFoot * (sums.A + (1 + Set.k * t / Tc) * E * sums.C + P * v) + Set.CvA * t +
                     Set.CvB * t * t / 2 + Set.CvC * t * t * t / 3 + Set.CvD * t * t * t * t / 4 -
                     CheckedDivide(Set.CvF, t) + H0;
    return JoulePerKgPerBtuPerLb * h + 1000000 + HOffset;
}

double TMartinHouUK::SGTV(uint8_t, double T, double V) {
    const double t = Rankine(T), v = V / CubicFeetPerPound, Tc = Set.TcR;
    const double E = TemperatureFunction(Set, t, Tc);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, v, mh::TMartinHouIntegral::Entropy);
    const double s = BtuPerPsiaCubicFoot * (-sums.B + Set.k / Tc * E * sums.C + Set.R * CheckedLn(v - Set.b)) +
                     Set.CvA * CheckedLn(t) + Set.CvB * t + Set.CvC * t * t / 2 + Set.CvD * t * t * t / 3 -
                     CheckedDivide(Set.CvF, 2 * t * t) + S0;
    return JoulePerKgKPerBtuPerLbR * s + 1000 + SOffset;
}

double TMartinHouUK::VBubT(double T) {
    const double t = Rankine(T), ratio = t / Set.TcR;
    const double* DL = Set.DL;
    // At the critical point (and above) the series ends at its first coefficient.
    if (ratio > 0.999999) return VolumeOfDensity(DL[0]);
    // x stays positive here, as Power needs because it takes a logarithm. The loop's exponents are
    // 1/3, 2/3, 1 and 4/3.
    const double x = 1 - ratio;
    double rho = DL[0];
    for (int i = 1; i <= 4; ++i) rho += DL[i] * Power(x, i / 3.0);
    rho += DL[5] * CheckedSqrt(x) + DL[6] * x * x;
    return VolumeOfDensity(rho);
}

}  // namespace coldmere
