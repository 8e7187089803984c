/*
 * Compiles a typed equation and adjusts its coefficients to reduce the sum of squared differences
 * from the points. Check must succeed first: it keeps the compiled record and notes which
 * variables are X, Y and coefficients. Fit then repeats damped steps, each writing trial
 * coefficients into those variables and evaluating the equation at the points through Predict. The
 * variables of the current module are thus shared state, and a nonzero ErrorCode, Esc included,
 * stops the loops.
 */
#include "tables/fit/UserEquationFit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/StatementCompiler.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/Platform.h"
#include "solver/eval/Interpreter.h"

namespace qel {

// The exclamation mark follows the digit and the index skips that digit, so 2*a1+A3 becomes
// 2*a1!+A3! with the letter's case kept.
std::string MarkCoefficientNames(const std::string& text) {
    std::string marked;
    for (std::size_t p = 0; p < text.size(); ++p) {
        marked += text[p];
        if ((text[p] == 'a' || text[p] == 'A') && p + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[p + 1])) && IsStandaloneToken(text, p, 2)) {
            marked += text[p + 1];
            marked += '!';
            ++p;
        }
    }
    return marked;
}

TUserEquation::~TUserEquation() { Dispose(); }

// The pointer is cleared after the release so that a second call cannot hand the same record over
// again; Compiled() answers false from then on.
void TUserEquation::Dispose() {
    DisposeEquation(equation_);
    equation_ = nullptr;
}

TUserEquation& CurveFitUserEquation() {
    static TUserEquation equation;
    return equation;
}

namespace {

bool Refuse(const std::string& text) {
    ThrottledBeep();
    ErrorCode = ErrComposedText;
    MessageText = text;
    return false;
}

// Esc held (or tapped since the last look) ends the fit as a cancel, leaving no
// request behind for the next one.
void TakeEscAsCancel(bool tapped = false) {
    if (tapped || IsEscDown()) {
        AbortRequested = 1;
        CheckUserAbort();
        AbortRequested = 0;
    }
    CheckUserAbort();
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Old results are dropped before anything is tried, so a failed check never leaves the previous
// equation's variables in place. A zero variable index stands for not found, and the refusals
// after compiling leave coefCount_ at zero, which makes FindCoefficient return null.
bool TUserEquation::Check(const std::string& text, const std::string& xName, const std::string& yName) {
    Dispose();
    xVar_ = yVar_ = 0;
    coefVars_.fill(0);
    coefMap_.fill(-1);
    coefCount_ = 0;
    ErrorCode = 0;
    std::string copy = MarkCoefficientNames(text.substr(0, 255));
    // The equation is compiled only for its code: the model's equations, their
    // solution and its lists stay as they are.
    TCompileContext& compile = CurrentCompile();
    const uint8_t solved = SolutionAvailable;
    compile.CompileWithoutReuse = 1;
    compile.RepeatedEquation = nullptr;
    CompileStatement(copy, 255, -1, -1, -1);
    compile.CompileWithoutReuse = 0;
    SolutionAvailable = solved;
    // The record passes from the compile context to this object, which disposes of it later; both
    // pointers in the context are cleared so that none is left to a released record.
    equation_ = compile.RepeatedEquation;
    compile.RepeatedEquation = nullptr;
    if (compile.CurrentEquation == equation_) compile.CurrentEquation = nullptr;
    if (ErrorCode != 0) {
        Dispose();
        return false;
    }
    if (!equation_) return Refuse("There is a syntax error in this equation.");

    const std::string upperX = Upper(xName), upperY = Upper(yName);
    std::string unknown;
    ForEachVariableOperand(equation_->Tokens, [&](int32_t index) {
        const TVariableRecord* v = VariableAt(CurrentModule, index);
        if (!v) return true;
        const std::string name = Upper(v->Name);
        if (name == upperX) {
            xVar_ = index;
        } else if (name == upperY) {
            yVar_ = index;
        } else if (name.size() == 3 && name[0] == 'A' && std::isdigit(static_cast<unsigned char>(name[1])) &&
                   name[2] == '!') {
            coefVars_[static_cast<std::size_t>(name[1] - '0')] = index;
        } else {
            unknown = v->Name;
            return false;
        }
        return true;
    });
    if (!unknown.empty()) return Refuse(("Unrecognized variable: " + unknown).substr(0, 53));
    if (xVar_ == 0) return Refuse("Equation does not use independent variable X.");
    if (yVar_ == 0) return Refuse("The equation be of the form Y=f(X).  Y was not referenced.");
    for (int32_t k = 0; k < MaxFitCoefficients; ++k) {
        // Gaps are closed in rising order: an equation with a0, a2 and a5 gets positions 0, 1 and
        // 2 mapped to 0, 2 and 5, so Coefficient(1) is the variable of a2.
        if (coefVars_[static_cast<std::size_t>(k)] != 0) coefMap_[static_cast<std::size_t>(coefCount_++)] = k;
    }
    if (coefCount_ == 0) {
        return Refuse("There are no parameters in this equation.  Parameter names must be a0, a1, ... a" +
                      std::to_string(MaxFitCoefficients - 1) + ".");
    }
    return true;
}

TVariableRecord& TUserEquation::Coefficient(int32_t position) const {
    return *VariableAt(CurrentModule, coefVars_[static_cast<std::size_t>(coefMap_[static_cast<std::size_t>(position)])]);
}

TVariableRecord* TUserEquation::FindCoefficient(int32_t position) const {
    if (!equation_ || position < 0 || position >= coefCount_ || !CurrentModule) return nullptr;
    return VariableAt(CurrentModule, coefVars_[static_cast<std::size_t>(coefMap_[static_cast<std::size_t>(position)])]);
}

// Coefficients are taken at the Value they have now, so callers set them first. With Y held at 0,
// Y=2*X+1 at x = 3 leaves a residual of 0 - 7, returned as 7. Without a compiled equation or its
// variables the answer is 0.
Extended TUserEquation::Predict(Extended x) const {
    TVariableRecord* xv = VariableAt(CurrentModule, xVar_);
    TVariableRecord* yv = VariableAt(CurrentModule, yVar_);
    if (!equation_ || !xv || !yv) return 0;
    const Extended savedX = xv->Value, savedY = yv->Value;
    xv->Value = x;
    yv->Value = 0;
    const Extended residual = EvaluateEquation(equation_, 0);
    xv->Value = savedX;
    yv->Value = savedY;
    return -residual;
}

bool TUserEquation::HeldFixed(std::size_t position) const {
    const TVariableRecord& v = Coefficient(static_cast<int32_t>(position));
    return v.Lower == v.Upper;
}

Extended TUserEquation::Clamp(int32_t position, Extended value) const {
    const TVariableRecord& v = Coefficient(position);
    if (value < v.Lower) return v.Lower;
    if (value > v.Upper) return v.Upper;
    return value;
}

struct TUserEquation::TWork {
    const TCurveFit* fit = nullptr;
    std::size_t n = 0;
    std::vector<Extended> a, atry, da, beta;
    FitMatrix alpha, trial;
    // Negative means that no step was taken yet: MarquardtStep then evaluates the starting point
    // before its first trial.
    Extended lambda = -1;
    Extended chiSquare = 0;
    Extended best = 0;
    FitMatrix covariance;
    // When the desktop last handled its pending messages during the fit.
    uint32_t lastPump = 0;
};

// A fit that takes a while keeps the program alive: between points, once a quarter of
// a second has passed, the desktop handles what is pending (the window repaints, an
// Esc typed now reaches the keyboard state), and Esc ends the fit. A quick fit never
// stops for this.
void TUserEquation::KeepAlive(TWork& w) {
    const uint32_t now = platform::Ticks().TickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 4294967290
    // to 10 is 16 milliseconds.
    if (now - w.lastPump < static_cast<uint32_t>(EscapePollIntervalMs)) return;
    w.lastPump = now;
    platform::Messages().ProcessPendingMessages();
    // A quick tap is pressed and let go within one pass: the key-down message tells of
    // it when the key is no longer held.
    bool tapped = false;
    while (const std::optional<platform::KeyMessage> key = platform::Keys().TakeKeyMessage()) {
        if (key->keyDown && key->isEsc()) tapped = true;
    }
    TakeEscAsCancel(tapped);
}

// Sums over the points the products of the derivatives (alpha), the derivatives times the
// deviations (beta) and the squared deviations (chiSquare) at coefficients c. Each point costs 1 +
// 2n evaluations, seven for three coefficients. An error breaks off the loop with partial sums, so
// callers test ErrorCode before using them.
void TUserEquation::AccumulateCurvature(TWork& w, const std::vector<Extended>& c, FitMatrix& alpha,
                                        std::vector<Extended>& beta, Extended& chiSquare) const {
    for (std::size_t p = 0; p < w.n; ++p) Coefficient(static_cast<int32_t>(p)).Value = c[p];
    alpha = NewFitMatrix(static_cast<int32_t>(w.n));
    beta.assign(w.n, 0);
    chiSquare = 0;
    std::vector<Extended> d(w.n);
    const std::vector<Extended>& xs = w.fit->X();
    const std::vector<Extended>& ys = w.fit->Y();
    for (std::size_t i = 0; i < xs.size() && ErrorCode == 0; ++i) {
        KeepAlive(w);
        if (ErrorCode != 0) break;
        const Extended ym = Predict(xs[i]);
        for (std::size_t p = 0; p < w.n; ++p) {
            TVariableRecord& var = Coefficient(static_cast<int32_t>(p));
            const Extended v = var.Value;
            // The derivative is a difference over half a percent to each side, 1.99 and 2.01 for
            // 2; near zero that width would vanish, so a fixed 1e-6 is used. After clamping, a
            // value on one bound gets a one-sided difference.
            Extended first = std::fabs(v) > 1e-6L ? 0.995L * v : v - 1e-6L;
            Extended second = std::fabs(v) > 1e-6L ? 1.005L * v : v + 1e-6L;
            first = Clamp(static_cast<int32_t>(p), first);
            second = Clamp(static_cast<int32_t>(p), second);
            var.Value = first;
            const Extended m1 = Predict(xs[i]);
            var.Value = second;
            const Extended m2 = Predict(xs[i]);
            // A coefficient held at a bound on both sides stays fixed.
            d[p] = first == second ? 1 : (m2 - m1) / (second - first);
            var.Value = v;
        }
        const Extended dy = ys[i] - ym;
        for (std::size_t j = 0; j < w.n; ++j) {
            for (std::size_t k = 0; k <= j; ++k) alpha[j][k] += d[j] * d[k];
            beta[j] += dy * d[j];
        }
        chiSquare += dy * dy;
    }
    for (std::size_t j = 0; j < w.n; ++j) {
        for (std::size_t k = j + 1; k < w.n; ++k) alpha[j][k] = alpha[k][j];
    }
}

// The covariance (per unit residual variance) is the inverse of the curvature J^T J
// at the solution, without the damping of the last step: damped, a large lambda
// would shrink the standard errors by orders of magnitude. A coefficient held by
// equal bounds is no coefficient of the fit: it has no row, and its derivative of
// 1 would make the undamped matrix singular.
void TUserEquation::StoreCovariance(TWork& w) const {
    std::vector<std::size_t> free;
    for (std::size_t p = 0; p < w.n; ++p) {
        if (!HeldFixed(p)) free.push_back(p);
    }
    w.covariance = NewFitMatrix(static_cast<int32_t>(w.n));
    if (free.empty()) return;
    FitMatrix curvature = NewFitMatrix(static_cast<int32_t>(free.size()));
    // With the middle one of three coefficients held, free is {0, 2}: the 2 by 2 inverse goes back
    // to rows and columns 0 and 2, and those numbered 1 are not written.
    for (std::size_t j = 0; j < free.size(); ++j) {
        for (std::size_t k = 0; k < free.size(); ++k) curvature[j][k] = w.alpha[free[j]][free[k]];
    }
    std::vector<Extended> unused(free.size(), 0);
    if (!RaiseIfFault(GaussJordanSolve(curvature, static_cast<int32_t>(free.size()), unused, unused))) return;
    for (std::size_t j = 0; j < free.size(); ++j) {
        for (std::size_t k = 0; k < free.size(); ++k) w.covariance[free[j]][free[k]] = curvature[j][k];
    }
}

// One trial: solve for a change, evaluate the clamped result, then keep or discard it. The first
// call also evaluates the start, and the final one only turns the last accepted curvature into the
// covariance.
void TUserEquation::MarquardtStep(TWork& w, bool final) const {
    if (w.lambda < 0) {
        w.lambda = 0.001L;
        AccumulateCurvature(w, w.a, w.alpha, w.beta, w.chiSquare);
        w.best = w.chiSquare;
        w.atry = w.a;
    }
    if (ErrorCode != 0) return;
    if (final) {
        StoreCovariance(w);
        return;
    }
    w.trial = w.alpha;
    // A lambda of 0.001 multiplies the diagonal by 1.001, close to a Gauss-Newton step; large
    // values shorten the step and turn it towards steepest descent.
    for (std::size_t j = 0; j < w.n; ++j) w.trial[j][j] *= 1 + w.lambda;
    w.da = w.beta;
    if (!RaiseIfFault(GaussJordanSolve(w.trial, static_cast<int32_t>(w.n), w.da, w.da))) return;
    for (std::size_t p = 0; p < w.n; ++p) {
        w.atry[p] = Clamp(static_cast<int32_t>(p), w.a[p] + w.da[p]);
        w.da[p] = w.atry[p] - w.a[p];
    }
    FitMatrix trialAlpha;
    std::vector<Extended> trialBeta;
    Extended trialChi = 0;
    AccumulateCurvature(w, w.atry, trialAlpha, trialBeta, trialChi);
    if (ErrorCode != 0) return;
    // Only a real decrease is accepted, together with its curvature, so alpha and beta keep
    // belonging to a. A rejected trial leaves them, and the next one starts from the same point
    // with ten times the damping. A sum that is not a number fails the comparison and is rejected
    // as well.
    if (trialChi < w.best) {
        w.lambda *= 0.1L;
        w.best = w.chiSquare = trialChi;
        w.alpha = trialAlpha;
        w.beta = trialBeta;
        w.a = w.atry;
    } else {
        w.lambda *= 10;
        w.chiSquare = w.best;
    }
}

// Starts from the guesses and expects ErrorCode to be zero; a code already pending keeps the loop
// from running, and the final covariance step is skipped.
TUserEquation::TFitRun TUserEquation::Fit(TCurveFit& fit, int32_t maxIterations, Extended tolerance) {
    TFitRun outcome;
    if (!equation_) return outcome;
    TWork w;
    w.fit = &fit;
    w.lastPump = platform::Ticks().TickCount();
    w.n = static_cast<std::size_t>(coefCount_);
    w.a.resize(w.n);
    for (std::size_t p = 0; p < w.n; ++p) w.a[p] = Coefficient(static_cast<int32_t>(p)).Guess;
    MarquardtStep(w, false);
    int32_t small = 0, it = 0;
    bool stopped = false;
    const auto limit = -2 * static_cast<int32_t>(w.n);
    while (ErrorCode == 0) {
        ++it;
        const Extended before = w.chiSquare;
        MarquardtStep(w, false);
        // The gain is measured against the new sum: with a tolerance of 0.0001 and a sum of 50, up
        // to 0.005 counts as small. From a counter of zero, three small gains in a row stop the
        // fit.
        if (w.chiSquare < before && before - w.chiSquare <= tolerance * w.chiSquare) {
            if (small >= 2) {
                stopped = true;
            } else {
                small = std::max(small, 0) + 1;
            }
        } else if (--small < limit) {
            stopped = true;
        }
        TakeEscAsCancel();
        if (stopped || it > maxIterations) break;
    }
    outcome.Iterations = it;
    const int32_t pending = ErrorCode;
    if (pending == 0) MarquardtStep(w, true);
    // The best coefficients found so far stay in their variables and in the fit.
    for (std::size_t p = 0; p < w.n; ++p) Coefficient(static_cast<int32_t>(p)).Value = w.a[p];
    fit.CoefCount = coefCount_;
    fit.CoefMap.fill(-1);
    fit.Coefficients.fill(0);
    fit.Covariance = NewFitMatrix(MaxFitCoefficients);
    for (std::size_t p = 0; p < w.n; ++p) {
        fit.CoefMap[p] = coefMap_[p];
        fit.Coefficients[p] = w.a[p];
        for (std::size_t q = 0; q < w.n && !w.covariance.empty(); ++q) fit.Covariance[p][q] = w.covariance[p][q];
    }
    if (ErrorCode != 0) {
        fit.Forget();
        return outcome;
    }
    int32_t free = 0;
    // A coefficient with equal bounds was not fitted, so the statistics are told only the number
    // of free ones: two when one of three is held.
    for (std::size_t p = 0; p < w.n; ++p) free += HeldFixed(p) ? 0 : 1;
    RaiseIfFault(fit.FinishUserFit([this](Extended x) { return Predict(x); }, free));
    outcome.IterationLimit = it > maxIterations;
    return outcome;
}

}  // namespace qel
