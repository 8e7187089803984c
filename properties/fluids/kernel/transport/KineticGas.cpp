#include "properties/fluids/kernel/transport/KineticGas.h"

#include <cmath>

namespace qel::transport {

namespace {

// 1 / Omega = sum of C_i y^((4 - i)/3), i = 1..9.
constexpr long double CollisionIntegralCoeffs[] = {-3.0328138281L, 16.918880086L, -37.189364917L,
                                                   41.288861858L,  -24.61592114L, 8.948843096L,
                                                   -1.8739245042L, 0.209661014L,  -0.009657044L};

// 5/16 sqrt(k / (pi N_A)) in the units of sigma in nm, M in kg/kmol and eta in
// micropascal-seconds: the factor F = 0.0266958 sqrt(M) of the alkane records.
constexpr long double ChapmanEnskogFactor = 0.0266958L;

}  // namespace

long double CollisionIntegral(long double y) {
    const long double cubeRoot = std::cbrt(y);
    long double sum = 0, power = y;  // y^((4 - i)/3) from i = 1
    for (long double c : CollisionIntegralCoeffs) {
        sum += c * power;
        power /= cubeRoot;
    }
    return 1 / sum;
}

long double ChapmanEnskogViscosity(long double sigma, long double epsilonOverK, long double molarWeight, long double T) {
    return ChapmanEnskogFactor * std::sqrt(molarWeight * T) / (sigma * sigma * CollisionIntegral(epsilonOverK / T));
}

long double EuckenConductivity(long double eta0, long double cp0, long double gasConstant, long double molarWeight,
                               const EuckenFactors& f, long double epsilonOverK, long double T) {
    const long double R = gasConstant;
    return (eta0 * 0.001L / molarWeight) * (3.75L * R + (cp0 - 2.5L * R) * (f.f1 + f.f2 * epsilonOverK / T));
}

long double ChungEuckenFactor(long double cp0, long double gasConstant, long double omega, long double reducedT) {
    const long double alpha = (cp0 - gasConstant) / gasConstant - 1.5L;
    const long double beta = 0.7862L - 0.7109L * omega + 1.3168L * omega * omega;
    const long double z = 2 + 10.5L * reducedT * reducedT;
    return 3.75L * (0.215L + 0.28288L * alpha - 1.061L * beta + 0.26665L * z) / (0.6366L + beta * z + 1.061L * alpha * beta);
}

}  // namespace qel::transport
