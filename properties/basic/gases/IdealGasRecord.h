// The coefficients of an ideal gas: the specific-heat terms of a user gas and the
// transport polynomials of every gas.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include "core/base/Types.h"

namespace qel {

// One term a (T/Ts)^n of a specific heat cp = sum of the terms (kJ/kmol-K, or kJ/kg-K
// for Air's own fit).
struct TCpTerm {
    Extended Coefficient = 0;
    Extended Exponent = 0;
};

struct TIdealGasRecord {
    Extended MolarMass = 0;
    Extended TemperatureScale = 0;   // Ts of the user correlation, K
    Extended UpperLimit = 0;         // correlation range of a user gas, K
    Extended LowerLimit = 0;
    std::array<TCpTerm, 10> Terms{};  // user gases only
    Extended RefTemperature = 0;     // user gases only: K, kPa, kJ/kmol, kJ/kmol-K
    Extended RefPressure = 0;
    Extended RefEnthalpy = 0;
    Extended RefEntropy = 0;
    Extended ExtraConstant1 = 0;
    Extended ExtraConstant2 = 0;
    std::array<Extended, 6> Viscosity{};     // c0..c5, kg/m-s with T in K
    Extended ViscosityLow = 0;
    Extended ViscosityHigh = 0;
    std::array<Extended, 7> Conductivity{};  // k0..k6, W/m-K with T in K
    Extended ConductivityLow = 0;
    Extended ConductivityHigh = 0;
};

// The integrals of cp = sum a (T/Ts)^n without integration constants, T in K:
// h = Ts sum a theta^(n+1)/(n+1) (a ln theta for n = -1) and
// s0 = sum a theta^n/n (a ln theta for n = 0). Terms with a = 0 are skipped. A
// logarithm of theta <= 0 sets ErrorCode 6.
Extended CpSeriesEnthalpy(std::span<const TCpTerm> terms, Extended scale, Extended temperature);
Extended CpSeriesEntropy(std::span<const TCpTerm> terms, Extended scale, Extended temperature);

// The polynomial c0 + c1 T + c2 T^2 + ...
Extended Polynomial(std::span<const Extended> coefficients, Extended x);

}  // namespace qel
