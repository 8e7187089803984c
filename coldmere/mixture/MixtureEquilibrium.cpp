// The iterations of the blends that the cubic does not answer directly: bubble and
// dew points, single-phase states from P with h or s, and the flashes. Newton steps
// on divided differences, solved with the LU helpers; non-convergence and singular
// Jacobians give ErrorValue in the main result.
#include <algorithm>
#include <cmath>
#include "coldmere/mixture/Mixture.h"

namespace coldmere {

namespace {

// The slope constant of the start estimates, K.
constexpr double StartSlope = 2500;

void CloseSum(TComponentVector& x, int n) {
    double sum = 0;
    for (int i = 1; i < n; ++i) sum += x[i];
    x[n] = 1 - sum;
}

bool Solve(TMatrix12 J, int size, TVector12& step) {
    TIndexVector12 indx;
    double d = 0;
    bool singular = false;
    LUDecompose(J, size, indx, d, singular);
    if (singular) return false;
    LUBackSubstitute(J, size, indx, step);
    return true;
}

// The blend's own saturation curves hold for the composition asked.
bool OwnCurvesFor(const TMixture& f, const TComponentVector& z, int n) {
    if (!f.OwnSaturationCurves()) return false;
    for (int i = 1; i <= n; ++i)
        if (z[i] != f.Concentrations[i]) return false;
    return true;
}

// A composition of one substance takes the single-substance branches.
bool IsBlend(const TComponentVector& z, int n) {
    for (int i = 1; i <= n; ++i)
        if (z[i] > 1e-6 && z[i] < 0.999999) return true;
    return false;
}

// How a bubble or dew routine differs from the others.
struct TSaturationKind {
    bool bubble;          // the given phase is the liquid
    bool atPressure;      // the unknown is T (P given)
    double mainStep;      // derivative step of T or P
    double fractionStep;  // derivative step of the incipient fractions
    double tolerance;     // on the undamped main step
    double damping;       // lambda = 1 - damping/j
    double preset;        // the first main step the test sees
};

constexpr TSaturationKind BubbleT{true, true, 0.001, 1e-5, 0.1, 0.9, 0.2};
constexpr TSaturationKind DewT{false, true, 0.001, 1e-5, 0.1, 0.8, 0.2};
constexpr TSaturationKind BubbleP{true, false, 100, 0.001, 1000, 0.9, 2000};
constexpr TSaturationKind DewP{false, false, 10, 1e-5, 100, 0.9, 200};

}  // namespace

namespace {

// The equilibrium residuals f_i^L(x) - f_i^V(y) at (P, T).
template <class TFluid>
void Residuals(TFluid& f, const TComponentVector& x, const TComponentVector& y, int n, double P, double T, double* F) {
    const double vL = f.LiquidVolume(x, n, P, T);
    const double vV = f.VapourVolume(y, n, P, T);
    for (int i = 1; i <= n; ++i) F[i] = f.ComponentFugacity(x, i, n, vL, T) - f.ComponentFugacity(y, i, n, vV, T);
}

// The tests of the bubble and dew iterations stop within 0.1 K (100 to 1000 Pa) of
// the point; full Newton steps from there take it to the precision of the equation,
// so that the bubble pressure at the bubble temperature of P gives P back. A step
// that fails, or that does not shrink, ends the refinement where it was.
template <class TNewton, class TLargest, class TTake>
void Refine(double& main, TComponentVector& other, TNewton newton, TLargest largestFraction, TTake take) {
    double previous = HUGE_VAL;
    for (int i = 0; i < 8; ++i) {
        const double keptMain = main;
        const TComponentVector keptOther = other;
        TVector12 step;
        bool failed = false;
        try {
            failed = !newton(step);
        } catch (const TArithmeticFault&) {
            failed = true;
        }
        const double size = failed ? HUGE_VAL : std::fabs(step[1]) / std::max(std::fabs(main), 1e-300);
        if (!(size < previous)) {
            main = keptMain;
            other = keptOther;
            return;
        }
        take(step, 1.0);
        previous = size;
        if (size < 1e-13 && largestFraction(step) < 1e-12) return;
    }
}

// The bubble and dew iterations: the given phase fixed, the unknown (T or P) and the
// incipient phase's fractions 1..n-1 varied.
double SaturationPoint(TMixture& f, const TSaturationKind& kind, TComponentVector given, int n, double fixed,
                       TComponentVector& incipient) {
    CloseSum(given, n);
    // Start estimates from each component's saturation line through its critical point.
    auto Tsat = [&](int i, double P) { return 1 / (1 / f.ComponentTc[i] - std::log(P / f.ComponentPc[i]) / StartSlope); };
    auto Psat = [&](int i, double T) { return f.ComponentPc[i] * std::exp(StartSlope * (1 / f.ComponentTc[i] - 1 / T)); };
    double main = 0;
    TComponentVector other;
    if (kind.atPressure) {
        const double P = fixed;
        for (int i = 1; i <= n; ++i) main += given[i] * Tsat(i, P);
        for (int i = 1; i < n; ++i) other[i] = kind.bubble ? given[i] * Psat(i, main) / P : P * given[i] / Psat(i, main);
    } else {
        const double T = fixed;
        for (int i = 1; i <= n; ++i) main += given[i] * Psat(i, T);
        if (kind.bubble) {
            for (int i = 1; i < n; ++i) other[i] = given[i] * Psat(i, T) / main;
        } else {
            // The dew liquid starts richer in the heavier components, as at a given P:
            // a liquid equal to the vapour is itself a solution of the equations
            // wherever the cubic has one root, and the iteration would stop on it.
            double sum = 0;
            for (int i = 1; i <= n; ++i) sum += given[i] / Psat(i, T);
            for (int i = 1; i < n; ++i) other[i] = given[i] / Psat(i, T) / sum;
        }
    }
    CloseSum(other, n);
    auto residuals = [&](double value, const TComponentVector& varied, double* F) {
        const double T = kind.atPressure ? value : fixed, P = kind.atPressure ? fixed : value;
        if (kind.bubble)
            Residuals(f, given, varied, n, P, T, F);
        else
            Residuals(f, varied, given, n, P, T, F);
    };
    // One Newton step from (main, other): the undamped step into step; false for a
    // singular Jacobian.
    auto newton = [&](TVector12& step) {
        double F[TComponentVector::Size + 1], G[TComponentVector::Size + 1];
        TMatrix12 J;
        residuals(main, other, F);
        residuals(main + kind.mainStep, other, G);
        for (int i = 1; i <= n; ++i) J(i, 1) = (G[i] - F[i]) / kind.mainStep;
        for (int k = 1; k < n; ++k) {
            TComponentVector moved = other;
            moved[k] += kind.fractionStep;
            moved[n] -= kind.fractionStep;
            residuals(main, moved, G);
            for (int i = 1; i <= n; ++i) J(i, k + 1) = (G[i] - F[i]) / kind.fractionStep;
        }
        for (int i = 1; i <= n; ++i) step[i] = -F[i];
        return Solve(J, n, step);
    };
    auto largestFraction = [&](const TVector12& step) {
        double largest = 0;
        for (int k = 1; k < n; ++k) largest = std::max(largest, std::fabs(step[k + 1]));
        return largest;
    };
    auto take = [&](const TVector12& step, double lambda) {
        main += lambda * step[1];
        for (int k = 1; k < n; ++k) other[k] += lambda * step[k + 1];
        CloseSum(other, n);
    };
    double mainStep = kind.preset, fractionStep = 0.002;
    int j = 1;
    while ((std::fabs(mainStep) > kind.tolerance || fractionStep > 0.001) && j <= 25) {
        TVector12 step;
        if (!newton(step)) {
            incipient = other;
            return ErrorValue;
        }
        mainStep = step[1];
        fractionStep = largestFraction(step);
        take(step, 1 - kind.damping / j);
        ++j;
    }
    incipient = other;
    if (j > 25) return ErrorValue;
    Refine(main, other, newton, largestFraction, take);
    incipient = other;
    // Two phases of one volume are the trivial solution, not a saturation point.
    const double T = kind.atPressure ? main : fixed, P = kind.atPressure ? fixed : main;
    const TComponentVector& liquid = kind.bubble ? given : other;
    const TComponentVector& vapour = kind.bubble ? other : given;
    const double vL = f.LiquidVolume(liquid, n, P, T), vV = f.VapourVolume(vapour, n, P, T);
    if (!(std::fabs(vV - vL) > 1e-6 * std::fabs(vV))) return ErrorValue;
    return main;
}

}  // namespace

double TMixture::BubbleTemperature(TComponentVector x, int n, double P, TComponentVector& y) {
    return SaturationPoint(*this, BubbleT, x, n, P, y);
}
double TMixture::DewTemperature(TComponentVector y, int n, double P, TComponentVector& x) {
    return SaturationPoint(*this, DewT, y, n, P, x);
}
double TMixture::BubblePressure(TComponentVector x, int n, double T, TComponentVector& y) {
    return SaturationPoint(*this, BubbleP, x, n, T, y);
}
double TMixture::DewPressure(TComponentVector y, int n, double T, TComponentVector& x) {
    return SaturationPoint(*this, DewP, y, n, T, x);
}

namespace {

// T and v of a single-phase state from P and s (entropy) or h: Newton on (T, v)
// with the fluid's own derivatives.
void SinglePhaseTV(TMixture& f, bool entropy, const TComponentVector& z, int n, double P, double given, double& T,
                   double& v) {
    double Tc = 0;
    for (int i = 1; i <= n; ++i) Tc += z[i] * f.ComponentTc[i];
    double t = entropy ? Tc : 0.8 * Tc;
    double vol = TMixture::R * t / P;
    const double volumeTolerance = 1e-4 * vol;
    const double M = f.RMol();
    const int damped = entropy ? 10 : 9;
    const double residualTolerance = entropy ? 1.0 : 100;
    for (int i = 0; i <= 50; ++i) {
        const double V = vol / M;
        const double FT = (entropy ? f.DSDT(t, V) : f.DHDT(t, V)) * M;
        const double Fv = entropy ? f.DSDV(t, V) : f.DHDV(t, V);
        const double GT = f.DPDT(t, V);
        const double Gv = f.DPDV(t, V) / M;
        const double F = (entropy ? f.MolarEntropy(z, n, vol, t) : f.MolarEnthalpy(z, n, vol, t)) - given;
        const double G = f.MixturePressure(z, n, vol, t) - P;
        const double det = FT * Gv - Fv * GT;
        const double lambda = i <= damped ? 0.2 : 1.0;
        const double dT = -lambda * CheckedDivide(F * Gv - G * Fv, det);
        const double dv = -lambda * CheckedDivide(G * FT - F * GT, det);
        if (std::fabs(dT) < 0.01 && std::fabs(dv) < volumeTolerance && std::fabs(G) / P < 1e-4 &&
            std::fabs(F) < residualTolerance) {
            T = t + dT;
            v = vol + dv;
            return;
        }
        t += dT;
        vol += dv;
    }
    T = ErrorValue;
    v = ErrorValue;
}

}  // namespace

void TMixture::TVFromPS(const TComponentVector& z, int n, double P, double s, double& T, double& v) {
    SinglePhaseTV(*this, true, z, n, P, s, T, v);
}
void TMixture::TVFromPH(const TComponentVector& z, int n, double P, double h, double& T, double& v) {
    SinglePhaseTV(*this, false, z, n, P, h, T, v);
}

namespace {

// The flash from P with h or s (caloric): the value of that property of phase x at
// its volume of the given kind.
struct TCaloric {
    TMixture& f;
    bool entropy;
    double operator()(const TComponentVector& x, int n, double v, double T) const {
        return entropy ? f.MolarEntropy(x, n, v, T) : f.MolarEnthalpy(x, n, v, T);
    }
};

// The single-phase loop on one variable (T with P fixed, or P with T fixed): the
// caloric value of z in the chosen phase meets the given one. Counts its iterations.
double SinglePhaseLoop(TMixture& f, const TCaloric& caloric, const TComponentVector& z, int n, double given,
                       double start, bool liquid, bool onTemperature, double fixed, int dampedIterations,
                       int& counter) {
    const double step = onTemperature ? 0.001 : 10, tolerance = onTemperature ? 0.01 : 100;
    auto residual = [&](double value) {
        const double T = onTemperature ? value : fixed, P = onTemperature ? fixed : value;
        const double v = liquid ? f.LiquidVolume(z, n, P, T) : f.VapourVolume(z, n, P, T);
        return given - caloric(z, n, v, T);
    };
    double value = start, change = 2 * tolerance;
    counter = 0;
    while (std::fabs(change) > tolerance && counter < 50) {
        const double F = residual(value);
        const double slope = (residual(value + step) - F) / step;
        change = -CheckedDivide(F, slope);
        value += (counter < dampedIterations ? 0.2 : 1.0) * change;
        ++counter;
    }
    return value;
}

// The two-phase Newton on the unknown (T or P), x_1..x_{n-1} and y_1..y_{n-1}: equal
// fugacities and the lever rule with the caloric value.
bool TwoPhaseNewton(TMixture& f, const TCaloric& caloric, const TComponentVector& z, int n, double given,
                    bool onTemperature, double fixed, double& value, double& q, TComponentVector& x,
                    TComponentVector& y, int& counter) {
    const double mainStep = onTemperature ? 0.001 : 10, tolerance = onTemperature ? 0.01 : 100;
    const int size = 2 * n - 1;
    auto residuals = [&](double main, const TComponentVector& xl, const TComponentVector& yv, double* R, double& cL,
                         double& cV) {
        const double T = onTemperature ? main : fixed, P = onTemperature ? fixed : main;
        const double vL = f.LiquidVolume(xl, n, P, T), vV = f.VapourVolume(yv, n, P, T);
        cL = caloric(xl, n, vL, T);
        cV = caloric(yv, n, vV, T);
        for (int i = 1; i <= n; ++i)
            R[i] = f.ComponentFugacity(xl, i, n, vL, T) - f.ComponentFugacity(yv, i, n, vV, T);
        for (int i = 1; i < n; ++i) R[n + i] = (given - cL) * (yv[i] - xl[i]) - (cV - cL) * (z[i] - xl[i]);
    };
    double change = 2 * tolerance, xChange = 2e-5, yChange = 2e-5;
    counter = 1;
    while ((std::fabs(change) > tolerance || xChange > 1e-5 || yChange > 1e-5) && counter < 50) {
        CloseSum(x, n);
        CloseSum(y, n);
        double R0[TMatrix12::Size + 1], R1[TMatrix12::Size + 1], cL = 0, cV = 0, unused1 = 0, unused2 = 0;
        TMatrix12 J;
        residuals(value, x, y, R0, cL, cV);
        residuals(value + mainStep, x, y, R1, unused1, unused2);
        for (int i = 1; i <= size; ++i) J(i, 1) = (R1[i] - R0[i]) / mainStep;
        for (int k = 1; k < n; ++k) {
            TComponentVector moved = x;
            moved[k] += 1e-8;
            moved[n] -= 1e-8;
            residuals(value, moved, y, R1, unused1, unused2);
            for (int i = 1; i <= size; ++i) J(i, 1 + k) = (R1[i] - R0[i]) / 1e-8;
            moved = y;
            moved[k] += 1e-8;
            moved[n] -= 1e-8;
            residuals(value, x, moved, R1, unused1, unused2);
            for (int i = 1; i <= size; ++i) J(i, n + k) = (R1[i] - R0[i]) / 1e-8;
        }
        TVector12 step;
        for (int i = 1; i <= size; ++i) step[i] = -R0[i];
        if (!Solve(J, size, step)) return false;
        // Temperature steps undamped; the pressure form damps every variable.
        const double lambda = onTemperature ? 1.0 : 1 - 0.9 / counter;
        change = step[1];
        xChange = yChange = 0;
        for (int k = 1; k < n; ++k) {
            xChange = std::max(xChange, std::fabs(step[1 + k]));
            yChange = std::max(yChange, std::fabs(step[n + k]));
        }
        value += lambda * step[1];
        for (int k = 1; k < n; ++k) {
            x[k] += lambda * step[1 + k];
            y[k] += lambda * step[n + k];
        }
        CloseSum(x, n);
        CloseSum(y, n);
        q = CheckedDivide(given - cL, cV - cL);
        ++counter;
    }
    return true;
}

}  // namespace

namespace {

// The flashes from P (T unknown) or from T (P unknown) with h or s. The two-phase
// iteration solves the equation of state between its own bubble and dew points; a
// blend with saturation curves of its own has its two-phase span between those
// curves' points instead, and the iteration's span is stretched onto it (the caloric
// value given and the temperature or pressure found, both linearly), so that each
// end of the span is the state the saturation functions give.
void CaloricFlash(TMixture& f, bool entropy, bool onTemperature, const TComponentVector& z, int n, double fixed,
                  double given, double& value, double& q, TComponentVector& x, TComponentVector& y) {
    const TCaloric caloric{f, entropy};
    TComponentVector yb, xd;
    const double bubbleEq = onTemperature ? f.BubbleTemperature(z, n, fixed, yb) : f.BubblePressure(z, n, fixed, yb);
    const double dewEq = onTemperature ? f.DewTemperature(z, n, fixed, xd) : f.DewPressure(z, n, fixed, xd);
    double bubble = bubbleEq, dew = dewEq;
    if (OwnCurvesFor(f, z, n)) {
        bubble = onTemperature ? f.TBubP(fixed, -1) : f.PBubT(fixed);
        dew = onTemperature ? f.TDewP(fixed, -1) : f.PDewT(fixed);
    }
    if (bubbleEq == ErrorValue || dewEq == ErrorValue || bubble == ErrorValue || dew == ErrorValue) {
        value = q = ErrorValue;
        x = y = z;
        return;
    }
    // The caloric value of the blend as saturated liquid or vapour at a point.
    auto saturated = [&](bool liquid, double point) {
        const double T = onTemperature ? point : fixed, P = onTemperature ? fixed : point;
        return caloric(z, n, liquid ? f.LiquidVolume(z, n, P, T) : f.VapourVolume(z, n, P, T), T);
    };
    const double cb = saturated(true, bubble), cd = saturated(false, dew);
    const double qSingle = CheckedDivide(given - cb, cd - cb);
    int counter = 0;
    x = y = z;
    q = qSingle;
    const bool blend = IsBlend(z, n);
    auto narrow = [&](double b, double d) { return onTemperature ? d - b < 0.1 : b - d < 100; };
    if (given == cb) {
        // The saturated liquid itself: its bubble point, with the incipient vapour.
        value = bubble;
        q = 0;
        y = yb;
    } else if (given < cb) {
        value = SinglePhaseLoop(f, caloric, z, n, given, bubble, true, onTemperature, fixed, blend ? 2 : 3, counter);
    } else if (given >= cd) {
        value = SinglePhaseLoop(f, caloric, z, n, given, dew, false, onTemperature, fixed, 3, counter);
    } else if (!blend) {
        value = bubble;
    } else if (narrow(bubble, dew) || narrow(bubbleEq, dewEq)) {
        // A near-azeotrope: between its bubble and dew points by the quality, so that
        // each end meets the single-phase states beside it.
        value = bubble + q * (dew - bubble);
    } else {
        const bool stretched = bubble != bubbleEq || dew != dewEq;
        const double cbEq = stretched ? saturated(true, bubbleEq) : cb;
        const double cdEq = stretched ? saturated(false, dewEq) : cd;
        const double onEquation = cbEq + (given - cb) * CheckedDivide(cdEq - cbEq, cd - cb);
        value = (bubbleEq + dewEq) / 2;
        x = xd;
        y = yb;
        if (!TwoPhaseNewton(f, caloric, z, n, onEquation, onTemperature, fixed, value, q, x, y, counter)) {
            value = q = ErrorValue;
            return;
        }
        if (stretched) value = bubble + (value - bubbleEq) * CheckedDivide(dew - bubble, dewEq - bubbleEq);
    }
    if (counter >= 50) value = q = ErrorValue;
}

}  // namespace

void TMixture::MixFlashPH(TComponentVector z, int n, double P, double h, double& T, double& q, TComponentVector& x,
                          TComponentVector& y) {
    CaloricFlash(*this, false, true, z, n, P, h, T, q, x, y);
}
void TMixture::MixFlashPS(TComponentVector z, int n, double P, double s, double& T, double& q, TComponentVector& x,
                          TComponentVector& y) {
    CaloricFlash(*this, true, true, z, n, P, s, T, q, x, y);
}
void TMixture::MixFlashTH(TComponentVector z, int n, double T, double h, double& P, double& q, TComponentVector& x,
                          TComponentVector& y) {
    CaloricFlash(*this, false, false, z, n, T, h, P, q, x, y);
}

void TMixture::MixFlashTP(TComponentVector z, int n, double T, double P, double& q, TComponentVector& x,
                          TComponentVector& y) {
    TComponentVector yb, xd;
    const double PbEq = BubblePressure(z, n, T, yb);
    const double PdEq = DewPressure(z, n, T, xd);
    // A blend's own curves bound its two-phase span; the iteration runs on the
    // equation's span, stretched onto it (as in the flashes above).
    const bool own = OwnCurvesFor(*this, z, n);
    const double Pb = own ? PBubT(T) : PbEq, Pd = own ? PDewT(T) : PdEq;
    x = y = z;
    q = ErrorValue;
    if (Pb == ErrorValue || Pd == ErrorValue || PbEq == ErrorValue || PdEq == ErrorValue || P >= Pb || P <= Pd) return;
    if (!IsBlend(z, n)) {
        q = 0.5;
        return;
    }
    if (std::fabs(Pb - Pd) < 100 || std::fabs(PbEq - PdEq) < 100) return;
    P = PdEq + (P - Pd) * CheckedDivide(PbEq - PdEq, Pb - Pd);
    TComponentVector xl = xd, yv = yb;
    double quality = CheckedDivide(z[1] - xl[1], yv[1] - xl[1]);
    const int size = 2 * n - 1;
    auto fugacities = [&](const TComponentVector& a, const TComponentVector& b, double* F) {
        Residuals(*this, a, b, n, P, T, F);
    };
    double dq = 0.1, dx = 0.1, dy = 0.1;
    int J = 1;
    while ((std::fabs(dq) > 1e-4 || dx > 1e-4 || dy > 1e-4) && J < 100) {
        CloseSum(xl, n);
        CloseSum(yv, n);
        double F[TMatrix12::Size + 1], G[TMatrix12::Size + 1];
        TMatrix12 Jac;
        fugacities(xl, yv, F);
        // Columns of the liquid fractions, then of the vapour fractions.
        for (int side = 0; side < 2; ++side)
            for (int k = 1; k < n; ++k) {
                TComponentVector moved = side == 0 ? xl : yv;
                moved[k] += 1e-7;
                moved[n] -= 1e-7;
                fugacities(side == 0 ? moved : xl, side == 0 ? yv : moved, G);
                for (int i = 1; i <= n; ++i) Jac(i, side * (n - 1) + k) = (G[i] - F[i]) / 1e-7;
            }
        TVector12 step;
        for (int i = 1; i <= n; ++i) step[i] = -F[i];
        for (int i = 1; i < n; ++i) {
            Jac(n + i, i) = 1 - quality;
            Jac(n + i, n - 1 + i) = quality;
            Jac(n + i, size) = yv[i] - xl[i];
            step[n + i] = -((1 - quality) * xl[i] + quality * yv[i] - z[i]);
        }
        if (!Solve(Jac, size, step)) {
            q = ErrorValue;
            return;
        }
        dx = dy = 0;
        for (int k = 1; k < n; ++k) {
            dx = std::max(dx, std::fabs(step[k]));
            dy = std::max(dy, std::fabs(step[n - 1 + k]));
        }
        dq = step[size];
        const double lambda = 1 - 0.9 / J;
        for (int k = 1; k < n; ++k) {
            xl[k] += lambda * step[k];
            yv[k] += lambda * step[n - 1 + k];
        }
        quality += lambda * dq;
        CloseSum(xl, n);
        CloseSum(yv, n);
        ++J;
    }
    x = xl;
    y = yv;
    q = J > 99 ? ErrorValue : quality;
}

}  // namespace coldmere
