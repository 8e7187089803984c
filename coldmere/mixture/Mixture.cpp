/*
 * Evaluates a blend from a cubic equation of state. Mixing rules turn component constants into the
 * parameters a, b and c, the cubic in Z gives the vapour and liquid volumes, and fugacity,
 * enthalpy, entropy, heat capacities and sound speed follow from a volume and a temperature. MixA,
 * MixB, MixC, PairA and the ZCoefficient fields are shared scratch state that a later call at
 * another composition or temperature overwrites. The last methods keep the critical constants and
 * molar mass in step with the composition.
 */
#include "coldmere/mixture/Mixture.h"
#include <cmath>
#include "coldmere/fluids/Differences.h"
#include "coldmere/mixture/CubicSolver.h"

namespace coldmere {

void TMixture::MixWithRule(const TComponentVector& x, int n, double T, bool cFromComponents, bool cEqualsB) {
    for (int i = 1; i <= n; ++i) PairA(i, i) = AlphaFunction(i, T) * ComponentAc[i];
    // The diagonal has to be complete before this loop, because each off-diagonal entry is the
    // geometric mean of two diagonal ones, reduced by k_ij.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (i != j) PairA(i, j) = CheckedSqrt(PairA(i, i) * PairA(j, j)) * (1 - InteractionK(i, j));
    double a = 0, b = 0, c = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) a += x[i] * x[j] * PairA(i, j);
        b += x[i] * ComponentB[i];
        c += x[i] * ComponentC[i];
    }
    MixA = a;
    MixB = b;
    // cEqualsB takes precedence over cFromComponents; with neither set, c is 0.
    MixC = cEqualsB ? b : (cFromComponents ? c : 0);
}

// Gives the same double sum as MixWithRule but leaves PairA and MixA alone, so it can be evaluated
// without disturbing the stored parameters.
double TMixture::MixedAttraction(const TComponentVector& x, int n, double T) {
    double alpha[TComponentVector::Size + 1];
    for (int i = 1; i <= n; ++i) alpha[i] = AlphaFunction(i, T) * ComponentAc[i];
    double a = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double kij = i == j ? 0 : InteractionK(i, j);
            a += x[i] * x[j] * CheckedSqrt(alpha[i] * alpha[j]) * (1 - kij);
        }
    return a;
}

// The analytic temperature derivative of the a that MixedAttraction returns. Without
// withInteraction, k_ij is taken as 0 for every pair.
double TMixture::MixedAttractionSlope(const TComponentVector& x, int n, double T, bool withInteraction) {
    double alpha[TComponentVector::Size + 1], slope[TComponentVector::Size + 1];
    for (int i = 1; i <= n; ++i) {
        alpha[i] = AlphaFunction(i, T);
        slope[i] = AlphaDerivative(i, T);
    }
    double da = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double kij = (i == j || !withInteraction) ? 0 : InteractionK(i, j);
            const double root = CheckedSqrt(ComponentAc[i] * ComponentAc[j] / (alpha[i] * alpha[j]));
            // The product rule applied to the square root of the two attractions. For i = j the
            // term reduces to x_i^2 times ComponentAc times the slope of alpha.
            da += x[i] * x[j] * 0.5 * (1 - kij) * root * (alpha[i] * slope[j] + alpha[j] * slope[i]);
        }
    return da;
}

// One form covers several equations: c = 0 gives the denominator v (v + b), and c = b gives v^2 +
// 2 b v - b^2.
double TMixture::MixturePressure(const TComponentVector& x, int n, double v, double T) {
    MixParameters(x, n, T);
    const double a = MixA, b = MixB, c = MixC;
    return CheckedDivide(R * T, v - b) - CheckedDivide(a, v * (v + b) + c * (v - b));
}

// Substitutes v = Z R T / P into the pressure equation and stores the coefficients of the cubic,
// whose leading one is 1. With C = 0 they become -1, A - B - B^2 and -A B.
void TMixture::SetCubicCoefficients(const TComponentVector& x, int n, double P, double T) {
    MixParameters(x, n, T);
    const double RT = R * T;
    const double A = MixA * P / (RT * RT), B = MixB * P / RT, C = MixC * P / RT;
    ZCoefficient2 = C - 1;
    ZCoefficient1 = A - B - C - B * B - 2 * B * C;
    ZCoefficient0 = B * B * C + B * C - A * B;
}

// The largest root is the vapour. Where the cubic has a single real root, LiquidVolume returns
// this same volume.
double TMixture::VapourVolume(const TComponentVector& x, int n, double P, double T) {
    SetCubicCoefficients(x, n, P, T);
    double zMin, zMid, zMax;
    SolveCubic(zMin, zMid, zMax, 1, ZCoefficient2, ZCoefficient1, ZCoefficient0);
    return CheckedDivide(zMax * R * T, P);
}

double TMixture::LiquidVolume(const TComponentVector& x, int n, double P, double T) {
    SetCubicCoefficients(x, n, P, T);
    double zMin, zMid, zMax;
    SolveCubic(zMin, zMid, zMax, 1, ZCoefficient2, ZCoefficient1, ZCoefficient0);
    return CheckedDivide(zMin * R * T, P);
}

// The fugacity x_k P phi_k of component k in the phase whose volume is v. The pressure is
// recomputed from v, so the phase is fixed by the volume the caller passes.
double TMixture::ComponentFugacity(const TComponentVector& x, int k, int n, double v, double T) {
    const double P = MixturePressure(x, n, v, T);
    const double RT = R * T;
    const double Z = P * v / RT;
    MixParameters(x, n, T);
    const double a = MixA, b = MixB, c = MixC;
    const double B = b * P / RT;
    const double bk = ComponentB[k], ck = ComponentC[k];
    double Sk = 0;
    for (int j = 1; j <= n; ++j) Sk += x[j] * PairA(k, j);
    // Completing the square turns the denominator of the pressure equation into g^2 - N^2, which
    // is D below. With c = 0, N is b / 2 and L becomes ln((v + b) / v).
    const double N = CheckedSqrt((b + c) * (b + c) / 4 + b * c);
    const double g = v + (b + c) / 2;
    const double L = CheckedLn(CheckedDivide(g + N, g - N));
    const double D = g * g - N * N;
    const double RTlnPhi = -RT * CheckedLn(Z - B) + RT * CheckedDivide(bk, v - b) - CheckedDivide(Sk, N) * L +
                           CheckedDivide(a * (bk + ck), 2 * D) +
                           CheckedDivide(a, 8 * Power(N, 3)) * ((3 * b + c) * ck + (b + 3 * c) * bk) *
                               (L - CheckedDivide(2 * g * N, D));
    return x[k] * P * CheckedExp(RTlnPhi / RT);
}

// Adds P v and the departure from ideal-gas behaviour to the ideal-gas energy. As v grows the
// logarithm tends to 0 and only the ideal-gas part and P v remain.
double TMixture::MolarEnthalpy(const TComponentVector& x, int n, double v, double T) {
    const double P = MixturePressure(x, n, v, T);
    const double RT = R * T;
    const double Z = P * v / RT;
    // These are the values MixturePressure has just left for this x and T, so that call must come
    // first.
    const double b = MixB, c = MixC;
    const double N = CheckedSqrt((b + c) * (b + c) / 4 + b * c);
    const double gp = ((b + c) / 2 - N) * P / RT, fp = ((b + c) / 2 + N) * P / RT;
    const double a = AttractionParameter(x, n, T), da = AttractionDerivative(x, n, T);
    return P * v + IdealGasEnergy(x, n, T) + CheckedDivide(a - T * da, 2 * N) * CheckedLn(CheckedDivide(Z + gp, Z + fp));
}

double TMixture::MolarEntropy(const TComponentVector& x, int n, double v, double T) {
    const double P = MixturePressure(x, n, v, T);
    const double RT = R * T;
    const double Z = P * v / RT;
    const double b = MixB, c = MixC;
    const double B = b * P / RT;
    const double N = CheckedSqrt((b + c) * (b + c) / 4 + b * c);
    const double gp = ((b + c) / 2 - N) * P / RT, fp = ((b + c) / 2 + N) * P / RT;
    const double da = AttractionDerivative(x, n, T);
    double mixing = 0;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 1e-5) mixing += x[i] * std::log(x[i]);
    return R * CheckedLn(CheckedDivide(Z - B, P)) - CheckedDivide(da, 2 * N) * CheckedLn(CheckedDivide(Z + gp, Z + fp)) +
           IdealGasEntropy(x, n, T) - R * mixing;
}

double TMixture::VapourCp(const TComponentVector& x, int n, double P, double T) {
    return MolarCp(x, n, VapourVolume(x, n, P, T), T);
}

double TMixture::BubbleLiquidCp(const TComponentVector& x, int n, double T) {
    TComponentVector vapour;
    // The liquid volume needs the bubble pressure at T; the vapour composition found with it is
    // not used here.
    const double Pb = BubblePressure(x, n, T, vapour);
    if (Pb == ErrorValue) return ErrorValue;
    return MolarCp(x, n, LiquidVolume(x, n, Pb, T), T);
}

// cp = cv - T (dP/dT)_v^2 / (dP/dv)_T at one root of the cubic, by central
// differences of the equation at that volume.
double TMixture::MolarCp(const TComponentVector& x, int n, double v, double T) {
    const double dPdT = CentralDifference([&](double t) { return MixturePressure(x, n, v, t); }, T);
    // The pressure slope is negative in a stable phase, so the subtraction puts cp above cv.
    return MolarCv(x, n, v, T) - T * dPdT * dPdT / PressureSlope(x, n, v, T);
}

double TMixture::PressureSlope(const TComponentVector& x, int n, double v, double T) {
    return CentralDifference([&](double w) { return MixturePressure(x, n, w, T); }, v);
}

// The slope of u = h - P v at constant volume.
double TMixture::MolarCv(const TComponentVector& x, int n, double v, double T) {
    return CentralDifference([&](double t) { return MolarEnthalpy(x, n, v, t) - v * MixturePressure(x, n, v, t); }, T);
}

double TMixture::VapourSoundSpeed(const TComponentVector& x, int n, double P, double T) {
    // One volume serves both heat capacities and the slope, so all three refer to the same root.
    const double v = VapourVolume(x, n, P, T);
    const double cp = MolarCp(x, n, v, T);
    const double cv = MolarCv(x, n, v, T);
    // The molar mass that turns the blend's molar volumes into its specific ones.
    return CheckedSqrt(CheckedDivide(-v * v * CheckedDivide(cp, cv) * PressureSlope(x, n, v, T), FRMol));
}

// Mole-fraction averages of the component constants, written over whatever the four fields held.
void TMixture::ComputeMixtureConstants() {
    double tc = 0, pc = 0, vc = 0, m = 0;
    for (int i = 1; i <= Count(); ++i) {
        tc += Concentrations[i] * ComponentTc[i];
        pc += Concentrations[i] * ComponentPc[i];
        vc += Concentrations[i] * ComponentVc[i];
        m += Concentrations[i] * ComponentMolarMass[i];
    }
    FTck = tc;
    FPck = pc;
    FVck = vc;
    FRMol = m;
}

void TMixture::KeepConstructedConstants() {
    constructedComposition_ = Concentrations;
    constructedTck_ = FTck;
    constructedPck_ = FPck;
    constructedVck_ = FVck;
    constructedRMol_ = FRMol;
    constantsKept_ = true;
}

bool TMixture::AtConstructedComposition() const {
    // Exact comparison: a fraction that differs in its last bit counts as another composition.
    for (int i = 1; i <= Count(); ++i)
        if (Concentrations[i] != constructedComposition_[i]) return false;
    return true;
}

// Returning to the constructed composition restores its recorded constants, including fixed ones
// that averaging could not reproduce. Any other composition gets plain averages.
void TMixture::CompositionChanged() {
    if (constantsKept_ && AtConstructedComposition()) {
        FTck = constructedTck_;
        FPck = constructedPck_;
        FVck = constructedVck_;
        FRMol = constructedRMol_;
    } else {
        ComputeMixtureConstants();
    }
}

}  // namespace coldmere
