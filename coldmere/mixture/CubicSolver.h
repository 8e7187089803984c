// The real roots of a cubic polynomial, for the compressibility factors of the
// blends' cubic equations of state: Cardano's formulas, with the trigonometric form
// where there are three distinct real roots.
#pragma once

namespace coldmere {

// x^y as exp(y ln x); x must be positive.
double RealPower(double x, double y);

// The real roots of a3 z^3 + a2 z^2 + a1 z + a0 = 0 (a3 not 0), ascending. A cubic
// with one real root gives it three times. A discriminant within 1e-10 of zero
// counts as a double root; |R| within 1e-6 as zero.
void SolveCubic(double& zMin, double& zMid, double& zMax, double a3, double a2, double a1, double a0);

}  // namespace coldmere
