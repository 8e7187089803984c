#include "solver/minmax/Optimiser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveModel.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

namespace {

constexpr int32_t kMax = MaxIndependentVariables;
using TVector = std::array<Extended, kMax>;

constexpr Extended kGolden = 0.61803399L;      // golden-section ratio
constexpr Extended kMagnify = 1.618034L;       // growth of the bracketing steps
constexpr Extended kTiny = 1E-20L;
constexpr Extended kDerivativeStep = 1E-4L;    // relative step of the gradient's differences
constexpr Extended kFunctionTolerance = 1E-7L; // variable metric: relative change of the objective
constexpr Extended kFirstStep = 0.1L;          // a line search's first step, in widths of the bounds
constexpr Extended kLevel = 1E-12L;            // a fall of the objective smaller than this, relative, is rounding
// Direct search: how often a point that passed the step test may prove no optimum
// before the search ends with that message.
constexpr int32_t kOptimumChecks = 8;

struct TLinePoint {
    Extended t = 0;  // a value of the variable (one variable) or a step along Xi
    Extended f = 0;
};

struct TLineRecord {
    TLinePoint Trial, Low, High, Mid;
};

// What a one-dimensional search ends with: its point, and the ends of the bracket it
// left. An end that is still the one it started from was never moved off: the optimum
// may lie on it, where the search itself never evaluates.
struct TLineSearch {
    TLinePoint Point;
    Extended Low = 0, High = 0;
};

// Working data of one run; fixed arrays, nothing allocated per evaluation.
struct TRun {
    int32_t n = 0;
    TVariableRecord* objective = nullptr;
    std::array<TVariableRecord*, kMax> vars{};
    std::array<int16_t, kMax> savedSolvePos{};
    TVector P{}, Xi{};
    std::array<TVector, kMax> D{};
    std::array<TVector, kMax> H{};
    Extended guess = 0;  // the one variable's guess at the start
    TLineRecord line;
    bool stop = false;
    TStopCriteria stopCriteria;
    TSolveObserver* observer = nullptr;
};

TRun run;

// The observer hears of every trial point: the calls so far and the best objective.
void ReportObjective() {
    if (!run.observer) return;
    TSolveProgress p;
    p.Event = TSolveEvent::Objective;
    p.Module = MainModule;
    p.Run = CurrentRun;
    p.FunctionCalls = MinMaxRun.FunctionCalls;
    p.Objective = MinMaxRun.BestValue == BlankValue ? BlankValue : MinMaxRun.BestValue * MinMaxRun.Sign;
    run.observer->Progress(p);
}

Extended SignOf(Extended a, Extended b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

Extended Clamped(const TVariableRecord* v, Extended x) {
    if (x < v->Lower) return v->Lower;
    if (x > v->Upper) return v->Upper;
    return x;
}

// The width of a variable's bounds (set, and finite, for every independent variable):
// the scale of its steps, whatever its units.
Extended RangeOf(const TVariableRecord* v) {
    const Extended range = v->Upper - v->Lower;
    return range > 0 ? range : 1;
}

Extended LargestResidual() {
    MainModule->MaxResidual = LargestResidualOf(*MainModule);
    return MainModule->MaxResidual;
}

int32_t CallLimit() { return ClampFunctionCallLimit(MinMaxSettings.MaxIterations); }

// Solves the blocks left at the trial point with the structure of the search; counts
// one call per attempt. A failure to converge asks whether to go on from the values
// reached.
void SolveAtTrialPoint() {
    TSolveOptions trial = RunningSolveOptions();
    trial.StartFromGuesses = false;
    trial.AnalyseStructure = false;
    trial.KeepStructure = true;
    trial.OfferToContinue = true;
    ++MinMaxRun.FunctionCalls;
    const TSolveSummary summary = SolveModel(*MainModule, trial, RunningSolveObserver());
    MinMaxRun.FunctionCalls += std::max(summary.Attempts, 1) - 1;
}

void SolveIfNeeded() {
    MainModule->Iteration = 1;
    if (ErrorCode <= 0 && MainModule->NumSolve > 0) SolveAtTrialPoint();
}

// The signed objective at x (clamped into the bounds); a point whose equations were
// not solved to the tolerance is rated worst in both directions.
Extended EvaluateObjectivePoint(const TVector& x, bool clamp) {
    for (int32_t j = 0; j < run.n; ++j) run.vars[j]->Value = clamp ? Clamped(run.vars[j], x[j]) : x[j];
    SolveIfNeeded();
    Extended v = run.objective->Value * MinMaxRun.Sign;
    if (std::fabs(LargestResidual()) > run.stopCriteria.MaxRelResidual || ErrorCode > 0) v = BlankValue;
    if (v < MinMaxRun.BestValue) {
        MinMaxRun.BestValue = v;
        for (int32_t j = 0; j < run.n; ++j) MinMaxRun.BestPoint[j] = x[j];
    }
    ReportObjective();
    return v;
}

Extended LineObjective(Extended t) {
    if (run.observer) PollAbort(*run.observer);
    Extended v;
    if (run.n == 1) {
        TVector x{};
        x[0] = t;
        // Clamped too: the golden section's last steps can round past a bound.
        v = EvaluateObjectivePoint(x, true);
    } else {
        TVector x{};
        for (int32_t j = 0; j < run.n; ++j) x[j] = run.P[j] + t * run.Xi[j];
        v = EvaluateObjectivePoint(x, true);
    }
    if (MinMaxRun.FunctionCalls > CallLimit() && ErrorCode <= 0) ErrorCode = ErrMinMaxCallLimit;
    return v;
}

bool Stopped() { return ErrorCode > 0 || AbortRequested; }

// How far from x a variable's optimum may lie: the tolerance relative to x. Where
// x is 0 the relative tolerance gives no step: the bounds give one, finer by the
// square root of the tolerance, yet coarse enough for an objective that a solve
// gives to some 1E-14 to tell.
Extended WithinTolerance(const TVariableRecord* v, Extended x) {
    const Extended tol = MinMaxSettings.Tolerance;
    return std::max(std::fabs(tol * x), tol * std::sqrt(tol) * (v->Upper - v->Lower));
}

// The step test: the step s (along Xi for several variables) moves no variable by
// more than its tolerance. A variable at 0 (or a guess of 0) is held to the one the
// bounds give: passing it whatever it did would end a search before it moved.
bool MinMaxConverged(Extended s) {
    if (run.n == 1) return WithinTolerance(run.vars[0], run.guess) >= std::fabs(s);
    for (int32_t j = 0; j < run.n; ++j)
        if (!(std::fabs(s * run.Xi[j]) <= WithinTolerance(run.vars[j], run.P[j]))) return false;
    return true;
}

// Golden section between Low and High; the step is compared with the tolerance
// relative to the point (an absolute one would end at once on a variable of 1E-6 and
// never on one of 1E6). Returns the last point evaluated.
TLineSearch GoldenSectionSearch(const TLineRecord& line) {
    TLineSearch result;
    const Extended a = line.Low.t, b = line.High.t;
    result.Low = a;
    result.High = b;
    Extended d = kGolden * std::fabs(a - b);
    Extended x1 = b - d, x2 = a + d;
    Extended f1 = LineObjective(x1), f2 = LineObjective(x2);
    TLinePoint last{x2, f2};
    do {
        d = kGolden * d;
        if (f2 < f1) {
            const Extended old = x1;
            result.Low = old;  // the optimum lies beyond x1
            x1 = x2, f1 = f2;
            x2 = old + d;
            f2 = LineObjective(x2);
            last = {x2, f2};
        } else {
            const Extended old = x2;
            result.High = old;  // the optimum lies short of x2
            x2 = x1, f2 = f1;
            x1 = old - d;
            f1 = LineObjective(x1);
            last = {x1, f1};
        }
    } while (!Stopped() && !(d < WithinTolerance(run.vars[0], last.t)));
    result.Point = last;
    return result;
}

// Parabolic interpolation safeguarded by golden steps (Brent's method) between Low
// and High from Mid; leaves the model solved at the point returned.
TLineSearch QuadraticSearch(const TLineRecord& line) {
    Extended a = line.Low.t, b = line.High.t, x = line.Mid.t;
    Extended e = 0, d = 0;
    Extended fx = LineObjective(x);
    Extended w = x, v = x, fw = fx, fv = fx;
    for (;;) {
        const Extended xm = (a + b) / 2;
        const Extended tol1 = MinMaxSettings.Tolerance * std::fabs(x) + kTiny;
        const Extended tol2 = 2 * tol1;
        if (std::fabs(x - xm) <= tol2 - (b - a) / 2) break;
        bool golden = true;
        if (std::fabs(e) > tol1) {
            const Extended r = (x - w) * (fx - fv);
            Extended q = (x - v) * (fx - fw);
            Extended p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const Extended etemp = e;
            if (!(std::fabs(p) >= std::fabs(q * etemp / 2) || p <= q * (a - x) || p >= q * (b - x))) {
                golden = false;
                d = p / q;
                const Extended u = x + d;
                if (u - a < tol2 || b - u < tol2) d = SignOf(tol1, xm - x);
            }
        }
        if (golden) {
            e = xm > x ? b - x : a - x;
            d = kGolden * e;
        }
        const Extended u = std::fabs(d) >= tol1 ? x + d : x + SignOf(tol1, d);
        const Extended fu = LineObjective(u);
        if (Stopped()) break;
        if (fu < fx) {
            if (u >= x) a = x;
            else b = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            if (u < x) a = u;
            else b = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
        if (Stopped() || MinMaxConverged(d)) break;
    }
    fx = LineObjective(x);
    return {{x, fx}, a, b};
}

// The step t shortened so that P + t Xi stays within the bounds. Every variable is
// looked at in turn with the step the ones before left: a step cut for one variable
// alone can still take another beyond its bound, and the point clamped there would
// leave the line.
Extended LimitLineStep(Extended t) {
    for (int32_t j = 0; j < run.n; ++j) {
        const Extended x = run.P[j] + t * run.Xi[j];
        const TVariableRecord* v = run.vars[j];
        if (x < v->Lower) t = (v->Lower - run.P[j]) / run.Xi[j];
        else if (x > v->Upper) t = (v->Upper - run.P[j]) / run.Xi[j];
    }
    return t;
}

void Evaluate(TLinePoint& p) { p.f = LineObjective(p.t); }

// Brackets a minimum along Xi from the steps Low and High; leaves Low < Mid < High
// with Mid where the parabolic search starts.
void BracketMinimum(TLineRecord& line) {
    TLinePoint& A = line.Low;
    TLinePoint& B = line.High;
    TLinePoint& C = line.Mid;
    TLinePoint& U = line.Trial;
    const Extended step = B.t - A.t;
    A.t = LimitLineStep(A.t);
    B.t = LimitLineStep(B.t);
    // A bound stops the line that way at once (the point stands on it): the first
    // step goes the other way, or the search could never leave the bound.
    if (B.t == A.t) B.t = LimitLineStep(A.t - step);
    Evaluate(A);
    Evaluate(B);
    if (A.f < B.f) std::swap(A, B);
    const Extended extrapolated = B.t + kMagnify * (B.t - A.t);
    C.t = LimitLineStep(extrapolated);
    Evaluate(C);
    // A bound cut the first extrapolation short: nothing lies further that way, and
    // the lowest point of the line within the bounds lies between the three points.
    // Going on from a C that the bound holds (as low as B, or B itself) would drop A,
    // and with it the side where the objective falls.
    const bool cutByBound = C.t != extrapolated;
    while (!cutByBound && C.f <= B.f && ErrorCode <= 0 && !AbortRequested) {
        const Extended r = (B.t - A.t) * (B.f - C.f);
        const Extended q = (B.t - C.t) * (B.f - A.f);
        Extended den = std::max(std::fabs(q - r), kTiny);
        if (q - r < 0) den = -den;
        U.t = LimitLineStep(B.t - ((B.t - C.t) * q - (B.t - A.t) * r) / (2 * den));
        const Extended ulim = LimitLineStep(B.t + 100 * (C.t - B.t));
        bool finished = false;
        if ((B.t - U.t) * (U.t - C.t) > 0) {
            Evaluate(U);
            if (U.f < C.f) {
                A = B;
                B = U;
                finished = true;
            } else if (U.f > B.f) {
                C = U;
                finished = true;
            } else {
                U.t = LimitLineStep(C.t + kMagnify * (C.t - B.t));
                Evaluate(U);
            }
        } else if ((C.t - U.t) * (U.t - ulim) > 0) {
            Evaluate(U);
            if (U.f < C.f) {
                B = C;
                C = U;
                U.t = LimitLineStep(C.t + kMagnify * (C.t - B.t));
                Evaluate(U);
            }
        } else if ((U.t - ulim) * (ulim - C.t) >= 0) {
            // A bound cut the extrapolation short: nothing further lies that way.
            if (ulim == B.t || ulim == C.t) break;
            U.t = ulim;
            Evaluate(U);
        } else {
            U.t = LimitLineStep(C.t + kMagnify * (C.t - B.t));
            Evaluate(U);
        }
        if (finished) break;
        A = B;
        B = C;
        C = U;
    }
    TLinePoint points[3] = {A, B, C};
    std::sort(points, points + 3, [](const TLinePoint& p, const TLinePoint& q) { return p.t < q.t; });
    line.Low = points[0];
    line.High = points[2];
    if (line.Low.t < 0 && 0 < line.High.t) line.Mid = {0, MinMaxRun.BestValue};
    else line.Mid = {(line.Low.t + line.High.t) / 2, 0};
}

// Minimises along Xi from P; afterwards P is the new point and Xi the step taken.
Extended LineMinimize() {
    Extended s = 0, scaled = 0;
    for (int32_t j = 0; j < run.n; ++j) {
        s += run.Xi[j] * run.Xi[j];
        const Extended x = run.Xi[j] / RangeOf(run.vars[j]);
        scaled += x * x;
    }
    if (s <= 0) {
        SetError(ErrSolutionDiverged);
        return BlankValue;
    }
    run.line.Low.t = 0;
    // The first step: a tenth of the bounds' width, measured in each variable's own
    // width (a unit step would cross the bounds of a variable of 1E-6 at once and
    // take a million brackets to cross those of one of 1E6).
    run.line.High.t = kFirstStep / std::sqrt(scaled);
    BracketMinimum(run.line);
    TLinePoint best = QuadraticSearch(run.line).Point;
    // The parabolic search never tries the ends of its bracket: an end that a bound
    // cut short can hold the lowest value along the line, the optimum on that bound.
    for (const TLinePoint& end : {run.line.Low, run.line.High})
        if (end.f < best.f) best = end;
    for (int32_t j = 0; j < run.n; ++j) {
        run.Xi[j] = best.t * run.Xi[j];
        run.P[j] = Clamped(run.vars[j], run.P[j] + run.Xi[j]);
    }
    return best.f;
}

void ResetDirections() {
    for (int32_t i = 0; i < run.n; ++i) {
        run.D[i] = TVector{};
        run.D[i][i] = 1;
    }
}

void StartFromCurrentValues() {
    for (int32_t j = 0; j < run.n; ++j) run.P[j] = run.vars[j]->Value;
}

void ReturnToBestPoint() {
    if (!(MinMaxRun.BestValue < BlankValue)) return;
    const TVector best = MinMaxRun.BestPoint;
    // After an error the best point is solved again all the same, so that the model
    // shows its values there; the error stays what it was.
    const int32_t error = ErrorCode;
    const std::string text = MessageText;
    const auto params = MessageParams;
    // The equation that failed is the one to show, not the last one solved here.
    TEquationRecord* const failed = MainModule ? MainModule->LastEquation : nullptr;
    if (ErrorCode > 0) ErrorCode = 0;
    // Not a trial of the search: the count of calls stays as the search left it.
    const int32_t calls = MinMaxRun.FunctionCalls;
    EvaluateObjectivePoint(best, true);
    MinMaxRun.FunctionCalls = calls;
    if (error != 0) {
        ErrorCode = error;
        MessageText = text;
        MessageParams = params;
        if (MainModule) MainModule->LastEquation = failed;
    }
}

// Whether P lies within the tolerance of the lowest objective along each variable:
// from the objective at P and at P plus and minus a small step (kept within the
// bounds), the parabola through the three points puts the lowest point within
// Tolerance x |P[j]| of P[j] (or at the bound P[j] stands on, or nearer than that
// to it, where P[j] then takes the bound's value). These calls count, and a point of
// them that is better becomes the best point.
bool AtCoordinateMinimum() {
    const Extended f0 = EvaluateObjectivePoint(run.P, true);
    if (Stopped() || !(f0 < BlankValue)) return false;
    TVector onBounds = run.P;
    for (int32_t j = 0; j < run.n; ++j) {
        const TVariableRecord* v = run.vars[j];
        const Extended x0 = Clamped(v, run.P[j]);
        const Extended within = WithinTolerance(v, x0);
        if (!(within > 0)) continue;
        TVector x = run.P;
        x[j] = Clamped(v, x0 + within);
        const Extended up = x[j] - x0;
        const Extended fUp = up > 0 ? EvaluateObjectivePoint(x, true) : f0;
        x[j] = Clamped(v, x0 - within);
        const Extended down = x0 - x[j];
        const Extended fDown = down > 0 ? EvaluateObjectivePoint(x, true) : f0;
        if (Stopped()) return false;
        // A bound nearer than the tolerance, the objective falling toward it and
        // rising the other way: the step, projected on the bounds, ends on that bound
        // within the tolerance. The variable takes the bound's value.
        if (up > 0 && x0 + within > v->Upper && fUp < f0 && !(fDown < f0)) {
            onBounds[j] = v->Upper;
            continue;
        }
        if (down > 0 && x0 - within < v->Lower && fDown < f0 && !(fUp < f0)) {
            onBounds[j] = v->Lower;
            continue;
        }
        // On a bound the objective need only rise inward.
        if (up <= 0 || down <= 0) {
            if ((up > 0 && fUp < f0) || (down > 0 && fDown < f0)) return false;
            continue;
        }
        // The parabola's lowest point, as a step from x0.
        const Extended slope = (fUp - fDown) / (up + down);
        const Extended curvature = 2 * ((fUp - f0) / up + (fDown - f0) / down) / (up + down);
        if (!(curvature > 0)) {
            if (fUp < f0 || fDown < f0) return false;
            continue;
        }
        if (std::fabs(slope / curvature) > within) return false;
    }
    run.P = onBounds;
    return true;
}

// Whether the objective rises from P along every pair of variables of which a bound
// holds one: each such variable moved inward by its tolerance, the other inward too
// or either way. Along each variable alone it may stay level where together they
// descend (a saddle on a bound, such as x y maximised from the corner (0, 0)); the
// quadratic test leaves variables on a bound out. False with step the way down.
bool RisesAlongPairsAtBounds(Extended f0, TVector& step, Extended& largest) {
    const int32_t n = run.n;
    TVector h{};
    std::array<int32_t, kMax> inward{};  // +1 or -1 held by a bound, 0 free, 2 neither
    for (int32_t j = 0; j < n; ++j) {
        const TVariableRecord* v = run.vars[j];
        const Extended x0 = Clamped(v, run.P[j]);
        h[j] = WithinTolerance(v, x0);
        const bool low = x0 - h[j] < v->Lower, high = x0 + h[j] > v->Upper;
        inward[j] = !(h[j] > 0) || (low && high) ? 2 : low ? 1 : high ? -1 : 0;
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            if (inward[i] == 2 || inward[j] == 2 || (inward[i] == 0 && inward[j] == 0)) continue;
            for (int32_t si : {-1, 1})
                for (int32_t sj : {-1, 1}) {
                    if ((inward[i] != 0 && si != inward[i]) || (inward[j] != 0 && sj != inward[j])) continue;
                    TVector x = run.P;
                    x[i] = Clamped(run.vars[i], run.P[i]) + si * h[i];
                    x[j] = Clamped(run.vars[j], run.P[j]) + sj * h[j];
                    const Extended f = EvaluateObjectivePoint(x, true);
                    if (Stopped()) return false;
                    if (f < f0 - kLevel * std::fabs(f0)) {
                        step = TVector{};
                        step[i] = si * h[i];
                        step[j] = sj * h[j];
                        largest = std::max(h[i], h[j]);
                        return false;
                    }
                }
        }
    return true;
}

// The step toward the lowest point of the quadratic through the objective at P and
// at P moved by the tolerance along each variable and along each pair of them
// (gradient and Hessian by differences). Variables on a bound stay out of it. False
// when the point is no optimum within the tolerance: some variable would move by
// more than Tolerance x |P[j]| (or the Hessian is not positive definite); step is
// then the way on. These calls count like every other.
bool AtQuadraticMinimum(TVector& step, Extended& largest) {
    const int32_t n = run.n;
    step = TVector{};
    largest = 0;
    const Extended f0 = EvaluateObjectivePoint(run.P, true);
    if (Stopped() || !(f0 < BlankValue)) return false;
    TVector h{}, fUp{}, fDown{};
    std::array<int32_t, kMax> movable{};
    int32_t m = 0;
    for (int32_t j = 0; j < n; ++j) {
        const TVariableRecord* v = run.vars[j];
        const Extended x0 = Clamped(v, run.P[j]);
        const Extended within = WithinTolerance(v, x0);
        if (!(within > 0) || x0 - within < v->Lower || x0 + within > v->Upper) continue;
        TVector x = run.P;
        x[j] = x0 + within;
        fUp[j] = EvaluateObjectivePoint(x, true);
        x[j] = x0 - within;
        fDown[j] = EvaluateObjectivePoint(x, true);
        if (Stopped()) return false;
        h[j] = within;
        movable[m++] = j;
    }
    if (!RisesAlongPairsAtBounds(f0, step, largest)) return false;
    // The quadratic's system over the free variables: H s = -g.
    std::array<TVector, kMax> a{};
    TVector b{};
    for (int32_t r = 0; r < m; ++r) {
        const int32_t i = movable[r];
        b[r] = -(fUp[i] - fDown[i]) / (2 * h[i]);
        a[r][r] = (fUp[i] - 2 * f0 + fDown[i]) / (h[i] * h[i]);
        for (int32_t c = 0; c < r; ++c) {
            const int32_t j = movable[c];
            TVector x = run.P;
            x[i] = Clamped(run.vars[i], run.P[i]) + h[i];
            x[j] = Clamped(run.vars[j], run.P[j]) + h[j];
            const Extended fBoth = EvaluateObjectivePoint(x, true);
            if (Stopped()) return false;
            a[r][c] = a[c][r] = (fBoth - fUp[i] - fUp[j] + f0) / (h[i] * h[j]);
        }
    }
    // Cholesky: a positive definite Hessian, or no minimum here.
    for (int32_t r = 0; r < m; ++r) {
        for (int32_t c = 0; c <= r; ++c) {
            Extended sum = a[r][c];
            for (int32_t k = 0; k < c; ++k) sum -= a[r][k] * a[c][k];
            if (r == c) {
                if (!(sum > 0)) {
                    for (int32_t q = 0; q < m; ++q) {  // downhill
                        step[movable[q]] = b[q];
                        largest = std::max(largest, std::fabs(b[q]));
                    }
                    return false;
                }
                a[r][r] = std::sqrt(sum);
            } else {
                a[r][c] = sum / a[c][c];
            }
        }
    }
    for (int32_t r = 0; r < m; ++r) {
        for (int32_t k = 0; k < r; ++k) b[r] -= a[r][k] * b[k];
        b[r] /= a[r][r];
    }
    for (int32_t r = m - 1; r >= 0; --r) {
        for (int32_t k = r + 1; k < m; ++k) b[r] -= a[k][r] * b[k];
        b[r] /= a[r][r];
    }
    bool within = true;
    for (int32_t r = 0; r < m; ++r) {
        const int32_t j = movable[r];
        step[j] = b[r];
        largest = std::max(largest, std::fabs(b[r]));
        if (std::fabs(b[r]) > h[j]) within = false;
    }
    return within;
}

// Whether P lies farther from before than the step test allows in any variable.
bool MovedBeyondTolerance(const TVector& before) {
    for (int32_t j = 0; j < run.n; ++j)
        if (std::fabs(run.P[j] - before[j]) > WithinTolerance(run.vars[j], run.P[j])) return true;
    return false;
}

enum class TVerdict { Optimum, NotYet, Ended };

// Judges a point that passed a search's own stop test: the optimum when it stands at
// the lowest point along each variable (coordinateMinimum) and of the quadratic
// through it (the model is left solved there). Otherwise the search goes on, along the
// quadratic's step where it has one (the gradient may show no way on, as at a
// saddle); after kOptimumChecks such points it ends with the message that its point
// is no optimum, largest (or the quadratic's step) the improvement left.
TVerdict JudgeOptimum(bool coordinateMinimum, int32_t& offOptimum, Extended largest) {
    TVector step{};
    if (coordinateMinimum && AtQuadraticMinimum(step, largest)) {
        EvaluateObjectivePoint(run.P, true);
        return TVerdict::Optimum;
    }
    if (Stopped()) return TVerdict::Ended;
    if (++offOptimum > kOptimumChecks) {
        SetMessageParam(1, FormatNumber(largest, TNumberFormat{}));
        SetError(ErrMinMaxNotOptimum);
        return TVerdict::Ended;
    }
    // A step of 0 in every variable leads nowhere: the search goes on as it would.
    if (std::any_of(step.begin(), step.begin() + run.n, [](Extended x) { return x != 0; })) {
        run.Xi = step;
        LineMinimize();
        if (Stopped()) return TVerdict::Ended;
    }
    return TVerdict::NotYet;
}

// Powell's direction-set method: line minimisations along each direction in turn,
// the overall step of a sweep replacing the oldest direction.
void DirectSearch() {
    const int32_t n = run.n;
    StartFromCurrentValues();
    ResetDirections();
    run.Xi = run.D[n - 1];
    LineObjective(0);
    int32_t iter = 0;
    int32_t offOptimum = 0;
    while (ErrorCode <= 0 && !AbortRequested) {
        if (++iter > n + 1) {
            iter = 1;
            ResetDirections();
        }
        const TVector start = run.P;
        for (int32_t k = 1; k <= n && !Stopped(); ++k) {
            run.Xi = run.D[n - k];
            LineMinimize();
        }
        if (Stopped()) break;
        run.Xi = run.D[n - 1];
        LineMinimize();
        if (Stopped()) break;
        TVector delta{};
        Extended length = 0;
        for (int32_t j = 0; j < n; ++j) {
            delta[j] = run.P[j] - start[j];
            length += delta[j] * delta[j];
        }
        // A sweep that moved nothing has no direction to add: a zero direction would
        // end the next line search as diverged.
        if (length > 0) {
            length = std::sqrt(length);
            for (int32_t j = 0; j < n; ++j) delta[j] /= length;
            for (int32_t i = 0; i + 1 < n; ++i) run.D[i] = run.D[i + 1];
            run.D[n - 1] = delta;
        } else {
            length = 1;
        }
        // The step test takes the sweep's length times the last line step (Xi still
        // holds it). Both are small where the search merely crawls along a curved
        // valley, so a point that passes is taken for the optimum only once a line
        // along the sweep's direction leads no farther and the objective is seen to
        // rise on both sides of it along every variable.
        if (MinMaxConverged(length)) {
            if (Stopped()) break;
            // Along a curved valley the sweep's own direction still leads on: a line
            // minimisation along it moves the point beyond the tolerance there, and
            // not at an optimum.
            const TVector before = run.P;
            run.Xi = run.D[n - 1];
            LineMinimize();
            if (Stopped()) break;
            if (MovedBeyondTolerance(before)) continue;
            // Along a narrow curved valley every variable alone is at its lowest
            // while the valley still descends: the quadratic in all of them together
            // tells, and its step leads on.
            if (AtCoordinateMinimum() && JudgeOptimum(true, offOptimum, 0) != TVerdict::NotYet) break;
            if (Stopped()) break;
            // Not yet there: on with a fresh set of directions from this point.
            iter = 0;
            ResetDirections();
        }
    }
    ReturnToBestPoint();
}

// The point of a difference: x moved by r relative to it, at 0 by r of the bounds'
// width (r itself would cross the bounds of a variable of 1E-6 and show nothing of one
// of 1E6), and never by more than that (a variable of 1E6 between bounds 1 apart).
// Near 0 (a bound of 0 reached up to rounding, 1E-20) a step relative to x would be
// too small for any difference to show: the step is at least r of r of the width.
Extended DerivativeTrialValue(const TVariableRecord* v, Extended x, Extended r) {
    const Extended range = RangeOf(v);
    Extended y = x != 0 ? x * (1 + r) : r * range;
    if (std::fabs(y - x) > std::fabs(r) * range) y = x + SignOf(r * range, y - x);
    const Extended least = std::fabs(r * r) * range;
    if (std::fabs(y - x) < least) y = x + SignOf(least, r);
    if (y < v->Lower) y = v->Lower + kTiny;
    else if (y > v->Upper) y = v->Upper - kTiny;
    return y;
}

// Central differences of the signed objective at P. These solves count as calls
// but neither rate the point nor change the best one.
TVector ObjectiveGradient() {
    TVector g{};
    for (int32_t j = 0; j < run.n; ++j) run.vars[j]->Value = Clamped(run.vars[j], run.P[j]);
    for (int32_t j = 0; j < run.n; ++j) {
        TVariableRecord* v = run.vars[j];
        const Extended x = v->Value;
        const Extended x1 = DerivativeTrialValue(v, x, -kDerivativeStep);
        v->Value = x1;
        if (ErrorCode <= 0 && MainModule->NumSolve > 0) SolveAtTrialPoint();
        const Extended f1 = run.objective->Value * MinMaxRun.Sign;
        MainModule->Iteration = 1;
        const Extended x2 = DerivativeTrialValue(v, x, kDerivativeStep);
        v->Value = x2;
        if (ErrorCode <= 0 && MainModule->NumSolve > 0) SolveAtTrialPoint();
        const Extended f2 = run.objective->Value * MinMaxRun.Sign;
        g[j] = x1 == x2 ? 0 : (f1 - f2) / (x1 - x2);
        v->Value = x;
    }
    return g;
}

// Keeps a direction within the bounds: a variable that stands on a bound (or nearer
// to it than the tolerance) does not move outward. Returns whether a component was
// dropped.
bool KeepWithinBounds(TVector& direction) {
    bool dropped = false;
    for (int32_t j = 0; j < run.n; ++j) {
        const TVariableRecord* v = run.vars[j];
        const Extended x = Clamped(v, run.P[j]);
        const Extended within = WithinTolerance(v, x);
        if ((x - within < v->Lower && direction[j] < 0) || (x + within > v->Upper && direction[j] > 0)) {
            direction[j] = 0;
            dropped = true;
        }
    }
    return dropped;
}

// The inverse Hessian starts as the squares of the bounds' widths: steepest descent
// measured in each variable's width, so that a variable of 1E-9 and one of 1E9 both
// move (in plain units the larger one's gradient is too small to move it at all).
void ResetInverseHessian(int32_t& its) {
    for (int32_t i = 0; i < run.n; ++i) {
        run.H[i] = TVector{};
        const Extended range = RangeOf(run.vars[i]);
        run.H[i][i] = range * range;
    }
    its = 0;
}

// The variables a bound holds: on it (or nearer than the tolerance) with the
// objective falling outward.
std::array<bool, kMax> HeldByBounds(const TVector& g) {
    std::array<bool, kMax> held{};
    for (int32_t j = 0; j < run.n; ++j) {
        const TVariableRecord* v = run.vars[j];
        const Extended x = Clamped(v, run.P[j]);
        const Extended within = WithinTolerance(v, x);
        held[j] = (x - within < v->Lower && g[j] > 0) || (x + within > v->Upper && g[j] < 0);
    }
    return held;
}

// Downhill as H points over the variables no bound holds (those stay): the
// curvature learnt of the others is kept, where starting afresh at every bound would
// crawl. Then no variable on a bound moves outward. Returns the slope along it.
Extended DescentDirection(const TVector& g) {
    const std::array<bool, kMax> held = HeldByBounds(g);
    Extended slope = 0;
    for (int32_t i = 0; i < run.n; ++i) {
        Extended s = 0;
        for (int32_t j = 0; j < run.n; ++j)
            if (!held[i] && !held[j]) s += run.H[i][j] * g[j];
        run.Xi[i] = -s;
    }
    KeepWithinBounds(run.Xi);
    for (int32_t j = 0; j < run.n; ++j) slope += run.Xi[j] * g[j];
    return slope;
}

// The variable-metric (BFGS) method from P: line minimisations along -H g, with H the
// running estimate of the inverse Hessian, until a line changes the objective by less
// than its tolerance or the way downhill leads beyond the bounds.
void VariableMetricDescent() {
    const int32_t n = run.n;
    Extended fp = EvaluateObjectivePoint(run.P, true);
    TVector g = ObjectiveGradient();
    int32_t its = 0;
    ResetInverseHessian(its);
    DescentDirection(g);
    while (ErrorCode <= 0 && !AbortRequested) {
        // Downhill only beyond a bound: the point stands at its optimum within them.
        if (std::all_of(run.Xi.begin(), run.Xi.begin() + n, [](Extended x) { return x == 0; })) break;
        ++its;
        const Extended fret = LineMinimize();
        if (Stopped()) break;
        if (2 * std::fabs(fret - fp) <= kFunctionTolerance * (std::fabs(fret) + std::fabs(fp) + 1E-15L)) break;
        TVector dg = g;
        g = ObjectiveGradient();
        if (Stopped()) break;
        TVector hdg{};
        for (int32_t j = 0; j < n; ++j) {
            dg[j] = g[j] - dg[j];
        }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) hdg[i] += run.H[i][j] * dg[j];
        Extended fac = 0, fae = 0;
        for (int32_t i = 0; i < n; ++i) {
            fac += dg[i] * run.Xi[i];
            fae += dg[i] * hdg[i];
        }
        if (std::fabs(fac) < 1E-30L) {
            fac = 1E-6L;
            its = n + 1;
        }
        fac = 1 / fac;
        if (std::fabs(fae) < 1E-30L) {
            fae = 1E-6L;
            its = n + 1;
        }
        const Extended fad = 1 / fae;
        for (int32_t i = 0; i < n; ++i) dg[i] = fac * run.Xi[i] - fad * hdg[i];
        if (its > n && fret < fp) {
            ResetInverseHessian(its);
        } else {
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j)
                    run.H[i][j] += fac * run.Xi[i] * run.Xi[j] - fad * hdg[i] * hdg[j] + fae * dg[i] * dg[j];
        }
        fp = fret;
        // The curvature learnt leads uphill (where the objective curves downward):
        // downhill along the free variables, the curvature learnt afresh.
        if (!(DescentDirection(g) < 0)) {
            ResetInverseHessian(its);
            DescentDirection(g);
        }
    }
}

// The variable-metric method, until its point proves an optimum as the direct
// search's does: its own test (a small change of the objective) also passes where a
// badly scaled variable has hardly moved yet.
void VariableMetricSearch() {
    StartFromCurrentValues();
    int32_t offOptimum = 0;
    while (!Stopped()) {
        VariableMetricDescent();
        if (Stopped()) break;
        // A variable alone still descends: the step it would take is the tolerance.
        Extended largest = 0;
        for (int32_t j = 0; j < run.n; ++j)
            largest = std::max(largest, WithinTolerance(run.vars[j], Clamped(run.vars[j], run.P[j])));
        const bool coordinateMinimum = AtCoordinateMinimum();
        if (Stopped() || JudgeOptimum(coordinateMinimum, offOptimum, largest) != TVerdict::NotYet) break;
    }
    ReturnToBestPoint();
}

// The limit was reached: doubled on Yes (the run goes on), the run ends on No. An
// unattended run ends, with MinMaxRun.StoppedAtLimit telling its caller.
void AskDoubleIterationLimit() {
    if (ProgressDlg) ProgressDlg->Window().SetBusyCursor(false);
    if (!AutomationRun &&
        ShowMessageDialog(LoadMessageText(MsgDoubleCallLimit), mkQuestion, true, HelpTopicName(HelpTopic::MinMax)) ==
            platform::mrYes) {
        MinMaxSettings.MaxIterations = ClampFunctionCallLimit(2 * static_cast<int64_t>(CallLimit()));
        if (ProgressDlg) {
            ProgressDlg->Window().SetBusyCursor(true);
            ProgressDlg->Window().BringToFront(true);
        }
        return;
    }
    run.stop = true;
    ErrorCode = 0;
    --MinMaxRun.FunctionCalls;
    MinMaxRun.StoppedAtLimit = 1;
}

void SearchOneVariable() {
    TVariableRecord* v = run.vars[0];
    run.guess = v->Guess;
    TLineRecord line;
    line.Low.t = v->Lower;
    line.High.t = v->Upper;
    line.Mid.t = v->Guess;
    do {
        ErrorCode = 0;
        run.stop = false;
        const TLineSearch search = MinMaxSettings.Method == 2 ? QuadraticSearch(line) : GoldenSectionSearch(line);
        // Neither search evaluates the ends of its bracket: where the optimum lies on
        // a bound, the search only comes near it. A bound the bracket still reaches
        // is tried; better there, it becomes the best point.
        if (!Stopped() && search.Low == v->Lower) LineObjective(v->Lower);
        if (!Stopped() && search.High == v->Upper) LineObjective(v->Upper);
        if (ErrorCode == ErrMinMaxCallLimit) AskDoubleIterationLimit();
    } while (ErrorCode == ErrMinMaxCallLimit && !run.stop);
    // The model is left at the best point met, not merely the last one tried.
    ReturnToBestPoint();
}

void SearchSeveralVariables() {
    do {
        ErrorCode = 0;
        run.stop = false;
        if (MinMaxSettings.Method == 2) VariableMetricSearch();
        else DirectSearch();
        if (MinMaxRun.BestValue < BlankValue) run.objective->Value = MinMaxRun.BestValue * MinMaxRun.Sign;
        if (ErrorCode == ErrMinMaxCallLimit) AskDoubleIterationLimit();
    } while (ErrorCode == ErrMinMaxCallLimit && !run.stop);
}

void FinishMinMax() {
    FreeIncidenceLists();
    for (int32_t j = 0; j < run.n; ++j) run.vars[j]->SolvePos = run.savedSolvePos[j];
    if (ErrorCode <= 0 && MinMaxRun.FunctionCalls <= CallLimit()) {
        SolutionAvailable = 1;
    } else {
        SolutionAvailable = 0;
        ValuesComputed = 1;
    }
}

// "The lower and upper bounds ... must be set." without its question.
void SetBoundsMissingError() {
    std::string text = LoadMessageText(MsgSetIndependentBounds);
    const std::size_t end = text.find(".  ");
    if (end != std::string::npos) text.resize(end + 1);
    MessageText = text;
    ErrorCode = ErrComposedText;
}

void SetNotDefinedError(const std::string& what) {
    SetMessageParam(1, what);
    SetError(ErrNotDefined);
}

}  // namespace

bool MinMaxSettingsUsable() {
    TModuleRecord* m = MainModule;
    const int32_t n = MinMaxSettings.NumIndependent;
    const TVariableRecord* objective = VariableAt(m, MinMaxSettings.ObjectiveVar);
    if (!objective || objective->IsString) {
        SetNotDefinedError("The variable to minimize or maximize (" + std::to_string(MinMaxSettings.ObjectiveVar) + ")");
        return false;
    }
    if (n < 1 || n > kMax) {
        SetMessageParam(1, std::to_string(n));
        SetMessageParam(2, std::to_string(kMax));
        SetError(n < 1 ? ErrNoDegreesOfFreedom : ErrTooManyDegreesOfFreedom);
        return false;
    }
    for (int32_t j = 0; j < n; ++j) {
        const int16_t index = MinMaxSettings.Independent[static_cast<std::size_t>(j)];
        const TVariableRecord* v = VariableAt(m, index);
        if (!v || v->IsString || index == MinMaxSettings.ObjectiveVar) {
            SetNotDefinedError("Independent variable " + std::to_string(j + 1) + " (" + std::to_string(index) + ")");
            return false;
        }
    }
    if (!IndependentBoundsSet()) {
        SetBoundsMissingError();
        return false;
    }
    return true;
}

void RunMinMax(const TSolveControl& control, const std::function<void()>& started) {
    TModuleRecord* m = MainModule;
    if (!m) return;
    MinMaxRun.FunctionCalls = 0;
    MinMaxRun.StoppedAtLimit = 0;
    MinMaxRun.Sign = MinMaxSettings.Maximize ? -1 : 1;
    MinMaxRun.BestValue = BlankValue;
    if (!MinMaxSettingsUsable()) return;
    run = TRun{};
    run.stopCriteria = control.Limits;
    run.observer = &control.Watcher();
    run.n = MinMaxSettings.NumIndependent;
    run.objective = VariableAt(m, MinMaxSettings.ObjectiveVar);
    for (int32_t j = 0; j < run.n; ++j) {
        run.vars[j] = VariableAt(m, MinMaxSettings.Independent[static_cast<std::size_t>(j)]);
        run.savedSolvePos[j] = run.vars[j]->SolvePos;
    }
    if (control.Run <= 0) CalcStartTick = platform::Ticks().TickCount();
    // The observer's display comes up now (outside a table).
    if (started) started();
    TSolveControl search = control;
    search.StartTick = CalcStartTick;
    SolveSingleUnknownPass(search);
    if (ErrorCode <= 0) {
        for (int32_t j = 0; j < run.n; ++j) {
            RemoveFromSolveList(MinMaxSettings.Independent[static_cast<std::size_t>(j)]);
            run.vars[j]->SolvePos = -1;
        }
        AnalyzeStructure();
    }
    if (ErrorCode <= 0) {
        if (run.n == 1) SearchOneVariable();
        else SearchSeveralVariables();
    }
    if (run.stop) AbortRequested = 1;

    // A best point outside the tolerance is signalled before the closing summary.
    if (!AbortRequested && ErrorCode <= 0 && control.Run <= 0 &&
        std::fabs(LargestResidual()) > control.Limits.MaxRelResidual)
        ThrottledBeep();
    FinishMinMax();
}

}  // namespace qel
