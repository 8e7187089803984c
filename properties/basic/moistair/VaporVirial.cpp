/*
 * Evaluates exponential fits in 1/T; the constant in the slope of B, 2.552597394e-6, is 1.47184e-9
 * times 1734.29, from differentiating the fit.
 */
#include "properties/basic/moistair/VaporVirial.h"

#include <cmath>

namespace qel {

Extended VaporVirialB(Extended kelvin) { return 7e-9L - 1.47184e-9L * std::exp(1734.29L / kelvin); }
Extended VaporVirialBSlope(Extended kelvin) { return 2.552597394e-6L * std::exp(1734.29L / kelvin) / (kelvin * kelvin); }
Extended VaporVirialC(Extended kelvin) { return 1.04e-15L - 3.35297e-18L * std::exp(3645.09L / kelvin); }
Extended VaporVirialCSlope(Extended kelvin) { return VaporVirialC(kelvin); }

}  // namespace qel
