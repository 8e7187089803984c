/*
 * Computes carbon dioxide's viscosity in one call and its conductivity in separate parts: a dilute
 * term, a density term and a critical enhancement. For the enhancement the caller first obtains
 * the correlation length from its own equation-of-state derivatives, then passes it on with the
 * heat capacities and a viscosity. A length of 0 means there is no enhancement, and the second
 * call must then be left out because it divides by the length.
 */
#include "properties/fluids/kernel/transport/CarbonDioxideTransport.h"

#include <cmath>
#include <numbers>

namespace qel::transport {

namespace {

constexpr long double kTStar = 251.196L;       // K, the energy scale of both dilute-gas parts
constexpr long double kPc = 7.3721L;           // MPa
constexpr long double kRhoC = 467.69L;         // kg/m3
constexpr long double kXi0 = 1.5E-10L;         // m
constexpr long double kGamma = 0.052L;
constexpr long double kNu = 0.63L, kSmallGamma = 1.2415L;
constexpr long double kQD = 2.5E9L;            // 1/m

long double IntPower(long double x, int n) {
    long double result = 1;
    for (int i = 0; i < n; ++i) result *= x;
    return result;
}

}  // namespace

long double CarbonDioxideViscosity(long double T, long double rho) {
    constexpr long double a[] = {0.235156L, -0.491266L, 0.05211155L, 0.05347906L, -0.01537102L};
    const long double lnT = std::log(T / kTStar);
    long double sum = 0;
    for (int i = 0; i < 5; ++i) sum += a[i] * IntPower(lnT, i);
    const long double eta0 = 1.00697L * std::sqrt(T) / std::exp(sum);
    const long double s = 0.0036350734L * rho + 0.00007209997L * rho * rho + 3.00306E-20L * IntPower(rho, 7);
    const long double va = 0.000741L - 3.3E-7L * T;
    const long double bq = 0.014L * T + 18.56L;
    // Free volume 1/rho - va shrinks as the liquid gets denser, which raises lq. In the sum below
    // lq - eta0 is switched in, not lq, so that cold dense states end at lq alone. At T = 302 and
    // rho = 467.689 each exponential is 1, giving eta0 + s/2 + s/4 + (lq - eta0)/4.
    const long double lq = 1 / ((1 / rho - va) * bq);
    // Switching functions of T0 = 302 K and rho0 = 467.689 kg/m3: above T0 the gas
    // series; below it the series at low density and the dense-liquid term at high.
    const long double dt = T - 302, dr = rho - 467.689L;
    return eta0 + s / (1 + std::exp(-dt)) + s / ((1 + std::exp(dt)) * (1 + std::exp(dr))) +
           (lq - eta0) / ((1 + std::exp(dt)) * (1 + std::exp(-dr)));
}

long double CarbonDioxideDiluteConductivity(long double T) {
    constexpr long double c[] = {0.02387869L, 4.350794L, -10.33404L, 7.98159L, -1.940558L};
    long double sum = 0;
    // The powers of T / 100 run from 1 down to -3.
    for (int i = 1; i <= 5; ++i) sum += c[i - 1] * std::pow(T / 100, static_cast<long double>(2 - i));
    const long double cint = 1 + std::exp(-183.5L / T) * sum;
    const long double r2 = 0.4L * cint;
    constexpr long double b[] = {0.4226159L, 0.6280115L, -0.5387661L, 0.6735941L, 0, 0, -0.4362677L, 0.2255388L};
    const long double tStar = T / kTStar;
    long double gk = 0;
    // The index is also the power of 1 / tStar, so the two zeros in b must stay: without them the
    // last two coefficients would divide by the wrong powers.
    for (int i = 0; i < 8; ++i) gk += b[i] / IntPower(tStar, i);
    return 0.475598L * std::sqrt(T) * (1 + r2) / gk;
}

long double CarbonDioxideExcessConductivity(long double rho) {
    return rho * (0.02447164L + rho * (0.00008705605L + rho * (-6.54795E-8L + rho * 6.594919E-11L)));
}

long double CarbonDioxideCorrelationLength(long double T, long double rho, long double tCritical, long double zNear,
                                           long double zReference) {
    const long double tRef = CarbonDioxideReferenceTemperature;
    const long double scale = kPc * rho / (kRhoC * kRhoC);
    long double dChi = 0, fade = 1;
    if (T < CarbonDioxideEnhancementLimit) {
        dChi = scale * T * zNear / tCritical - scale * tRef * zReference / tCritical * tRef / T;
    } else {
        // From the limit upwards zNear is the derivative at 445 K, and the length itself is faded:
        // the factor is 1 at 445 K and exp(-1), about 0.37, at 455 K.
        dChi = scale * zNear - scale * zReference * tRef / CarbonDioxideEnhancementLimit;
        fade = std::exp(-(T - CarbonDioxideEnhancementLimit) / 10);
    }
    // Written as a negation so that a NaN also returns 0; a negative base under the fractional
    // power would give NaN.
    if (!(dChi > 0)) return 0;
    return kXi0 * std::pow(dChi / kGamma, kNu / kSmallGamma) * fade;
}

long double CarbonDioxideCriticalEnhancement(long double T, long double rho, long double xi, long double cp,
                                             long double cv, long double eta) {
    const long double y = kQD * xi;
    const long double twoOverPi = 2 / std::numbers::pi_v<long double>;
    const long double omega = twoOverPi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
    // For small y both omega and omega0 tend to 2 y / pi, so their difference vanishes with the
    // length. The density is a divisor here and must not be 0.
    const long double omega0 = twoOverPi * (1 - std::exp(-1 / (1 / y + (y * kRhoC / rho) * (y * kRhoC / rho) / 3)));
    // 1.39446862e-23: Boltzmann's constant times the enhancement's amplitude; 6 pi.
    return 1.39446862E-23L * T * rho * cp * 1E12L / (18.84955592154L * eta * xi) * (omega - omega0);
}

}  // namespace qel::transport
