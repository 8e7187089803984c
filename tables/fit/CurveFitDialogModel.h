// One showing of the Curve Fit dialog apart from its widgets: the curve chosen,
// the X and Y names, the equation form, the fitting and plotting states, the fit
// itself and what the Plot stage hands to the plot window; and the statistics the
// statistics dialog shows and copies.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "tables/fit/CurveFit.h"
#include "tables/fit/CurveFitSource.h"
#include "tables/fit/LinearRegression.h"

namespace qel {

class TCurveFitDialogModel {
public:
    explicit TCurveFitDialogModel(TCurveFitSource source);

    const TCurveFitSource& Source() const { return source_; }
    // -1 when the window has no curve.
    int32_t Chosen() const { return chosen_; }
    void ChooseCurve(int32_t index);
    const std::string& XName() const { return xName_; }
    const std::string& YName() const { return yName_; }
    void SetNames(const std::string& x, const std::string& y);
    // "Enter your equation here in the form Y = f(X). ..." with the names.
    std::string UserPrompt() const;
    // Whether a text of the memo is a prompt (of any names) and not an equation.
    static bool IsUserPrompt(const std::string& text);

    int32_t Kind() const { return CurveFitSettings.Kind; }
    int32_t Order() const { return CurveFitSettings.Order; }
    void SetKind(int32_t kind);
    // The order spin: one step, wrapping 0 <-> 6, and the polynomial form chosen.
    void SpinOrder(int32_t step);
    void SetUserEquation(const std::string& text);

    // Plotting state: a fit is done and OK reads "Plot".
    bool Plotting() const { return plotting_; }

    // The equation shown: symbolic in the fitting state, with numbers after a fit.
    std::string ShownEquation() const;
    // The plain numeric equation, for the clipboard.
    std::string PlainEquation() const;

    // The polynomial's point check: the warning text, empty when enough points.
    std::string TooFewPoints() const;
    // Said while the chosen line is marked "Not updated": a fit of it fits the values
    // it shows, not what its table holds now. Empty otherwise.
    std::string StaleNote() const;
    // Compiles and checks the user equation (ErrorCode and MessageText on failure).
    bool CheckUserEquation();
    // Fits the chosen curve with the chosen form; true on success (plotting state).
    // A failure leaves ErrorCode (0 when there was nothing to fit); a user-equation
    // fit stopped by its iteration limit succeeds with IterationLimit() set.
    bool DoFit();
    bool IterationLimit() const { return iterationLimit_; }

    // The Plot stage: adds the fitted curve and, when asked, the equation to the plot.
    bool Plot(bool placeOnPlot);

    const TCurveFit& Fit() const { return fit_; }

private:
    void ToFitting() { plotting_ = false; }

    TCurveFitSource source_;
    int32_t chosen_ = -1;
    std::string xName_ = UnknownFitName;
    std::string yName_ = "Y";
    TCurveFit fit_;
    bool plotting_ = false;
    bool iterationLimit_ = false;
};

// The lines of the statistics dialog above its grid: R^2 when the fit has one, else
// the iterations of a user equation.
std::vector<std::string> FitStatisticsLines(int32_t points, Extended rms, Extended bias,
                                            std::optional<Extended> rSquared, int32_t iterations);
// Those of a curve fit: R^2 of the curve shown for the linear forms, the iterations
// (CurveFitSettings.Iterations) of a user equation.
std::vector<std::string> CurveFitStatisticsLines(const TCurveFit& fit);
// A grid row: its label, value and standard error texts ("  *****" for an excluded
// regression term).
struct TStatsRow {
    std::string Label, Value, Error;
};
std::vector<TStatsRow> CurveFitStatsRows(const TCurveFit& fit);
// The regression's rows: one per term, "  *****" for an excluded one.
std::vector<TStatsRow> RegressionStatsRows(const TLinearRegression& regression);
// The regression's lines: R^2 always, also when it is 0.
std::vector<std::string> RegressionStatisticsLines(const TLinearRegression& regression);
// The copy of the selected rows first .. last (0-based) and columns (1 value, 2
// error), as the tables copy theirs: a line per row with the coefficient's name
// ("a0"), then the value and the error chosen, each after a tab, lines ended by
// CR LF (none after the last), blanks before the numbers left out.
std::string StatsCopyText(const std::vector<TStatsRow>& rows, int32_t first, int32_t last, int32_t leftColumn,
                          int32_t rightColumn);

}  // namespace qel
