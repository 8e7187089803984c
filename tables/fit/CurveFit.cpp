/*
 * Fits curves to points by linear least squares and writes their equations as text. SetPoints
 * keeps the usable pairs; Fit turns them into a design matrix, solves it and stores coefficients
 * and covariance. The statistics come next and the standard errors after them, because the errors
 * use the residual sum that the statistics leave behind. A user equation brings its own predictor
 * through FinishUserFit and joins the same last steps. fitted_ decides whether an equation may
 * show numbers; new points, a failed fit or a non-finite result clear it.
 */
#include "tables/fit/CurveFit.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "tables/fit/LeastSquares.h"

namespace qel {

TCurveFitSettings CurveFitSettings;

// FormatDigits is shared state, so it is set to 5 for this one number and put back before the
// return. The text is cut at 30 characters.
std::string FitCoefficientText(Extended value) {
    const int32_t savedDigits = FormatDigits;
    FormatDigits = 5;
    // Below 1E-4 the automatic form would start with four zeros: the exponent form
    // keeps the same five significant digits readable ("1.0805E-05").
    const bool small = value != 0 && std::fabs(value) < 1E-4L;
    // The size test uses the absolute value, so -0.00002 takes the exponent form too, while 0
    // stays with the automatic one.
    std::string text = FormatNumber(value, TNumberFormat{small ? FormatExponential : FormatAutomatic, 4});
    FormatDigits = savedDigits;
    return text.substr(0, 30);
}

// Stepping past either end comes back at the other: -1 gives MaxPolynomialOrder, and one more than
// the maximum gives 0.
int32_t WrapFitOrder(int32_t order) {
    if (order < 0) return MaxPolynomialOrder;
    if (order > MaxPolynomialOrder) return 0;
    return order;
}

// A polynomial has one coefficient more than its order, so order 2 asks for 3 points.
std::string TooFewPointsText(int32_t order) {
    return "A mininum of " + std::to_string(order + 1) + " data points are required.";
}

namespace {

bool IsSeparator(char c) {
    switch (c) {
        case ' ': case '*': case '/': case '+': case '-': case '=': case '^': case '(': case ')': case ',': case ';':
            return true;
        default:
            return false;
    }
}

// Logarithms are taken of y for the exponential and power forms, of x for the power
// and logarithmic forms.
bool LogOfY(int32_t kind) { return kind == FitExponential || kind == FitPower; }
bool LogOfX(int32_t kind) { return kind == FitPower || kind == FitLogarithmic; }

// The length of a plain number written as a power after "^" at p ("2", "-1", "0.5").
std::size_t PowerLength(const std::string& text, std::size_t p) {
    std::size_t n = p < text.size() && text[p] == '-' ? 1 : 0;
    // Remembers where the digits begin, so that a minus without digits counts as no power and the
    // caller copies the "^" as typed.
    const std::size_t digits = n;
    while (p + n < text.size() && (std::isdigit(static_cast<unsigned char>(text[p + n])) || text[p + n] == '.')) ++n;
    return n > digits ? n : 0;
}

}  // namespace

// BlankValue is refused with either sign, besides infinities and NaN; SetPoints drops a pair on
// this answer.
bool IsFitValue(Extended v) { return std::isfinite(v) && v != BlankValue && v != -BlankValue; }

// R^2 in percent: residual squares of 5 against a total of 20 give 100 * (1 - 0.25) = 75. When all
// values are equal the total is 0 and there is no quotient, so an exact fit gets 100 and another
// one 0. A fit to logarithms may do worse than the plain mean, and its negative result is kept.
Extended FitRSquared(Extended residualSquares, Extended total, bool valuesFitted) {
    if (total == 0) return residualSquares == 0 ? 100 : 0;
    // With r as first argument, std::min and std::max pass a NaN on, so the later finiteness check
    // still sees it. Swapped arguments would turn it into 100 or 0.
    const Extended r = std::min<Extended>(100 * (1 - residualSquares / total), 100);
    return valuesFitted ? std::max<Extended>(r, 0) : r;
}

// One non-finite number is enough for the fault, though its message carries just rms and rSquared,
// even when a coefficient was the cause.
std::optional<TFault> FitStatisticsFault(Extended rms, Extended rSquared, const std::vector<Extended>& others) {
    bool finite = std::isfinite(rms) && std::isfinite(rSquared);
    for (const Extended v : others) finite = finite && std::isfinite(v);
    if (finite) return std::nullopt;
    return TFault(ErrFitNotFinite, {FormatNumberStrict(rms, TNumberFormat{FormatExponential, 4}),
                                    FormatNumberStrict(rSquared, TNumberFormat{FormatExponential, 4})});
}

// Both neighbours must be separators or the ends of the text. In "EXP(X)" the first X follows an E
// and is refused, while the second stands between brackets and is accepted.
bool IsStandaloneToken(const std::string& text, std::size_t p, std::size_t n) {
    if (p > 0 && !IsSeparator(text[p - 1])) return false;
    return p + n >= text.size() || IsSeparator(text[p + n]);
}

// Repeats until a pass changes nothing, since a new sign can pair up with its neighbour: "---"
// becomes "+-" in the first pass and "-" in the second. Each replacement shortens the text by one
// character, so the loop ends.
void CleanSignPairs(std::string& text) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t p = 0; p + 1 < text.size(); ++p) {
            const std::string pair = text.substr(p, 2);
            // A pair may stand apart by one blank: "a + -3" reads "a - 3".
            const std::string spaced = text.substr(p, 3);
            if (pair == "--") {
                text.replace(p, 2, "+");
            } else if (pair == "-+" || pair == "+-") {
                text.replace(p, 2, "-");
            } else if (spaced == "- -") {
                // The blank stays behind the new sign: "a - -3" becomes "a + 3".
                text.replace(p, 3, "+ ");
            } else if (spaced == "- +" || spaced == "+ -") {
                text.replace(p, 3, "- ");
            } else {
                continue;
            }
            changed = true;
        }
    }
}

// Longer input is cut to the shorter vector, and a pair goes as a whole when either value is
// unusable, so x_ and y_ stay parallel.
void TCurveFit::SetPoints(const std::vector<Extended>& x, const std::vector<Extended>& y) {
    x_.clear();
    y_.clear();
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsFitValue(x[i]) || !IsFitValue(y[i])) continue;
        x_.push_back(x[i]);
        y_.push_back(y[i]);
    }
    // The stored coefficients belong to the earlier points and must not be shown as numbers for
    // these.
    fitted_ = false;
}

// Each point gives a row of rising powers: order 2 at x = 3 gives 1, 3, 9. Logarithms make the
// other forms straight lines, such as ln y = ln a0 + a1 * x for the exponential one.
std::optional<TFault> TCurveFit::BuildDesign(std::vector<std::vector<Extended>>& design,
                                             std::vector<Extended>& fitted) const {
    const auto n = static_cast<std::size_t>(CoefCount);
    design.assign(x_.size(), std::vector<Extended>(n));
    fitted.assign(x_.size(), 0);
    for (std::size_t p = 0; p < x_.size(); ++p) {
        // A logarithm needs a value above 0. One point that breaks this ends the whole fit with a
        // fault; it is not skipped.
        const bool xBad = LogOfX(Kind) && !(x_[p] > 0);
        const bool yBad = LogOfY(Kind) && !(y_[p] > 0);
        if (xBad || yBad) {
            ThrottledBeep();
            return TFault(ErrNegativeBasePower);
        }
        const Extended u = LogOfX(Kind) ? std::log(x_[p]) : x_[p];
        fitted[p] = LogOfY(Kind) ? std::log(y_[p]) : y_[p];
        for (std::size_t i = 0; i < n; ++i) design[p][i] = PowerInt(static_cast<int32_t>(i), u);
    }
    return std::nullopt;
}

std::optional<TFault> TCurveFit::Fit(int32_t kind, int32_t order) {
    fitted_ = false;
    RSquared = -1;
    // BuildDesign reads Kind and CoefCount, so they are set before it runs. Order counts for the
    // polynomial alone; the other forms have a0 and a1.
    Kind = kind;
    Order = order;
    CoefCount = kind == FitPolynomial ? order + 1 : 2;
    std::vector<std::vector<Extended>> design;
    std::vector<Extended> fitted;
    if (std::optional<TFault> fault = BuildDesign(design, fitted)) return fault;
    TLeastSquaresSolution solution;
    if (!SolveLeastSquares(design, fitted, solution)) {
        ThrottledBeep();
        return TFault(ErrSingularity);
    }
    Coefficients.fill(0);
    // Unused positions hold -1. In the linear forms a coefficient's position and its number are
    // the same.
    CoefMap.fill(-1);
    // Holds the unscaled inverse; ComputeStdErrors brings in the scatter of the residuals.
    Covariance = NewFitMatrix(MaxFitCoefficients);
    for (int32_t i = 0; i < CoefCount; ++i) {
        const auto p = static_cast<std::size_t>(i);
        Coefficients[p] = solution.Coefficients[p];
        CoefMap[p] = i;
        for (std::size_t q = 0; q < static_cast<std::size_t>(CoefCount); ++q) Covariance[p][q] = solution.Inverse[p][q];
    }
    // The solver found ln a0, but YPredicted and the equation text need a0 itself. This has to
    // come before the statistics, which already call YPredicted.
    if (LogOfY(Kind)) Coefficients[0] = std::exp(Coefficients[0]);
    freeCount_ = CoefCount;
    fitted_ = true;
    ComputeFitStatistics();
    ComputeStdErrors();
    return KeepOnlyFiniteFit();
}

// Withdraws a finished fit when a statistic, coefficient or standard error overflowed or became
// NaN. The numbers stay stored, but EquationText then writes symbols.
std::optional<TFault> TCurveFit::KeepOnlyFiniteFit() {
    std::vector<Extended> others = {Bias, RmsLog};
    for (int32_t i = 0; i < CoefCount; ++i) {
        others.push_back(Coefficients[static_cast<std::size_t>(i)]);
        others.push_back(StdErrors[static_cast<std::size_t>(i)]);
    }
    std::optional<TFault> fault = FitStatisticsFault(Rms, RSquared, others);
    if (fault) fitted_ = false;
    return fault;
}

// Coefficients, CoefCount and Covariance must be filled before the call: the steps below read
// them, and this method does not set them.
std::optional<TFault> TCurveFit::FinishUserFit(std::function<Extended(Extended)> predict, int32_t freeCount) {
    Kind = FitUserEquation;
    freeCount_ = freeCount;
    userPredict_ = std::move(predict);
    fitted_ = true;
    ComputeFitStatistics();
    ComputeStdErrors();
    return KeepOnlyFiniteFit();
}

// An error is the root of the diagonal element times the residual deviation. Six points and two
// coefficients leave 4 degrees of freedom; a residual sum of 1 then gives a deviation of 0.5, and
// a diagonal element of 0.04 an error of 0.2 * 0.5 = 0.1.
void TCurveFit::ComputeStdErrors() {
    StdErrors.fill(0);
    const auto freedom = static_cast<Extended>(x_.size()) - static_cast<Extended>(freeCount_);
    // An exact fit of as many points as coefficients has no degree of freedom left:
    // its sum is taken undivided.
    const Extended deviation = std::sqrt(residualSquares_ / std::max<Extended>(freedom, 1));
    for (int32_t i = 0; i < CoefCount; ++i) {
        const auto p = static_cast<std::size_t>(i);
        // The inverse's diagonal is a sum of squares; a user fit leaves 0 for a
        // coefficient it held fixed.
        StdErrors[p] = std::sqrt(std::max<Extended>(Covariance[p][p], 0)) * deviation;
    }
    // Up to here this is the error of ln a0. A small change of ln a0 changes a0 by a0 times as
    // much, so 0.01 at a0 = 20 becomes 0.2.
    if (LogOfY(Kind)) StdErrors[0] *= Coefficients[0];
}

Extended TCurveFit::YPredicted(Extended x) const {
    const Extended a0 = Coefficients[0], a1 = Coefficients[1];
    switch (Kind) {
        case FitPolynomial: {
            Extended y = a0;
            for (int32_t i = 1; i <= Order; ++i) y += Coefficients[static_cast<std::size_t>(i)] * PowerInt(i, x);
            return y;
        }
        case FitExponential: return a0 * std::exp(a1 * x);
        // The power is formed through ln x, which needs x above 0; elsewhere the curve counts as
        // 0.
        case FitPower: return x <= 0 ? 0 : a0 * std::exp(a1 * std::log(x));
        case FitLogarithmic: return a0 + a1 * std::log(x);
        default: return userPredict_ ? userPredict_(x) : 0;
    }
}

// Differences are predicted minus given, so a positive Bias means the curve lies too high on
// average. Differences of 1, -1 and 2 give a Bias of 2/3 and an Rms of sqrt(6 / 2), about 1.73.
void TCurveFit::ComputeFitStatistics() {
    const auto n = static_cast<Extended>(x_.size());
    // With a single point the divisor N - 1 is 0: the sums are shown undivided.
    const Extended divisor = std::max<Extended>(n - 1, 1);
    const bool logY = LogOfY(Kind);
    Extended sum = 0, squares = 0, logSquares = 0, mean = 0;
    for (std::size_t i = 0; i < x_.size(); ++i) {
        const Extended predicted = YPredicted(x_[i]);
        const Extended d = predicted - y_[i];
        sum += d;
        squares += d * d;
        if (logY) {
            const Extended dl = std::log(predicted) - std::log(y_[i]);
            logSquares += dl * dl;
        }
        mean += y_[i];
    }
    // The standard errors are those of the line fitted to the logarithms.
    residualSquares_ = logY ? logSquares : squares;
    // Without points there is no mean to form, and the earlier statistics stay as they were.
    if (n == 0) return;
    Bias = sum / n;
    Rms = std::sqrt(squares / divisor);
    RmsLog = logY ? std::sqrt(logSquares / divisor) : 0;
    mean /= n;
    if (Kind == FitUserEquation) {
        // -1 stands for no R^2, as at the start of Fit; a user equation need not have a constant
        // term.
        RSquared = -1;
        return;
    }
    // Every linear form has its constant: R^2 compares the residuals of the curve
    // shown with the deviations of the values from their mean.
    Extended total = 0;
    for (const Extended y : y_) total += (y - mean) * (y - mean);
    RSquared = FitRSquared(squares, total, !logY);
}

// Position is the place in Coefficients, while the number written comes from CoefMap: if position
// 1 maps to 2, the symbol is a2. An unset entry falls back to the position.
std::string TCurveFit::CoefficientText(int32_t position, bool numbers) const {
    const auto p = static_cast<std::size_t>(position);
    if (numbers) return FitCoefficientText(Coefficients[p]);
    const int32_t number = CoefMap[p] >= 0 ? CoefMap[p] : position;
    return "a\\d" + std::to_string(number) + "\\";
}

std::string TCurveFit::EquationText(bool numbers, bool plain, const std::string& xName, const std::string& yName,
                                    const std::string& userEquation) const {
    // Without a valid fit the symbols are written even when numbers were asked for.
    numbers = numbers && fitted_;
    const std::string dot = plain ? "*" : "\xB7";
    // A negative number gives its sign to the operator: "-3" is joined as " - 3".
    const auto joined = [&](int32_t position) {
        const std::string t = CoefficientText(position, numbers);
        return t.starts_with("-") ? " - " + t.substr(1) : " + " + t;
    };
    // With this x name there is no equation to write, just the first coefficient.
    if (xName == UnknownFitName) return CoefficientText(0, numbers);
    std::string text;
    if (Kind == FitUserEquation) {
        // Names are found in capitals but written as typed.
        std::string upper = userEquation;
        // Capitals replace characters one for one, so position p means the same place in upper and
        // in userEquation.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (std::size_t p = 0; p < upper.size(); ++p) {
            const char c = upper[p];
            if ((c == 'X' || c == 'Y') && IsStandaloneToken(upper, p, 1)) {
                text += c == 'X' ? xName : yName;
                continue;
            }
            if (c == 'A' && p + 1 < upper.size() && std::isdigit(static_cast<unsigned char>(upper[p + 1])) &&
                IsStandaloneToken(upper, p, 2)) {
                const int32_t number = upper[p + 1] - '0';
                // The digit is a coefficient's number, not its position. A number that CoefMap
                // lacks is copied as typed, and so is "A12", which fails the two-character token
                // test.
                const auto* found = std::find(CoefMap.begin(), CoefMap.begin() + CoefCount, number);
                if (found != CoefMap.begin() + CoefCount) {
                    text += CoefficientText(static_cast<int32_t>(found - CoefMap.begin()), numbers);
                    ++p;
                    continue;
                }
            }
            if (!plain && c == '*') {
                text += dot;
            } else if (const std::size_t n = plain || c != '^' ? 0 : PowerLength(upper, p + 1); n > 0) {
                text += "\\u" + userEquation.substr(p + 1, n) + "\\";
                // p stands on the "^"; this skips the power, and the loop's own step moves past
                // its last character.
                p += n;
            } else {
                text += userEquation[p];
            }
        }
    } else {
        text = yName + "=" + CoefficientText(0, numbers);
        switch (Kind) {
            case FitPolynomial:
                for (int32_t i = 1; i <= Order; ++i) {
                    text += joined(i) + dot + xName;
                    if (i > 1) text += plain ? "^" + std::to_string(i) : "\\u" + std::to_string(i) + "\\";
                }
                break;
            case FitExponential:
                text += dot + "exp(" + CoefficientText(1, numbers) + dot + xName + ")";
                break;
            case FitPower:
                // The brackets keep a negative exponent readable after "^", as in "^(-2)".
                text += plain ? "*" + xName + "^(" + CoefficientText(1, numbers) + ")"
                              : dot + xName + "\\u" + CoefficientText(1, numbers) + "\\";
                break;
            default:
                text += joined(1) + (plain ? " * ln(" : dot + "ln(") + xName + ")";
                break;
        }
    }
    // In a user equation a negative number can land behind a typed operator: "A0+A1*X" with A1 at
    // -2 would otherwise show "+-2".
    CleanSignPairs(text);
    return text;
}

// Samples the curve at even steps from the smallest to the largest x, both included: for points
// from 2 to 10, halfway is 6.
void TCurveFit::FittedCurvePoints(bool logX, bool logY, std::vector<Extended>& x, std::vector<Extended>& y) const {
    x.assign(FittedCurvePointCount, 0);
    y.assign(FittedCurvePointCount, 0);
    // The vectors keep their full length of zeros; going on would dereference the end iterators of
    // an empty vector.
    if (x_.empty()) return;
    const auto [low, high] = std::minmax_element(x_.begin(), x_.end());
    for (int32_t i = 0; i < FittedCurvePointCount; ++i) {
        const auto p = static_cast<std::size_t>(i);
        Extended xi = *low + static_cast<Extended>(i) / (FittedCurvePointCount - 1) * (*high - *low);
        // A logarithm cannot take 0 or less, so 0.1 stands in. For x this happens before the
        // prediction, so y belongs to the x that is stored.
        if (logX && xi <= 0) xi = 0.1L;
        Extended yi = YPredicted(xi);
        if (logY && yi <= 0) yi = 0.1L;
        x[p] = xi;
        y[p] = yi;
    }
}

}  // namespace qel
