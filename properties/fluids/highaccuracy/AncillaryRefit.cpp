#include "properties/fluids/highaccuracy/AncillaryRefit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace qel::highaccuracy {

namespace {

// A root of f between a and b (f(a), f(b) of opposite signs), down to a relative
// width of about 1e-17.
Real Bracketed(const std::function<Real(Real)>& f, Real a, Real b, Real fa, Real fb) {
    return IllinoisZero(f, a, b, fa, fb, 0, 1E-17L, 300).x;
}

// Gibbs energy / (R T) less 1 at (tau, delta).
Real ReducedGibbs(const HelmholtzEquation& f, Real tau, Real delta) {
    return f.Phi0(tau, delta) + f.PhiR(tau, delta) + delta * f.PhiRDelta(tau, delta);
}


Real Evaluate(const AncillaryShape& shape, const AncillaryFluidData& fluid, std::span<const Real> n,
              const FitSample& s, bool isPressure) {
    const AncillaryEquation eq{shape, n};
    return isPressure ? EvaluatePressureAncillary(eq, fluid, s.T) : EvaluateDensityAncillary(eq, fluid, s.T, s.Psat);
}

// Relative deviations of the form from the samples.
std::vector<Real> Deviations(const AncillaryShape& shape, const AncillaryFluidData& fluid, std::span<const Real> n,
                             std::span<const FitSample> samples, bool isPressure) {
    std::vector<Real> r;
    r.reserve(samples.size());
    for (const FitSample& s : samples) r.push_back(Evaluate(shape, fluid, n, s, isPressure) / s.Value - 1);
    return r;
}

Real SumOfSquares(const std::vector<Real>& r, const std::vector<Real>& w) {
    Real sum = 0;
    for (std::size_t i = 0; i < r.size(); ++i) sum += std::isfinite(r[i]) ? w[i] * r[i] * r[i] : 1E30L;
    return sum;
}

Real Worst(const std::vector<Real>& r) {
    Real worst = 0;
    for (Real x : r) worst = std::isfinite(x) ? std::fmax(worst, std::fabs(x)) : 1E30L;
    return worst;
}

// The Jacobian of the relative deviations by the coefficients (forward differences).
std::vector<Real> Jacobian(const AncillaryShape& shape, const AncillaryFluidData& fluid,
                           std::span<const FitSample> samples, bool isPressure, const std::vector<Real>& n,
                           const std::vector<Real>& r) {
    const int cols = static_cast<int>(n.size()), rows = static_cast<int>(samples.size());
    std::vector<Real> jac(static_cast<std::size_t>(rows * cols));
    for (int j = 0; j < cols; ++j) {
        std::vector<Real> moved = n;
        const Real h = 1E-7L * std::fmax(std::fabs(n[j]), 1E-3L);
        moved[j] += h;
        const std::vector<Real> rj = Deviations(shape, fluid, moved, samples, isPressure);
        for (int i = 0; i < rows; ++i) jac[i * cols + j] = (rj[i] - r[i]) / h;
    }
    return jac;
}

// The step of the weighted relative deviations, damped by lambda times each
// coefficient's own scale (Levenberg-Marquardt; lambda 0 is the Gauss-Newton step);
// false when singular.
bool DampedStep(const std::vector<Real>& jac, const std::vector<Real>& r, const std::vector<Real>& w, int cols,
                Real lambda, std::vector<Real>& step) {
    const int rows = static_cast<int>(r.size());
    const int extra = lambda > 0 ? cols : 0;
    std::vector<Real> a(static_cast<std::size_t>((rows + extra) * cols), 0), b(static_cast<std::size_t>(rows + extra), 0);
    for (int i = 0; i < rows; ++i) {
        const Real root = std::sqrt(w[i]);
        for (int j = 0; j < cols; ++j) a[i * cols + j] = root * jac[i * cols + j];
        b[i] = -root * r[i];
    }
    for (int j = 0; j < extra; ++j) {
        Real norm = 0;
        for (int i = 0; i < rows; ++i) norm += w[i] * jac[i * cols + j] * jac[i * cols + j];
        a[(rows + j) * cols + j] = std::sqrt(lambda * norm);
    }
    return SolveLeastSquares(a, b, rows + extra, cols, step);
}

bool GaussNewtonStep(const std::vector<Real>& jac, const std::vector<Real>& r, const std::vector<Real>& w, int cols,
                     std::vector<Real>& step) {
    return DampedStep(jac, r, w, cols, 0, step);
}

// Damped Gauss-Newton steps on the relative deviations themselves, each kept only when
// it lowers their weighted sum of squares (the linearised fit weighs the rational
// forms differently, and can start them far off).
void Polish(const AncillaryShape& shape, const AncillaryFluidData& fluid, std::span<const FitSample> samples,
            bool isPressure, const std::vector<Real>& w, std::vector<Real>& n) {
    const int cols = static_cast<int>(n.size());
    std::vector<Real> r = Deviations(shape, fluid, n, samples, isPressure);
    Real best = SumOfSquares(r, w);
    Real lambda = 1E-4L;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const std::vector<Real> jac = Jacobian(shape, fluid, samples, isPressure, n, r);
        bool moved = false, done = false;
        for (int attempt = 0; attempt < 12 && !moved; ++attempt) {
            std::vector<Real> step;
            if (!DampedStep(jac, r, w, cols, lambda, step)) return;
            std::vector<Real> trial = n;
            for (int j = 0; j < cols; ++j) trial[j] += step[j];
            const std::vector<Real> rt = Deviations(shape, fluid, trial, samples, isPressure);
            const Real sum = SumOfSquares(rt, w);
            if (sum < best) {
                done = best - sum <= 1E-12L * best;
                best = sum;
                n = trial;
                r = rt;
                moved = true;
                lambda = std::fmax(lambda / 10, 1E-12L);
            } else {
                lambda *= 10;
            }
        }
        if (!moved || done) return;
    }
}

// The least worst relative deviation, by Lawson's reweighting: each round fits the
// weighted squares and then moves weight towards the samples that deviate most, which
// drives the fit to the equal-ripple one. Keeps the coefficients with the least worst
// deviation met on the way.
void LeastWorst(const AncillaryShape& shape, const AncillaryFluidData& fluid, std::span<const FitSample> samples,
                bool isPressure, std::vector<Real>& n) {
    const int cols = static_cast<int>(n.size()), rows = static_cast<int>(samples.size());
    std::vector<Real> w(static_cast<std::size_t>(rows), 1.0L / rows);
    std::vector<Real> current = n;
    // The deviations of the current coefficients, kept from one step to the next.
    std::vector<Real> r = Deviations(shape, fluid, current, samples, isPressure);
    Real bestWorst = Worst(r);
    for (int round = 0; round < 1000; ++round) {
        // One Gauss-Newton step of the weighted squares per round, a few at the start.
        for (int inner = 0; inner < (round == 0 ? 5 : 1); ++inner) {
            std::vector<Real> step;
            if (!GaussNewtonStep(Jacobian(shape, fluid, samples, isPressure, current, r), r, w, cols, step)) return;
            for (int j = 0; j < cols; ++j) current[j] += step[j];
            r = Deviations(shape, fluid, current, samples, isPressure);
        }
        const Real worst = Worst(r);
        if (worst < bestWorst) {
            bestWorst = worst;
            n = current;
        }
        Real total = 0;
        for (int i = 0; i < rows; ++i) total += w[i] * std::fabs(r[i]);
        if (!(total > 0) || !std::isfinite(total)) return;
        for (int i = 0; i < rows; ++i) w[i] = w[i] * std::fabs(r[i]) / total;
    }
}

std::string Number(Real x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Lg", x);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text + "L";
}

std::string Percent(Real x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2Le", x);
    return buffer;
}

std::string Kelvin(Real x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3Lf K", x);
    return buffer;
}

}  // namespace

bool SolveLeastSquares(std::vector<Real> a, std::vector<Real> b, int rows, int cols, std::vector<Real>& p) {
    if (rows < cols) return false;
    for (int k = 0; k < cols; ++k) {
        Real norm = 0;
        for (int i = k; i < rows; ++i) norm += a[i * cols + k] * a[i * cols + k];
        norm = std::sqrt(norm);
        if (norm == 0) return false;
        const Real alpha = a[k * cols + k] > 0 ? -norm : norm;
        std::vector<Real> v(rows, 0);
        for (int i = k; i < rows; ++i) v[i] = a[i * cols + k];
        v[k] -= alpha;
        Real vv = 0;
        for (int i = k; i < rows; ++i) vv += v[i] * v[i];
        if (vv == 0) continue;
        for (int j = k; j < cols; ++j) {
            Real s = 0;
            for (int i = k; i < rows; ++i) s += v[i] * a[i * cols + j];
            s = 2 * s / vv;
            for (int i = k; i < rows; ++i) a[i * cols + j] -= s * v[i];
        }
        Real s = 0;
        for (int i = k; i < rows; ++i) s += v[i] * b[i];
        s = 2 * s / vv;
        for (int i = k; i < rows; ++i) b[i] -= s * v[i];
    }
    p.assign(cols, 0);
    for (int k = cols - 1; k >= 0; --k) {
        Real s = b[k];
        for (int j = k + 1; j < cols; ++j) s -= a[k * cols + j] * p[j];
        if (a[k * cols + k] == 0) return false;
        p[k] = s / a[k * cols + k];
    }
    return true;
}

bool SolveEqualArea(const HelmholtzEquation& fluid, Real T, EqualAreaPoint& point) {
    const HelmholtzConstants& c = fluid.Constants();
    if (!(T > 0) || !(T < c.TCritical)) return false;
    const Real tau = c.TCritical / T, rhoC = 1 / c.VCritical;
    auto pressure = [&](Real delta) { return fluid.EquationPressure(T, delta * rhoC); };
    // The isotherm on a grid: logarithmic up to 1e-2 rho_c, then even steps to 5 rho_c.
    std::vector<Real> deltas, ps;
    for (int i = 0; i <= 360; ++i) deltas.push_back(std::pow(10.0L, -20 + i * 18.0L / 360));
    for (int i = 1; i <= 4990; ++i) deltas.push_back(0.01L + i * 0.001L);
    for (Real d : deltas) ps.push_back(pressure(d));
    const int count = static_cast<int>(deltas.size());
    int top = -1;  // the vapour spinodal: the first local maximum
    for (int i = 1; i + 1 < count; ++i) {
        if (!std::isfinite(ps[i])) return false;
        if (ps[i] > ps[i - 1] && ps[i] >= ps[i + 1]) {
            top = i;
            break;
        }
    }
    if (top < 0) return false;
    // The liquid branch ends where the isotherm last rises: far beyond the liquid
    // densities of its range an equation may fall again.
    int end = count - 1;
    while (end > top && !(ps[end - 1] < ps[end])) --end;
    int bottom = end;  // the liquid spinodal: the last local minimum before it
    while (bottom > top && ps[bottom - 1] < ps[bottom]) --bottom;
    if (bottom <= top) return false;
    // Far inside the two-phase region an equation may swing to pressures above any
    // the liquid branch reaches on the grid; the search stays below both.
    const Real pMax = std::fmin(ps[top], ps[end]), pMin = std::fmax(ps[bottom], ps[1]);
    if (!(pMin < pMax)) return false;

    auto rootOn = [&](int from, int to, Real p) {
        int i = from;
        while (i < to && ps[i + 1] < p) ++i;
        auto f = [&](Real d) { return pressure(d) - p; };
        return Bracketed(f, deltas[i], deltas[i + 1], ps[i] - p, ps[i + 1] - p);
    };
    Real dL = 0, dV = 0;
    auto gibbsGap = [&](Real lnP) {
        const Real p = std::exp(lnP);
        dV = rootOn(0, top, p);
        dL = rootOn(bottom, end, p);
        return ReducedGibbs(fluid, tau, dL) - ReducedGibbs(fluid, tau, dV);
    };
    const Real lo = std::log(pMin) + 1E-12L, hi = std::log(pMax) - 1E-12L;
    const Real gLo = gibbsGap(lo), gHi = gibbsGap(hi);
    if (!(gLo > 0) || !(gHi < 0)) return false;
    const Real lnP = Bracketed(gibbsGap, lo, hi, gLo, gHi);
    gibbsGap(lnP);
    point = EqualAreaPoint{T, std::exp(lnP), dL * rhoC, dV * rhoC};
    return std::isfinite(point.P) && point.RhoLiquid > point.RhoVapour;
}

AncillaryFit FitAncillaryShape(const AncillaryShape& shape, const AncillaryFluidData& fluid,
                               std::span<const FitSample> samples, bool isPressure, FitCriterion criterion) {
    AncillaryFit fit;
    const int cols = LinearParameterCount(shape);
    if (cols == 0 || cols > 16) return fit;
    std::vector<Real> a, b;
    int rows = 0;
    for (const FitSample& s : samples) {
        LinearisedPoint point;
        if (!Linearise(shape, fluid, s.T, s.Value, s.Psat, point)) continue;
        for (int j = 0; j < cols; ++j) a.push_back(point.Weight * point.Phi[j]);
        b.push_back(point.Weight * point.G);
        ++rows;
    }
    std::vector<Real> p;
    if (!SolveLeastSquares(a, b, rows, cols, p)) return fit;
    fit.N.assign(static_cast<std::size_t>(CoefficientCount(shape)), 0);
    CoefficientsFromLinear(shape, p, fit.N);
    Polish(shape, fluid, samples, isPressure, std::vector<Real>(samples.size(), 1.0L), fit.N);
    if (criterion == FitCriterion::LeastWorst) LeastWorst(shape, fluid, samples, isPressure, fit.N);
    const std::vector<Real> r = Deviations(shape, fluid, fit.N, samples, isPressure);
    fit.Ok = true;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (!std::isfinite(r[i])) fit.Ok = false;
        if (!(std::fabs(r[i]) <= fit.WorstDeviation)) {
            fit.WorstDeviation = std::fabs(r[i]);
            fit.WorstT = samples[i].T;
        }
    }
    return fit;
}

RefitOutcome RefitAncillaries(const HelmholtzEquation& fluid, const AncillaryShapes& shapes, int points) {
    RefitChoices choices;
    choices.Points = points;
    return RefitAncillaries(fluid, shapes, choices);
}

RefitOutcome RefitAncillaries(const HelmholtzEquation& fluid, const AncillaryShapes& shapes,
                              const RefitChoices& choices) {
    RefitOutcome outcome;
    const HelmholtzConstants& c = fluid.Constants();
    const int points = choices.Points;
    const Real thetaHigh = 1 - c.TMin / c.TCritical, thetaLow = choices.ThetaNearest;
    std::vector<EqualAreaPoint> line;
    for (int j = 0; j < points; ++j) {
        const Real s = static_cast<Real>(j) / (points - 1);
        // Denser towards the critical point, where the line bends most, or even in T.
        const Real step = choices.DenserNearCritical ? s * s : s;
        const Real T = c.TCritical * (1 - (thetaLow + (thetaHigh - thetaLow) * step));
        EqualAreaPoint point;
        if (!SolveEqualArea(fluid, T, point)) {
            outcome.FailedT = T;
            return outcome;
        }
        line.push_back(point);
    }
    outcome.Line = line;
    outcome.Criterion = choices.Criterion;
    outcome.TLow = line.back().T;
    outcome.THigh = line.front().T;
    outcome.Points = points;
    const AncillaryFluidData data = AncillaryDataOf(fluid);

    std::vector<FitSample> pressures;
    for (const EqualAreaPoint& p : line) pressures.push_back({p.T, p.P, p.P});
    outcome.Pressure = FitAncillaryShape(shapes.Pressure, data, pressures, true, choices.Criterion);
    // The density forms that read the vapour pressure read the fitted one.
    std::span<const Real> pn = outcome.Pressure.N;
    const AncillaryEquation pressureEq{shapes.Pressure, pn};
    std::vector<FitSample> liquids, vapours;
    for (const EqualAreaPoint& p : line) {
        const Real psat = EvaluatePressureAncillary(pressureEq, data, p.T);
        liquids.push_back({p.T, p.RhoLiquid, psat});
        // A vapour density of the ideal gas is not fitted.
        if (!(shapes.Vapour.IdealGasUpTo > 0 && p.T <= shapes.Vapour.IdealGasUpTo))
            vapours.push_back({p.T, p.RhoVapour, psat});
    }
    const bool pressureFitted = CoefficientCount(shapes.Pressure) == 0 || outcome.Pressure.Ok;
    outcome.Liquid = FitAncillaryShape(shapes.Liquid, data, liquids, false, choices.Criterion);
    outcome.Vapour = FitAncillaryShape(shapes.Vapour, data, vapours, false, choices.Criterion);
    auto fitted = [](const AncillaryShape& shape, const AncillaryFit& fit) {
        return CoefficientCount(shape) == 0 || fit.Ok;
    };
    outcome.Ok = pressureFitted && fitted(shapes.Liquid, outcome.Liquid) && fitted(shapes.Vapour, outcome.Vapour);
    return outcome;
}

AncillaryDeviations DeviationsFromLine(const AncillaryFluidData& fluid, const SaturationAncillaries& a,
                                       std::span<const EqualAreaPoint> line) {
    AncillaryDeviations d;
    for (const EqualAreaPoint& p : line) {
        const Real psat = EvaluatePressureAncillary(a.Pressure, fluid, p.T);
        // A vapour density of the ideal gas is no fit and is not judged as one.
        const bool ideal = a.Vapour.Shape.IdealGasUpTo > 0 && p.T <= a.Vapour.Shape.IdealGasUpTo;
        const Real dev[3] = {psat / p.P - 1, EvaluateDensityAncillary(a.Liquid, fluid, p.T, psat) / p.RhoLiquid - 1,
                             ideal ? 0 : EvaluateDensityAncillary(a.Vapour, fluid, p.T, psat) / p.RhoVapour - 1};
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(dev[k]) <= d.Worst[k])) {
                d.Worst[k] = std::fabs(dev[k]);
                d.At[k] = p.T;
            }
        }
    }
    return d;
}

std::string AncillaryFileText(const std::string& fluidName, const AncillaryShapes& shapes, const RefitOutcome& outcome) {
    std::string text;
    text += "// Saturation ancillaries of " + fluidName + ", refitted to its own equation of state by\n";
    text += "// harefit: the equation's equal-area saturation line at " + std::to_string(outcome.Points) +
            " temperatures from\n// " + Kelvin(outcome.TLow) + " to " + Kelvin(outcome.THigh) +
            (outcome.Criterion == FitCriterion::LeastWorst
                 ? ", coefficients of each form for the least worst relative deviation.\n"
                 : ", coefficients of each form by least squares in relative deviation.\n");
    text += "// Written by the tool; do not edit by hand (run harefit " + fluidName + " again).\n";
    text += "// Worst relative deviations from the equal-area line:\n";
    const struct {
        const char* name;
        const AncillaryShape& shape;
        const AncillaryFit& fit;
    } parts[] = {{"Pressure", shapes.Pressure, outcome.Pressure},
                 {"Liquid", shapes.Liquid, outcome.Liquid},
                 {"Vapour", shapes.Vapour, outcome.Vapour}};
    for (const auto& part : parts) {
        if (CoefficientCount(part.shape) == 0) continue;
        text += "//   " + std::string(part.name) + " " + Percent(part.fit.WorstDeviation) + " at " +
                Kelvin(part.fit.WorstT) + "\n";
    }
    text += "namespace " + fluidName + " {\n";
    for (const auto& part : parts) {
        if (CoefficientCount(part.shape) == 0) continue;
        text += "constexpr Real " + std::string(part.name) + "[] = {";
        for (std::size_t i = 0; i < part.fit.N.size(); ++i) text += (i ? ", " : "") + Number(part.fit.N[i]);
        text += "};\n";
    }
    text += "}  // namespace " + fluidName + "\n";
    return text;
}

}  // namespace qel::highaccuracy
