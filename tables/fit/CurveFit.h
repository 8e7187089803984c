// The curve fit of plotted points, apart from any dialog: the polynomial,
// exponential, power and logarithmic forms fitted by linear least squares
// (LeastSquares), the statistics of a fit, the equation texts (the drawn form with
// its sub- and superscript marks and the plain form for the clipboard) and the
// points of the fitted curve. A user equation is fitted by UserEquationFit, which
// fills the same results.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "tables/fit/GaussJordan.h"

namespace qel {

inline constexpr int32_t FitPolynomial = 1;
inline constexpr int32_t FitExponential = 2;
inline constexpr int32_t FitPower = 3;
inline constexpr int32_t FitLogarithmic = 4;
inline constexpr int32_t FitUserEquation = 5;
inline constexpr int32_t MaxFitCoefficients = 10;
inline constexpr int32_t MaxPolynomialOrder = 6;
inline constexpr int32_t FittedCurvePointCount = 31;
// The X name that means no name is known: the equation shows only its first coefficient.
inline constexpr const char* UnknownFitName = "?9";

// What the curve fit keeps from one use to the next, for the whole run.
struct TCurveFitSettings {
    int32_t Kind = FitPolynomial;
    int32_t Order = 1;
    uint8_t PlaceOnPlot = 1;
    uint8_t CopyToClipboard = 0;
    std::string EquationText;
    int32_t MaxIterations = 100;
    int32_t Iterations = 0;
    Extended Tolerance = 0.0001L;
    int32_t Spare1 = 0;
    int32_t Spare2 = 0;
};
extern TCurveFitSettings CurveFitSettings;

// A fitted coefficient as the equations show it: the automatic format with 5
// significant digits (the exponent form below 1E-4), at most 30 characters.
std::string FitCoefficientText(Extended value);

// A value a fit can use: finite and not an empty cell.
bool IsFitValue(Extended v);
// R^2 in percent from the residual sum of squares and the total one (about the mean,
// or about zero for a fit without a constant): 100 (1 - RSS / total). A total of 0
// (the same value at every point) gives 100 when the fit passes through every point,
// else 0. Least squares of the values themselves never fit worse than the mean, so
// only rounding could take R^2 below 0 and it is kept at 0; a curve fitted to the
// logarithms can fit the values worse (valuesFitted false), and its R^2 goes below 0.
Extended FitRSquared(Extended residualSquares, Extended total, bool valuesFitted = true);

// Whether every statistic of a fit is a finite number. When one is not (values near
// the blank marker overflow the sums) the fit is refused: ErrFitNotFinite, naming the
// rms and R^2.
std::optional<TFault> FitStatisticsFault(Extended rms, Extended rSquared, const std::vector<Extended>& others);

// The order spin: below 0 wraps to 6, above 6 to 0.
int32_t WrapFitOrder(int32_t order);
// The warning before a polynomial fit of too few points.
std::string TooFewPointsText(int32_t order);

class TCurveFit {
public:
    // The curve's points; points with a blank or not finite X or Y are not drawn on
    // the plot and are left out of the fit.
    void SetPoints(const std::vector<Extended>& x, const std::vector<Extended>& y);
    const std::vector<Extended>& X() const { return x_; }
    const std::vector<Extended>& Y() const { return y_; }
    int32_t PointCount() const { return static_cast<int32_t>(x_.size()); }

    // Fits a linear form (kind 1 to 4; order for the polynomial) and computes the
    // statistics and standard errors. None on success, else the fault:
    // ErrNegativeBasePower for a point the form cannot take (x or y not
    // above 0), ErrSingularity for a problem without a trustworthy solution (too
    // few distinct x for the order, or too badly conditioned). A failed fit keeps
    // no coefficients: Fitted() is false and no numeric equation can be made. A fit
    // whose statistics are not finite is refused with ErrFitNotFinite.
    std::optional<TFault> Fit(int32_t kind, int32_t order);
    // After a user-equation fit has filled Coefficients, Covariance (the inverse of
    // the undamped curvature J^T J at the solution) and CoefMap: the statistics and
    // standard errors, as after a linear fit; statistics that are not finite undo the
    // fit (Fitted() false) with the fault ErrFitNotFinite.
    // freeCount: the coefficients fitted, without those held fixed by equal bounds.
    std::optional<TFault> FinishUserFit(std::function<Extended(Extended)> predict, int32_t freeCount);
    bool Fitted() const { return fitted_; }
    void Forget() { fitted_ = false; }

    // The fitted equation at x.
    Extended YPredicted(Extended x) const;
    void ComputeFitStatistics();

    // The equation: numbers false gives the symbolic form (a0, a1 ... as subscripts),
    // plain true the clipboard form ("*", "^"). userEquation is the typed text for
    // the user kind. The drawn form marks a superscript with "\u", a subscript with
    // "\d" and the end of either with "\"; the product dot is character 183.
    std::string EquationText(bool numbers, bool plain, const std::string& xName, const std::string& yName,
                             const std::string& userEquation = {}) const;
    // The coefficient at position k as the equation shows it.
    std::string CoefficientText(int32_t position, bool numbers) const;

    // The 31 points of the fitted curve over the X range of the data; on a
    // logarithmic axis values not above 0 become 0.1.
    void FittedCurvePoints(bool logX, bool logY, std::vector<Extended>& x, std::vector<Extended>& y) const;

    int32_t Kind = FitPolynomial;
    int32_t Order = 1;
    int32_t CoefCount = 0;
    // (A^T A)^-1 of the fitted form (of its logarithm for the exponential and power
    // forms): times the residual variance, the covariance of the coefficients.
    FitMatrix Covariance = NewFitMatrix(MaxFitCoefficients);
    std::array<Extended, MaxFitCoefficients> Coefficients{};
    std::array<Extended, MaxFitCoefficients> StdErrors{};
    std::array<int32_t, MaxFitCoefficients> CoefMap{};
    Extended Bias = 0;
    Extended Rms = 0;
    Extended RmsLog = 0;
    // Of the curve shown, as Bias and Rms are: for the exponential and power forms of
    // the values, not of the straight line fitted to their logarithms. -1 for a user
    // equation, whose statistics tell the iterations instead.
    Extended RSquared = -1;

private:
    // The rows (1, u, u^2 ...) of the design matrix and the values fitted to them,
    // with u = ln x for the power and logarithmic forms and ln y fitted for the
    // exponential and power forms.
    std::optional<TFault> BuildDesign(std::vector<std::vector<Extended>>& design, std::vector<Extended>& fitted) const;
    // The standard error of each coefficient: the square root of its diagonal
    // element of Covariance times the residual standard deviation, whose variance
    // (of the logarithms for the exponential and power
    // forms, where a0 = exp(c0) gets a0 times the error of c0), N - p for the p
    // coefficients fitted.
    void ComputeStdErrors();
    // FitStatisticsFault of this fit; a fit that fails it is forgotten.
    std::optional<TFault> KeepOnlyFiniteFit();

    std::vector<Extended> x_, y_;
    std::function<Extended(Extended)> userPredict_;
    // The residual sum of squares of the fitted form (of the logarithms for the
    // exponential and power forms).
    Extended residualSquares_ = 0;
    // The coefficients the fit moved: the residual variance has N less these degrees
    // of freedom.
    int32_t freeCount_ = 0;
    bool fitted_ = false;
};

// The standalone-token test of equation texts: the token of length n at position
// p is preceded by the start or a separator (blank * / + - = ^ ( )) and followed by
// one or by the end.
bool IsStandaloneToken(const std::string& text, std::size_t p, std::size_t n);
// The cleaning of sign pairs: "--" becomes "+", "-+" and "+-" become "-", also when
// one blank stands between the two ("a + -3" reads "a - 3"), until none is left.
void CleanSignPairs(std::string& text);

}  // namespace qel
