/*
 * Evaluates fitted saturation equations and prepares them for a least-squares refit. A shape
 * selects the form; VariablesOf turns T into reduced variables, Basis turns those into the
 * functions that the coefficients multiply, and the two Evaluate functions apply the form's outer
 * transform. Linearise uses the same basis but inverts that transform, so a form's case in one
 * must stay the inverse of its case in the other. CoefficientsFromLinear then maps fitted
 * parameters back to coefficients. The two AncillarySat functions at the end bind this to a fluid
 * and can pass the fitted density on to its equation of state.
 */
#include "properties/fluids/kernel/highaccuracy/SaturationAncillary.h"

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

namespace {

using F = AncillaryForm;

// Helium's density forms: exponents of z in the liquid and the vapour sums.
constexpr Real kHeliumLiquidE[5] = {2.0L / 3, 1.0L / 3, -1.0L / 3, -2.0L / 3, -1};
constexpr Real kHeliumVapourE[7] = {4.0L / 3, 1, 2.0L / 3, 1.0L / 3, -1.0L / 3, -2.0L / 3, -1};
// At z = 1 each 1 - z^e and ln z are 0, so both helium sums vanish. That is T = 5.195301 -
// 3.018501 = 2.1768 K, where the molar densities are 17.399 + 19.1159 = 36.5149 for the liquid and
// 17.399 - 17.104941 = 0.294059 for the vapour.
constexpr Real kHeliumZ0 = 5.195301L, kHeliumZScale = 3.018501L, kHeliumBase = 17.399L;
constexpr Real kHeliumLiquidScale = 19.1159L, kHeliumVapourScale = 17.104941L;

// Ethylene's liquid form: exponents of y after the leading 1/y.
constexpr Real kEthyleneLiquidE[6] = {1, 0.975L, 2, 4, 5, 8};

struct Variables {
    Real Tc, Tr, Theta, X;
};

// The shape's literal critical temperature takes precedence over the fluid's. With Tc = 300 K and
// T = 270 K the result is Tr = 0.9, Theta = 0.1 and X = 0.1111.
Variables VariablesOf(const AncillaryShape& shape, const AncillaryFluidData& fluid, Real T) {
    const Real tc = shape.LiteralTc > 0 ? shape.LiteralTc : fluid.TCritical;
    Variables v{tc, T / tc, 1 - T / tc, tc / T - 1};
    // Forms raise Theta to fractional powers, which need a positive base. At T = 303 K and Tc =
    // 300 K the mirrored value is 0.01 instead of -0.01; Tr and X keep their unmirrored values.
    if (shape.MirrorAboveTc && T > tc) v.Theta = -v.Theta;
    return v;
}

// A reference of 0 means the shape has none of its own. Evaluation and refit both ask here, so
// they scale by the same pressure.
Real PressureReference(const AncillaryShape& shape, const AncillaryFluidData& fluid) {
    return shape.Reference > 0 ? shape.Reference : fluid.PCritical;
}
Real DensityReference(const AncillaryShape& shape, const AncillaryFluidData& fluid) {
    return shape.Reference > 0 ? shape.Reference : fluid.RhoCritical;
}

int SeriesCount(const AncillaryShape& shape) { return static_cast<int>(shape.Exponents.size()); }

// Puts the series terms v^(t_i) into phi, scaled; returns the count.
int SeriesBasis(const AncillaryShape& shape, Real v, Real scale, Real* phi) {
    // The callers' buffers hold 16 values: a series can have at most 16 exponents, or 15 where its
    // form appends another term.
    const int count = SeriesCount(shape);
    for (int i = 0; i < count; ++i) phi[i] = scale * RealPow(v, shape.Exponents[i]);
    return count;
}

Real HeliumZ(Real T) { return (kHeliumZ0 - T) / kHeliumZScale; }

// The basis functions of the coefficient-linear part of a form (all of it but the
// rational denominators of L7 and G5); their count.
int Basis(const AncillaryShape& shape, const Variables& v, Real T, Real* phi) {
    const Real theta = v.Theta;
    switch (shape.Form) {
    case F::V1:
    case F::G2:
        // Tc/T goes into each basis function rather than in front of the sum, so the shared dot
        // product needs no special case.
        return SeriesBasis(shape, theta, 1 / v.Tr, phi);
    case F::V3:
        return SeriesBasis(shape, v.X, 1, phi);
    case F::V4: {
        // Powers -1 to 8 fill slots 0 to 9, which leaves slot 10 for the theta term.
        for (int i = -1; i <= 8; ++i) phi[i + 1] = IntPow(v.Tr, i);
        phi[10] = RealPow(theta, 1.9L);
        return 11;
    }
    case F::V5: {
        const Real e[7] = {0, 1, -1, 1.5L, 2, 0.5L, -0.5L};
        for (int i = 0; i < 7; ++i) phi[i] = e[i] == 0 ? 1 : RealPow(v.Tr, e[i]);
        return 7;
    }
    case F::V6:
        phi[0] = theta;
        phi[1] = theta / (1 - theta);
        phi[2] = RealPow(theta, 1.9L);
        phi[3] = theta * theta;
        phi[4] = theta * theta * theta;
        return 5;
    case F::L1:
    case F::L2:
    case F::L3:
        return SeriesBasis(shape, theta, 1, phi);
    case F::L4: {
        const int count = SeriesBasis(shape, theta, 1, phi);
        // This is ln(Tc/T), while G3 and G8 use ln(T/Tc). Exchanging them would flip the sign of
        // the last term for existing coefficients.
        phi[count] = std::log(1 / v.Tr);
        return count + 1;
    }
    case F::L5: {
        const Real xi = (v.Tc - T) / T;
        phi[0] = RealPow(xi, 0.325L);
        phi[1] = xi;
        phi[2] = RealPow(xi, 5.0L / 3);
        phi[3] = xi * xi * xi;
        phi[4] = std::log(v.Tr);
        return 5;
    }
    case F::L6:
    case F::G7: {
        const Real z = HeliumZ(T);
        const bool liquid = shape.Form == F::L6;
        const int count = liquid ? 5 : 7;
        const Real* e = liquid ? kHeliumLiquidE : kHeliumVapourE;
        for (int i = 0; i < count; ++i) phi[i] = 1 - RealPow(z, e[i]);
        // From 5.195301 K upwards z is not positive and has no logarithm, so the term is dropped.
        // Linearise refuses such temperatures altogether.
        phi[count] = z > 0 ? std::log(z) : 0;
        return count + 1;
    }
    case F::L7:
        // Only the numerator is listed. The count of 4 keeps N[4], which belongs to the
        // denominator, out of the dot product.
        phi[0] = RealPow(theta, 0.355L);
        phi[1] = theta * theta;
        phi[2] = theta * theta * theta;
        phi[3] = phi[1] * phi[1];
        return 4;
    case F::L8: {
        const Real y = std::cbrt(v.X);
        // y is 0 at the critical temperature, where 1/y would be infinite. With 0 in its place the
        // sum vanishes and the density is the reference value.
        phi[0] = y != 0 ? 1 / y : 0;
        for (int i = 0; i < 6; ++i) phi[i + 1] = RealPow(y, kEthyleneLiquidE[i]);
        return 7;
    }
    case F::G1: {
        const int count = SeriesBasis(shape, theta, 1, phi);
        if (!shape.ConstantTerm) return count;
        phi[count] = 1;
        return count + 1;
    }
    case F::G3: {
        const int count = SeriesBasis(shape, theta, 1, phi);
        phi[count] = std::log(v.Tr);
        return count + 1;
    }
    case F::G5:
        // These four belong to n1 to n4, not n0 to n3, because n0 stands outside the bracket;
        // EthaneVapourZ does that pairing.
        phi[0] = RealPow(theta, 0.355L);
        phi[1] = RealPow(theta, 0.71L);
        phi[2] = theta + IntPow(theta, 4);
        phi[3] = theta * theta;
        return 4;
    case F::G6: {
        const int count = SeriesBasis(shape, theta, 1, phi);
        phi[count] = 1;
        return count + 1;
    }
    case F::G8: {
        const int count = SeriesBasis(shape, v.X, 1, phi);
        phi[count] = std::log(v.Tr);
        return count + 1;
    }
    case F::V2:
    case F::G4:
        return 0;
    }
    return 0;
}

Real Dot(const Real* phi, std::span<const Real> n, int count) {
    Real sum = 0;
    for (int i = 0; i < count; ++i) sum += n[i] * phi[i];
    return sum;
}

// The compressibility factor of Ethane's vapour form, from its coefficients.
Real EthaneVapourZ(std::span<const Real> n, const Real* phi, const Variables& v, Real psat, Real pc) {
    // At the critical point the four basis functions are 0 and both P/Pc and Tr are 1, so Z comes
    // out as 1 + n0.
    const Real sum = n[1] * phi[0] + n[2] * phi[1] + n[3] * phi[2] + n[4] * phi[3];
    return 1 + n[0] * (psat / pc) * IntPow(1 / v.Tr, 8) * (1 + sum / (1 + n[5] * v.Theta));
}

}  // namespace

// This can exceed the count from Basis: L7 takes 5 coefficients for 4 basis functions and G5 takes
// 6 for 4. For the other forms the two counts agree and have to be changed together, since Dot
// reads as many entries of N as Basis reports.
int CoefficientCount(const AncillaryShape& shape) {
    const int e = SeriesCount(shape);
    switch (shape.Form) {
    case F::V1:
    case F::V3:
    case F::L1:
    case F::L2:
    case F::L3:
    case F::G2:
        return e;
    case F::V2:
    case F::G4:
        return 0;
    case F::V4:
        return 11;
    case F::V5:
        return 7;
    case F::V6:
    case F::L5:
    case F::L7:
        return 5;
    case F::L4:
    case F::G3:
    case F::G6:
    case F::G8:
        return e + 1;
    case F::L6:
    case F::G5:
        return 6;
    case F::L8:
        return 7;
    case F::G1:
        return e + (shape.ConstantTerm ? 1 : 0);
    case F::G7:
        return 8;
    }
    return 0;
}

AncillaryFluidData AncillaryDataOf(const HelmholtzEquation& fluid) {
    const HelmholtzConstants& c = fluid.Constants();
    // The constants hold a critical volume and the forms want a density: 1/322 m3/kg becomes 322
    // kg/m3.
    return AncillaryFluidData{c.TCritical, c.PCritical, 1 / c.VCritical, c.MolarWeight, c.GasConstant};
}

Real EvaluatePressureAncillary(const AncillaryEquation& equation, const AncillaryFluidData& fluid, Real T) {
    const AncillaryShape& shape = equation.Shape;
    const Variables v = VariablesOf(shape, fluid, T);
    const Real pc = PressureReference(shape, fluid);
    Real phi[16];
    // Basis is an argument of the call, so it has filled phi before Dot starts to read it.
    const Real sum = Dot(phi, equation.N, Basis(shape, v, T, phi));
    switch (shape.Form) {
    case F::V2: {
        // The exponent stays far inside the range of an extended value over the
        // fluid's temperatures; the guard keeps a stray argument finite.
        const Real e = 14.23649L - 3592.871L / T - 0.02202347L * T + 2.162013E-05L * T * T +
                       0.2515515L * RealPow(v.Theta, 1.5L);
        return pc * std::exp(std::fmin(e, 11000.0L));
    }
    case F::V3:
        return pc * v.Tr * (1 + sum);
    case F::V4:
        // The factor of 1000 is undone in Linearise by ln(1000 P): 101.325 kPa becomes ln 101325 =
        // 11.526.
        return std::exp(sum) / 1000;
    default:  // V1, V5, V6
        return pc * std::exp(sum);
    }
}

Real EvaluateDensityAncillary(const AncillaryEquation& equation, const AncillaryFluidData& fluid, Real T, Real psat) {
    const AncillaryShape& shape = equation.Shape;
    // At low temperature the vapour follows rho = P M / (R T), with the shape's gas constant and
    // not the fluid's. The coefficients are not read on this path, but psat must be a real
    // pressure.
    if (shape.IdealGasUpTo > 0 && T <= shape.IdealGasUpTo) return psat * fluid.MolarWeight / (shape.IdealGasR * T);
    const Variables v = VariablesOf(shape, fluid, T);
    const Real rc = DensityReference(shape, fluid);
    const Real m = fluid.MolarWeight;
    Real phi[16];
    const int count = Basis(shape, v, T, phi);
    // G4 and G5 ignore this sum and build the density from psat instead.
    const Real sum = Dot(phi, equation.N, count);
    switch (shape.Form) {
    case F::L1:
    case F::L4:
    case F::L5:
    case F::L8:
        return rc * (1 + sum);
    case F::L2:
        return rc + sum;
    case F::L3:
    case F::G1:
    case F::G2:
    case F::G3:
    case F::G8:
        return rc * std::exp(sum);
    case F::G6:
        return rc / std::exp(sum);
    case F::L6:
        return m * (kHeliumBase + kHeliumLiquidScale * std::exp(sum));
    case F::G7:
        return m * (kHeliumBase - kHeliumVapourScale * std::exp(sum));
    case F::L7:
        return rc * (1 + sum / (1 + equation.N[4] * RealPow(v.Theta, 0.645L)));
    case F::G4: {
        const Real t = v.Theta;
        // At theta = 0.125 the cube roots are 0.5 and 0.25, giving Z = 0.3785 - 0.4025 + 1.1212 -
        // 0.3915 = 0.7058.
        const Real z = 0.3785464L - 0.8049173L * std::cbrt(t) + 4.48494L * std::cbrt(t * t) - 3.132017L * t;
        return psat / (fluid.GasConstant / m * T * z);
    }
    case F::G5:
        return psat / (fluid.GasConstant / m * T * EthaneVapourZ(equation.N, phi, v, psat, fluid.PCritical));
    default:
        return 0;
    }
}

int LinearParameterCount(const AncillaryShape& shape) {
    // Ethane's vapour form is solved for n0, n0 n5, n0 n1..n0 n4 and n5.
    return shape.Form == F::G5 ? 7 : CoefficientCount(shape);
}

// The weights follow from the derivative of the transform. For G = ln v, dG is already dv/v, so
// the weight is 1; for G = v/s - 1, dG is dv/s, and s/v turns it into dv/v.
bool Linearise(const AncillaryShape& shape, const AncillaryFluidData& fluid, Real T, Real value, Real psat,
               LinearisedPoint& point) {
    // Written as a negated comparison, the test also turns away NaN.
    if (!(value > 0)) return false;
    const Variables v = VariablesOf(shape, fluid, T);
    const Real m = fluid.MolarWeight;
    Real phi[16];
    const int count = Basis(shape, v, T, phi);
    for (int i = 0; i < count; ++i) point.Phi[i] = phi[i];
    switch (shape.Form) {
    case F::V1:
    case F::V5:
    case F::V6:
        point.G = std::log(value / PressureReference(shape, fluid));
        point.Weight = 1;
        return true;
    case F::V3: {
        const Real scale = PressureReference(shape, fluid) * v.Tr;
        point.G = value / scale - 1;
        point.Weight = scale / value;
        return true;
    }
    case F::V4:
        point.G = std::log(1000 * value);
        point.Weight = 1;
        return true;
    case F::L1:
    case F::L4:
    case F::L5:
    case F::L8: {
        const Real rc = DensityReference(shape, fluid);
        point.G = value / rc - 1;
        point.Weight = rc / value;
        return true;
    }
    case F::L2:
        point.G = value - DensityReference(shape, fluid);
        point.Weight = 1 / value;
        return true;
    case F::L3:
    case F::G1:
    case F::G2:
    case F::G3:
    case F::G8:
        point.G = std::log(value / DensityReference(shape, fluid));
        point.Weight = 1;
        return true;
    case F::G6:
        point.G = std::log(DensityReference(shape, fluid) / value);
        point.Weight = 1;
        return true;
    case F::L6: {
        const Real excess = value / m - kHeliumBase;
        // Both logarithms need a positive argument: the liquid must be denser than the base
        // density, and T must lie below 5.195301 K.
        if (!(excess > 0) || !(HeliumZ(T) > 0)) return false;
        point.G = std::log(excess / kHeliumLiquidScale);
        point.Weight = excess * m / value;
        return true;
    }
    case F::G7: {
        const Real shortfall = kHeliumBase - value / m;
        if (!(shortfall > 0) || !(HeliumZ(T) > 0)) return false;
        point.G = std::log(shortfall / kHeliumVapourScale);
        point.Weight = shortfall * m / value;
        return true;
    }
    case F::L7: {
        // y (1 + n5 theta^0.645) = sum: y = sum - n5 y theta^0.645.
        const Real rc = DensityReference(shape, fluid);
        const Real y = value / rc - 1;
        point.Phi[4] = -y * RealPow(v.Theta, 0.645L);
        point.G = y;
        point.Weight = rc / value;
        return true;
    }
    case F::G5: {
        // u = (Z - 1)/q = n0 + n0 n5 theta + sum of n0 n_k phi_k - n5 theta u.
        const Real z = psat / (fluid.GasConstant / m * T * value);
        // This must stay the same factor as in EthaneVapourZ, which uses the fluid's critical
        // pressure and not the shape's reference.
        const Real q = psat / fluid.PCritical * IntPow(1 / v.Tr, 8);
        const Real u = (z - 1) / q;
        point.Phi[0] = 1;
        point.Phi[1] = v.Theta;
        for (int i = 0; i < 4; ++i) point.Phi[i + 2] = phi[i];
        point.Phi[6] = -v.Theta * u;
        point.G = u;
        // The density goes as 1/Z, so its relative deviation has the size of dZ/Z, which is q du /
        // Z.
        point.Weight = q / z;
        return true;
    }
    // These two forms consist of literals only, so there is nothing to fit.
    case F::V2:
    case F::G4:
        return false;
    }
    return false;
}

void CoefficientsFromLinear(const AncillaryShape& shape, std::span<const Real> p, std::span<Real> n) {
    if (shape.Form != F::G5) {
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = p[i];
        return;
    }
    n[0] = p[0];
    // p[1] holds n0 n5 and is left unused, as n0 and n5 have parameters of their own. With p[0] =
    // -0.5 and p[2] = 0.25, n[1] is -0.5. If n0 is 0 the quotients are undefined and are set to 0.
    for (int k = 1; k <= 4; ++k) n[k] = p[0] != 0 ? p[k + 1] / p[0] : 0;
    n[5] = p[6];
}

Real AncillarySatPressure(const AncillaryEquation& pressure, const HelmholtzEquation& fluid, Real T) {
    return EvaluatePressureAncillary(pressure, AncillaryDataOf(fluid), T);
}

Real AncillarySatDensity(const AncillaryEquation& density, const HelmholtzEquation& fluid, Real T) {
    const AncillaryFluidData data = AncillaryDataOf(fluid);
    const AncillaryForm form = density.Shape.Form;
    // These are the cases in which EvaluateDensityAncillary reads psat; a new form that uses the
    // pressure has to be added here, or it would be given 0.
    const bool needsPressure =
        form == F::G4 || form == F::G5 || (density.Shape.IdealGasUpTo > 0 && T <= density.Shape.IdealGasUpTo);
    const Real psat = needsPressure || density.Shape.Refined ? fluid.SatPressure(T) : 0;
    const Real fitted = EvaluateDensityAncillary(density, data, T, psat);
    return density.Shape.Refined ? fluid.SaturationDensity(T, fitted) : fitted;
}

}  // namespace qel::highaccuracy
