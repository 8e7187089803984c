// Bessel functions of the first and second kind (J, Y) and the modified ones (I, K),
// orders 0 and 1, by the polynomial approximations of Abramowitz and Stegun,
// Handbook of Mathematical Functions, 9.4.1-9.4.6 and 9.8.1-9.8.8, with the printed
// coefficients. Absolute errors stay within about 1E-7 (J, Y, K; I relative to
// e^x/sqrt(x)); the formulas switch at |x| = 3 (J, Y), 3.75 (I) and 2 (K).
#pragma once
#include <cstdint>
#include "core/base/Types.h"
#include "core/functions/CodeLayout.h"

namespace qel {

// c[0] + c[1] t + ... + c[degree] t^degree by Horner's rule.
Extended EvalPolynomial(int32_t degree, const Extended* coefficients, Extended t);

// Modulus and phase of the large-argument forms (x >= 3): sqrt(x) J0 = f0 cos theta0,
// sqrt(x) Y0 = f0 sin theta0, and likewise for order 1.
Extended BesselModulusF0(Extended x);
Extended BesselPhaseTheta0(Extended x);
Extended BesselModulusF1(Extended x);
Extended BesselPhaseTheta1(Extended x);

// Each function outside its range (J: x < -3; I: x < -3.75; Y, K: x <= 0) sets
// ErrBesselArgument and gives 0. I1 above x = 10000, and K0 and K1 there, set
// ErrNumberTooLarge through BoundedExp; I0 there sets ErrNumberTooLarge as well.
Extended BesselJ0(Extended x);
Extended BesselJ1(Extended x);
Extended BesselY0(Extended x);
Extended BesselY1(Extended x);
Extended BesselI0(Extended x);
Extended BesselI1(Extended x);
Extended BesselK0(Extended x);
Extended BesselK1(Extended x);

// The family entry point: sub-codes 1..8 are I0, I1, J0, J1, K0, K1, Y0, Y1; another
// sets ErrMissingOperator and gives 0.
Extended BesselFunction(int32_t subCode, Extended x);

}  // namespace qel
