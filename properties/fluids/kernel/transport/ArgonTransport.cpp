/*
 * Evaluates argon's viscosity and conductivity from a single formula, so the two public functions
 * differ only in the coefficient record they hand to Evaluate. The dilute-gas series in T is taken
 * first, then a density polynomial divided by 1 + B rhoM is added, and the record's divisor brings
 * the sum to SI units. At zero density the polynomial vanishes and the dilute value alone remains.
 */
#include "properties/fluids/kernel/transport/ArgonTransport.h"

#include <cmath>

namespace qel::transport {

namespace {

struct TArgonForm {
    long double E[9];               // dilute gas: sum of E_i T^((i - 4)/3)
    long double a1[2];              // A1 = a10 + a11 / T
    long double a[3][3];            // A2 to A4 = a_i0 + a_i1 / T + a_i2 / T^2
    long double b[2];               // B = b0 + b1 / T
    long double divisor;            // to Pa s or W/(m K)
};

constexpr TArgonForm kViscosity{
    {-89731.88257L, 82591.1347L, -27664.75915L, 3068.539784L, 455.3103615L, -179.3443839L, 22.72225106L,
     -1.350672796L, 0.03183693239L},
    {0.5927733783L, -42.51221169L},
    {{-0.02698477165L, 37.27762288L, -3958.50872L},
     {0.003636730841L, -2.633471347L, 293.6563322L},
     {-0.00003811869019L, 0.04451947464L, -5.385874487L}},
    {-0.01115054926L, -1.328893444L},
    1E6L};

constexpr TArgonForm kConductivity{
    {-67009.76192L, 61522.55283L, -20492.18286L, 2216.966254L, 357.9189325L, -136.4658914L, 17.18671649L,
     -1.018933154L, 0.02397996932L},
    {1.53630019L, -233.32533199L},
    {{-0.03027085824L, 18.962791996L, 10.54230664L},
     {0.00002588139028L, -0.4546798772L, 4.320206998L},
     {0.00001593643304L, 0.0001262253904L, -0.002937213042L}},
    {-0.02262773007L, -0.1445619495L},
    1000};

long double Evaluate(const TArgonForm& f, long double T, long double rhoM) {
    long double x0 = 0;
    // Exponents run from -1 (i = 1) through 0 (i = 4) to 5/3 (i = 9). The 3.0L keeps the division
    // out of integer arithmetic, which would truncate the thirds.
    for (int i = 1; i <= 9; ++i) x0 += f.E[i - 1] * std::pow(T, (i - 4) / 3.0L);
    long double sum = (f.a1[0] + f.a1[1] / T) * rhoM;
    long double power = rhoM;
    for (const auto& a : f.a) {
        // Raised before use: power starts at rhoM for A1, so the first row here multiplies rhoM^2
        // and the last rhoM^4.
        power *= rhoM;
        sum += (a[0] + a[1] / T + a[2] / (T * T)) * power;
    }
    const long double b = f.b[0] + f.b[1] / T;
    return (x0 + sum / (1 + b * rhoM)) / f.divisor;
}

}  // namespace

long double ArgonViscosity(long double T, long double rhoM) { return Evaluate(kViscosity, T, rhoM); }
long double ArgonConductivity(long double T, long double rhoM) { return Evaluate(kConductivity, T, rhoM); }

}  // namespace qel::transport
