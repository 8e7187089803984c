/*
 * Computes nitrogen's and argon's viscosity and conductivity from one set of formulas, with the
 * fluid selecting a coefficient record. Viscosity is a dilute-gas value plus a residual sum in tau
 * = Tc / T and delta = rhoM / rhoc. The background conductivity reuses that dilute viscosity and
 * the same summation with other terms. The critical enhancement is returned separately, needs heat
 * capacities and density derivatives from the caller, and takes the full viscosity as its damping.
 */
#include "properties/fluids/kernel/transport/LemmonJacobsenTransport.h"

#include <cmath>
#include <numbers>
#include <span>

namespace qel::transport {

namespace {

// One term N tau^t delta^d exp(-gamma delta^l) of a residual sum.
struct TLemmonJacobsenTerm {
    // N carries the unit of the sum, micropascal-seconds or mW/(m K); tau and delta are
    // dimensionless.
    long double N, t;
    int d, l;
    long double gamma;
};

struct TLemmonJacobsenRecord {
    long double M;                   // g/mol
    long double epsilonOverK, sigma;  // K, nm
    long double Tc, rhoc, pc;        // K, mol/L, MPa: the reducing values of the paper
    // The spans only refer to the term tables, which have static storage and so outlast the
    // records.
    std::span<const TLemmonJacobsenTerm> viscosity;
    long double N1, N2, t2, N3, t3;  // dilute-gas conductivity
    std::span<const TLemmonJacobsenTerm> conductivity;
    // The reference temperature is also handed out by LemmonJacobsenReferenceTemperature, so that
    // dRhoDpRef can be taken at the temperature the enhancement assumes.
    long double xi0, Gamma, qD, Tref;  // enhancement: nm, -, nm, K
};

// The coefficients as printed in the paper's tables.
constexpr TLemmonJacobsenTerm kLemmonJacobsenNitrogenViscosity[] = {
    {10.72L, 0.1L, 2, 0, 0}, {0.03989L, 0.25L, 10, 1, 1}, {0.001208L, 3.2L, 12, 1, 1},
    {-7.402L, 0.9L, 2, 2, 1}, {4.620L, 0.3L, 1, 3, 1}};
constexpr TLemmonJacobsenTerm kLemmonJacobsenNitrogenConductivity[] = {
    {8.862L, 0, 1, 0, 0},         {31.11L, 0.03L, 2, 0, 0},   {-73.13L, 0.2L, 3, 1, 1},
    {20.03L, 0.8L, 4, 2, 1},      {-0.7096L, 0.6L, 8, 2, 1},  {0.2672L, 1.9L, 10, 2, 1}};
constexpr TLemmonJacobsenTerm kLemmonJacobsenArgonViscosity[] = {
    {12.19L, 0.42L, 1, 0, 0},  {13.99L, 0, 2, 0, 0},     {0.005027L, 0.95L, 10, 0, 0},
    {-18.93L, 0.5L, 5, 2, 1},  {-6.698L, 0.9L, 1, 4, 1}, {-3.827L, 0.8L, 2, 4, 1}};
constexpr TLemmonJacobsenTerm kLemmonJacobsenArgonConductivity[] = {
    {13.73L, 0, 1, 0, 0},      {10.07L, 0, 2, 0, 0},     {0.7375L, 0, 4, 0, 0},  {-33.96L, 0.8L, 5, 2, 1},
    {20.47L, 1.2L, 6, 2, 1},   {-2.274L, 0.8L, 9, 2, 1}, {-3.973L, 0.5L, 1, 4, 1}};

const TLemmonJacobsenRecord kLemmonJacobsenNitrogen{28.01348L, 98.94L, 0.3656L, 126.192L, 11.1839L, 3.3958L,
                                      kLemmonJacobsenNitrogenViscosity, 1.511L, 2.117L, -1.0L, -3.332L, -0.7L,
                                      kLemmonJacobsenNitrogenConductivity, 0.17L, 0.055L, 0.40L, 252.384L};
// Argon has no third dilute-conductivity term: N3 = 0 cancels it, while t3 = 0 makes its power 1.
const TLemmonJacobsenRecord kLemmonJacobsenArgon{39.948L, 143.2L, 0.335L, 150.687L, 13.40742965L, 4.863L,
                                   kLemmonJacobsenArgonViscosity, 0.8158L, -0.4320L, -0.77L, 0, 0,
                                   kLemmonJacobsenArgonConductivity, 0.13L, 0.055L, 0.32L, 301.276L};

// Whatever is not Nitrogen gets argon's record, so a further enumerator would need its own branch
// here.
const TLemmonJacobsenRecord& LemmonJacobsenRecordOf(LemmonJacobsenFluid fluid) {
    return fluid == LemmonJacobsenFluid::Nitrogen ? kLemmonJacobsenNitrogen : kLemmonJacobsenArgon;
}

long double LemmonJacobsenResidualSum(std::span<const TLemmonJacobsenTerm> terms, long double tau, long double delta) {
    long double sum = 0;
    for (const TLemmonJacobsenTerm& k : terms) {
        // l = 0 marks a plain polynomial term without decay. The test is needed because delta^0 is
        // 1, and the exponential would otherwise depend on gamma.
        const long double decay = k.l == 0 ? 1 : std::exp(-k.gamma * std::pow(delta, k.l));
        sum += k.N * std::pow(tau, k.t) * std::pow(delta, k.d) * decay;
    }
    return sum;
}

}  // namespace

long double LemmonJacobsenDiluteViscosity(LemmonJacobsenFluid fluid, long double T) {
    const TLemmonJacobsenRecord& r = LemmonJacobsenRecordOf(fluid);
    static constexpr long double b[] = {0.431L, -0.4623L, 0.08406L, 0.005341L, -0.00331L};
    const long double lnT = std::log(T / r.epsilonOverK);
    // Horner's rule in ln(T / (epsilon/k)). At T equal to epsilon/k the logarithm is 0 and omega
    // is exp(0.431), about 1.54.
    const long double omega = std::exp(b[0] + lnT * (b[1] + lnT * (b[2] + lnT * (b[3] + lnT * b[4]))));
    return 0.0266958L * std::sqrt(r.M * T) / (r.sigma * r.sigma * omega);
}

long double LemmonJacobsenViscosity(LemmonJacobsenFluid fluid, long double T, long double rhoM) {
    const TLemmonJacobsenRecord& r = LemmonJacobsenRecordOf(fluid);
    return LemmonJacobsenDiluteViscosity(fluid, T) + LemmonJacobsenResidualSum(r.viscosity, r.Tc / T, rhoM / r.rhoc);
}

long double LemmonJacobsenBackgroundConductivity(LemmonJacobsenFluid fluid, long double T, long double rhoM) {
    const TLemmonJacobsenRecord& r = LemmonJacobsenRecordOf(fluid);
    const long double tau = r.Tc / T;
    const long double dilute =
        r.N1 * LemmonJacobsenDiluteViscosity(fluid, T) + r.N2 * std::pow(tau, r.t2) + r.N3 * std::pow(tau, r.t3);
    return dilute + LemmonJacobsenResidualSum(r.conductivity, tau, rhoM / r.rhoc);
}

long double LemmonJacobsenEnhancement(LemmonJacobsenFluid fluid, long double T, long double rhoM,
                                      const TLemmonJacobsenState& s) {
    const TLemmonJacobsenRecord& r = LemmonJacobsenRecordOf(fluid);
    // Must come before the divisions by cp and rhoM below.
    if (rhoM <= 0 || s.cp <= 0) return 0;
    const long double scale = r.pc * rhoM / (r.rhoc * r.rhoc);
    // With pc in MPa and densities in mol/L, scale makes derivatives in mol/L per MPa
    // dimensionless. The reference part removes the non-critical background: at T = Tref both
    // derivatives coincide, the excess is 0 and the function returns no enhancement.
    const long double excess = scale * s.dRhoDp - scale * s.dRhoDpRef * r.Tref / T;
    // Returning here also keeps xi above 0, which both 1 / y and the final quotient need.
    if (excess <= 0) return 0;
    constexpr long double nu = 0.63L, gamma = 1.2415L, R0 = 1.01L, boltzmann = 1.380658e-23L;
    const long double xi = r.xi0 * std::pow(excess / r.Gamma, nu / gamma);  // nm
    // Both lengths are in nm; the conversion to metres waits until the last line.
    const long double y = xi / r.qD;
    const long double pi = std::numbers::pi_v<long double>;
    const long double omega = 2 / pi * ((s.cp - s.cv) / s.cp * std::atan(y) + s.cv / s.cp * y);
    const long double ratio = r.rhoc / rhoM;
    const long double omega0 = 2 / pi * (1 - std::exp(-1 / (1 / y + y * y * ratio * ratio / 3)));
    // The viscosity used here has no critical term of its own, so nothing is computed in a circle.
    const long double eta = LemmonJacobsenViscosity(fluid, T, rhoM) * 1E-6L;  // Pa s
    // rho cp in J/(m3 K) and xi in m give W/(m K); times 1000 for mW.
    return 1000 * (1000 * rhoM) * s.cp * R0 * boltzmann * T / (6 * pi * eta * xi * 1E-9L) * (omega - omega0);
}

long double LemmonJacobsenReferenceTemperature(LemmonJacobsenFluid fluid) { return LemmonJacobsenRecordOf(fluid).Tref; }

}  // namespace qel::transport
