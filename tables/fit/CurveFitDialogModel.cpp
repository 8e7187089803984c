/*
 * Carries one curve fit from the choice of a curve to its place on the plot, and turns fit and
 * regression results into text. Changing the curve, names, form or equation drops back to the
 * fitting state; only a DoFit that succeeds enters the plotting state, which Plot requires. The
 * form, order, equation text and iteration values live in the shared CurveFitSettings and so
 * outlast one dialog, while the curve, names and fit belong to the object. The free functions at
 * the end give curve fits and regressions the same lines and number formats.
 */
#include "tables/fit/CurveFitDialogModel.h"

#include <algorithm>
#include "core/errors/ErrorState.h"
#include "core/text/TextNumbers.h"
#include "tables/fit/UserEquationFit.h"
#include "windows/NameDisplayRuns.h"

namespace qel {

// The curves are looked up in source_ because the parameter has already been moved from when the
// body runs.
TCurveFitDialogModel::TCurveFitDialogModel(TCurveFitSource source) : source_(std::move(source)) {
    ChooseCurve(source_.Curves.empty() ? -1 : 0);
}

void TCurveFitDialogModel::ChooseCurve(int32_t index) {
    ToFitting();
    // Without a valid index no curve is chosen, but the names stay as they were, so an equation
    // can still be shown.
    if (index < 0 || index >= static_cast<int32_t>(source_.Curves.size())) {
        chosen_ = -1;
        return;
    }
    chosen_ = index;
    const std::array<std::string, 2> names = FitAxisNames(source_, static_cast<std::size_t>(index));
    xName_ = names[0];
    yName_ = names[1];
}

void TCurveFitDialogModel::SetNames(const std::string& x, const std::string& y) {
    xName_ = x;
    yName_ = y;
    ToFitting();
}

namespace {

const char* const PromptStart = "Enter your equation here in the form ";

}  // namespace

// Only the fixed beginning is compared, so a prompt built before SetNames changed the names is
// still recognised. An empty text counts as a prompt too.
bool TCurveFitDialogModel::IsUserPrompt(const std::string& text) { return text.empty() || text.starts_with(PromptStart); }

std::string TCurveFitDialogModel::UserPrompt() const {
    return PromptStart + yName_ + " = f(" + xName_ + ").  " +
           " The coefficients which are to be determined must be represented as a0, a1, a2, ... a" +
           std::to_string(MaxFitCoefficients - 1) + ".";
}

void TCurveFitDialogModel::SetKind(int32_t kind) {
    CurveFitSettings.Kind = kind;
    ToFitting();
}

void TCurveFitDialogModel::SpinOrder(int32_t step) {
    // The sum may leave the range for a moment: from order 6 a step of +1 gives 7, which is stored
    // as 0.
    CurveFitSettings.Order = WrapFitOrder(CurveFitSettings.Order + step);
    SetKind(FitPolynomial);
}

void TCurveFitDialogModel::SetUserEquation(const std::string& text) {
    // Keeps the first 255 bytes at most; the rest of a longer text is dropped without notice.
    CurveFitSettings.EquationText = text.substr(0, 255);
    ToFitting();
}

std::string TCurveFitDialogModel::ShownEquation() const {
    if (!plotting_) {
        // The symbolic form of the chosen kind before any fit.
        TCurveFit symbolic;
        // A temporary object carries the form, so the results of an earlier fit in fit_ are not
        // disturbed. Filling CoefMap with -1 says that no coefficient has a number of its own.
        symbolic.Kind = Kind();
        symbolic.Order = Order();
        symbolic.CoefMap.fill(-1);
        return symbolic.EquationText(false, false, xName_, yName_, CurveFitSettings.EquationText);
    }
    return fit_.EquationText(true, false, xName_, yName_, CurveFitSettings.EquationText);
}

std::string TCurveFitDialogModel::PlainEquation() const {
    // Reads fit_ whatever the state, so a successful DoFit must come first.
    return fit_.EquationText(true, true, xName_, yName_, CurveFitSettings.EquationText);
}

std::string TCurveFitDialogModel::TooFewPoints() const {
    if (Kind() != FitPolynomial || chosen_ < 0) return {};
    // Counts through SetPoints so that only the points a fit would use are counted. A polynomial
    // of order n has n + 1 coefficients: order 2 with 2 points warns, with 3 it does not.
    TCurveFit counted;
    const TFitCurveChoice& c = source_.Curves[static_cast<std::size_t>(chosen_)];
    counted.SetPoints(c.X, c.Y);
    return Order() >= counted.PointCount() ? TooFewPointsText(Order()) : std::string{};
}

std::string TCurveFitDialogModel::StaleNote() const {
    if (chosen_ < 0 || !source_.Curves[static_cast<std::size_t>(chosen_)].Stale) return {};
    SetMessageParam(1, std::to_string(chosen_ + 1));
    return LoadMessageText(MsgFitOfStaleLine);
}

bool TCurveFitDialogModel::CheckUserEquation() {
    return CurveFitUserEquation().Check(CurveFitSettings.EquationText, xName_, yName_);
}

bool TCurveFitDialogModel::DoFit() {
    // Leaving the plotting state first means that each failing return below also keeps Plot from
    // using an old result.
    ToFitting();
    iterationLimit_ = false;
    if (chosen_ < 0) {
        ThrottledBeep();
        return false;
    }
    // The user-equation fit reports failure through ErrorCode, so a value left from earlier would
    // be taken for a failure of this fit.
    ErrorCode = 0;
    const TFitCurveChoice& c = source_.Curves[static_cast<std::size_t>(chosen_)];
    fit_.SetPoints(c.X, c.Y);
    if (Kind() == FitUserEquation) {
        const TUserEquation::TFitRun outcome =
            CurveFitUserEquation().Fit(fit_, CurveFitSettings.MaxIterations, CurveFitSettings.Tolerance);
        // Stored before the error test, so the count is kept for a failed fit as well;
        // CurveFitStatisticsLines reads it from the settings later.
        CurveFitSettings.Iterations = outcome.Iterations;
        iterationLimit_ = outcome.IterationLimit;
        if (ErrorCode != 0) return false;
    } else if (!RaiseIfFault(fit_.Fit(Kind(), Order()))) {
        return false;
    }
    plotting_ = true;
    return true;
}

bool TCurveFitDialogModel::Plot(bool placeOnPlot) {
    // AddToPlot may be unset, and calling an empty std::function throws.
    if (!plotting_ || chosen_ < 0 || !source_.AddToPlot) return false;
    const TFitCurveChoice& c = source_.Curves[static_cast<std::size_t>(chosen_)];
    std::vector<Extended> x, y;
    fit_.FittedCurvePoints(c.LogX, c.LogY, x, y);
    // On the plot the names read as the Solution window shows them.
    const std::string equation =
        placeOnPlot ? fit_.EquationText(true, false, NamePlotText(xName_), NamePlotText(yName_),
                                        CurveFitSettings.EquationText)
                    : std::string{};
    return source_.AddToPlot(static_cast<std::size_t>(chosen_), Kind(), x, y, equation);
}

namespace {

std::string Exponent(Extended value, int16_t digitsAfterPoint) {
    return FormatNumberStrict(value, TNumberFormat{FormatExponential, digitsAfterPoint});
}

}  // namespace

std::vector<std::string> FitStatisticsLines(int32_t points, Extended rms, Extended bias,
                                            std::optional<Extended> rSquared, int32_t iterations) {
    std::vector<std::string> lines = {"No. points = " + std::to_string(points), "rms = " + Exponent(rms, 4),
                                      "bias = " + Exponent(bias, 4)};
    // Tests whether a value is present, not its size, so an R^2 of 0 or below is still printed.
    if (rSquared) {
        lines.push_back("R^2 = " + FormatNumberStrict(*rSquared, TNumberFormat{FormatFixed, 2}) + "%");
    } else {
        lines.push_back("No. iterations = " + std::to_string(iterations));
    }
    return lines;
}

std::vector<std::string> CurveFitStatisticsLines(const TCurveFit& fit) {
    // The form decides here, not the sign of RSquared: a curve fitted to logarithms can have a
    // true R^2 below 0, while a user equation holds -1 as a mark.
    const std::optional<Extended> rSquared =
        fit.Kind == FitUserEquation ? std::nullopt : std::optional<Extended>(fit.RSquared);
    return FitStatisticsLines(fit.PointCount(), fit.Rms, fit.Bias, rSquared, CurveFitSettings.Iterations);
}

std::vector<TStatsRow> CurveFitStatsRows(const TCurveFit& fit) {
    std::vector<TStatsRow> rows;
    for (int32_t p = 0; p < fit.CoefCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Position and number differ when an equation skips coefficients: with CoefMap 0, 3 the
        // row at position 1 is labelled a3. A map entry below 0 falls back to the position.
        const int32_t number = fit.CoefMap[i] >= 0 ? fit.CoefMap[i] : p;
        rows.push_back({"    a" + std::to_string(number), "  " + Exponent(fit.Coefficients[i], 6),
                        "  " + Exponent(fit.StdErrors[i], 6)});
    }
    return rows;
}

std::vector<TStatsRow> RegressionStatsRows(const TLinearRegression& regression) {
    std::vector<TStatsRow> rows;
    for (std::size_t t = 0; t < regression.Coefficients.size(); ++t) {
        const std::string label = "    a" + std::to_string(t);
        // A standard error equal to BlankValue marks an excluded term, whose coefficient is then
        // hidden as well.
        if (regression.StdErrors[t] == BlankValue) {
            rows.push_back({label, ExcludedTermText, ExcludedTermText});
        } else {
            rows.push_back({label, "  " + Exponent(regression.Coefficients[t], 6), "  " + Exponent(regression.StdErrors[t], 6)});
        }
    }
    return rows;
}

std::vector<std::string> RegressionStatisticsLines(const TLinearRegression& regression) {
    return FitStatisticsLines(regression.PointCount, regression.Rms, regression.Bias, regression.RSquared, 0);
}

std::string StatsCopyText(const std::vector<TStatsRow>& rows, int32_t first, int32_t last, int32_t leftColumn,
                          int32_t rightColumn) {
    const auto trimmed = [](const std::string& cell) {
        // For a cell of blanks only the search gives npos, and substr would throw; the minimum
        // turns that into an empty text.
        return cell.substr(std::min(cell.find_first_not_of(' '), cell.size()));
    };
    std::string text;
    // Rows outside the grid are skipped at both ends, and a last row before the first gives an
    // empty text.
    for (int32_t r = std::max(first, 0); r <= last && r < static_cast<int32_t>(rows.size()); ++r) {
        const TStatsRow& row = rows[static_cast<std::size_t>(r)];
        if (!text.empty()) text += "\r\n";
        text += trimmed(row.Label);
        // Columns 1 to 2 copy both numbers, 1 to 1 only the value and 2 to 2 only the error.
        if (leftColumn <= 1) text += "\t" + trimmed(row.Value);
        if (rightColumn >= 2) text += "\t" + trimmed(row.Error);
    }
    return text;
}

}  // namespace qel
