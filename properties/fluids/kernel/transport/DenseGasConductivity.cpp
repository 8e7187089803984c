/*
 * Picks one of three exponential fits by reduced density; the limits 0.5 and 2.0 belong to the
 * lower band.
 */
#include "properties/fluids/kernel/transport/DenseGasConductivity.h"

#include <cmath>

namespace qel::transport {

long double DenseGasConductivityTerm(long double rr) {
    if (rr <= 0.5L) return 5.8576E-5L * (std::exp(0.535L * rr) - 1);
    if (rr <= 2.0L) return 5.48104E-5L * (std::exp(0.67L * rr) - 1.069L);
    return 1.2451584E-5L * (std::exp(1.155L * rr) + 2.016L);
}

}  // namespace qel::transport
