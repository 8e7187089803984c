/*
 * Turns a choice of variables, order and cross terms into a table of polynomial terms, fits their
 * coefficients to table columns and writes the equation as text. The setters only store their
 * values; BuildTerms must run after them to make the table that everything else reads. Exclusion
 * marks, coefficients and standard errors are all indexed by position in that table. Fit reduces
 * the usable rows and included terms to a design matrix, hands it to SolveLeastSquares and spreads
 * the answer back over the full table. The fitted_ flag decides whether the equation may show
 * numbers, and rebuilding the table or toggling a term clears it.
 */
#include "tables/fit/LinearRegression.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/LeastSquares.h"

namespace qel {

// The cap keeps every variable index within the Powers array. The existing terms are left as they
// are, so until BuildTerms runs they are read against the new names.
void TLinearRegression::SetVariables(const std::string& dependent, const std::vector<std::string>& independents) {
    dependent_ = dependent;
    independents_.assign(independents.begin(),
                         independents.begin() + std::min<std::ptrdiff_t>(MaxRegressionVariables,
                                                                         static_cast<std::ptrdiff_t>(independents.size())));
}

void TLinearRegression::SetOrder(int32_t order) { order_ = std::clamp(order, 0, MaxRegressionOrder); }

void TLinearRegression::BuildTerms() {
    // The constant goes first, with all powers zero; TermText and Fit rely on it being term 0.
    terms_.assign(1, TRegressionTerm{});
    const auto vars = independents_.size();
    for (std::size_t v = 0; v < vars; ++v) {
        for (int32_t i = 1; i <= order_; ++i) {
            TRegressionTerm term;
            term.Powers[v] = i;
            terms_.push_back(term);
        }
    }
    // Starting w after v takes each pair once. Two variables at order 3 give 1 + 2*3 = 7 terms,
    // and the cross terms add 2*2 = 4 to make 11; at order 1 or below there are none to add.
    if (crossTerms_) {
        for (std::size_t v = 0; v < vars; ++v) {
            for (int32_t i = 1; i < order_; ++i) {
                for (std::size_t w = v + 1; w < vars; ++w) {
                    for (int32_t l = 1; l < order_; ++l) {
                        TRegressionTerm term;
                        term.Powers[v] = i;
                        term.Powers[w] = l;
                        terms_.push_back(term);
                    }
                }
            }
        }
    }
    // Marks belong to positions, so old ones would fall on different terms; the sizes must also
    // match.
    excluded_.assign(terms_.size(), 0);
    fitted_ = false;
}

void TLinearRegression::ToggleExcluded(int32_t term) {
    if (term < 0 || term >= static_cast<int32_t>(excluded_.size())) return;
    // The last term left in stays in: a fit needs one.
    if (!excluded_[static_cast<std::size_t>(term)] && IncludedCount() == 1) return;
    excluded_[static_cast<std::size_t>(term)] ^= 1;
    fitted_ = false;
}

int32_t TLinearRegression::IncludedCount() const {
    return static_cast<int32_t>(std::count(excluded_.begin(), excluded_.end(), 0));
}

std::string TRegressionTermText::Text() const {
    std::string text = (Sign == "=" ? std::string{} : Sign) + Coefficient;
    for (const auto& [name, power] : Factors) {
        text += "*" + name;
        if (power > 1) text += "^" + std::to_string(power);
    }
    return text;
}

// With numbers set, Coefficients must already hold an entry for t; EquationTerms ensures this by
// checking fitted_.
TRegressionTermText TLinearRegression::TermText(std::size_t t, bool numbers) const {
    TRegressionTermText term;
    term.Term = static_cast<int32_t>(t);
    term.Symbolic = !numbers;
    term.Coefficient = numbers ? FitCoefficientText(Coefficients[t]) : "a" + std::to_string(t);
    if (t == 0) {
        term.Sign = "=";
    } else if (term.Coefficient.starts_with("-")) {
        // The minus moves from the coefficient to the sign, so "-2.5" is written as "-" and "2.5"
        // rather than "+-2.5".
        term.Sign = "-";
        term.Coefficient.erase(0, 1);
    } else {
        term.Sign = "+";
    }
    for (std::size_t v = 0; v < independents_.size(); ++v) {
        const int32_t power = terms_[t].Powers[v];
        if (power > 0) term.Factors.emplace_back(independents_[v], power);
    }
    return term;
}

std::string TLinearRegression::TermLabel(int32_t term) const {
    TRegressionTermText text = TermText(static_cast<std::size_t>(term), false);
    // Text leaves out a "=" sign, so this drops the leading "+" from the label.
    text.Sign = "=";
    return text.Text();
}

std::vector<TRegressionTermText> TLinearRegression::EquationTerms(bool numbers) const {
    // Asking for numbers without a valid fit falls back to the symbolic form, which still lists
    // excluded terms.
    numbers = numbers && fitted_;
    std::vector<TRegressionTermText> out;
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        if (numbers && excluded_[t]) continue;
        out.push_back(TermText(t, numbers));
    }
    // With a0 left out the first term shown follows the "=" and keeps its minus.
    if (!out.empty() && out.front().Sign != "=") {
        if (out.front().Sign == "-") out.front().Coefficient.insert(0, "-");
        out.front().Sign = "=";
    }
    return out;
}

std::string TLinearRegression::EquationText(bool numbers) const {
    std::string text = dependent_ + "=";
    for (const TRegressionTermText& term : EquationTerms(numbers)) text += term.Text();
    return text;
}

// Multiplies the powers of one row's values. Column 0 holds the dependent values, hence the shift
// to v + 1; the constant term has no factors and stays 1.
Extended TLinearRegression::TermValue(const TRegressionTerm& term, const std::vector<std::vector<Extended>>& columns,
                                      std::size_t row) const {
    Extended value = 1;
    for (std::size_t v = 0; v < independents_.size(); ++v) {
        if (term.Powers[v] > 0) value *= PowerInt(term.Powers[v], columns[v + 1][row]);
    }
    return value;
}

std::optional<TFault> TLinearRegression::Fit(const std::vector<std::vector<Extended>>& columns) {
    // Cleared first, so any early return leaves the equation symbolic. Coefficients and statistics
    // from an earlier fit may still be there, so they count only while Fitted() is true.
    fitted_ = false;
    if (TooManyTerms()) return TFault(ErrTooManyFitTerms, {std::to_string(RegressionTermLimitShown)});
    // A row with an empty cell in any of the columns is no point of the fit.
    std::vector<std::size_t> rows;
    const std::size_t available = columns.empty() ? 0 : columns[0].size();
    for (std::size_t row = 0; row < available; ++row) {
        bool usable = true;
        // The size test comes before the read, so a column shorter than the dependent one drops
        // the row instead of being read past its end.
        for (const std::vector<Extended>& column : columns) usable = usable && row < column.size() && IsFitValue(column[row]);
        if (usable) rows.push_back(row);
    }
    const std::size_t n = rows.size();
    const int32_t m = IncludedCount();
    // Set before the check below, so the count of usable rows is current even when there are too
    // few.
    PointCount = static_cast<int32_t>(n);
    // Every term left out leaves nothing to fit: no equation is made.
    if (static_cast<int32_t>(n) < m || m == 0) return TFault(ErrTooFewPointsForFit, {std::to_string(m), std::to_string(n)});
    // Maps design columns to term positions. With term 1 of three excluded it holds 0 and 2, so
    // the second solved coefficient lands in Coefficients[2] and Coefficients[1] stays 0.
    std::vector<std::size_t> included;
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        if (!excluded_[t]) included.push_back(t);
    }
    std::vector<std::vector<Extended>> design(n, std::vector<Extended>(included.size()));
    std::vector<Extended> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < included.size(); ++p) design[i][p] = TermValue(terms_[included[p]], columns, rows[i]);
        y[i] = columns[0][rows[i]];
    }
    TLeastSquaresSolution solution;
    if (!SolveLeastSquares(design, y, solution)) {
        ThrottledBeep();
        return TFault(ErrSingularity);
    }
    Coefficients.assign(terms_.size(), 0);
    for (std::size_t p = 0; p < included.size(); ++p) Coefficients[included[p]] = solution.Coefficients[p];

    const auto count = static_cast<Extended>(n);
    Extended residualSum = 0, mean = 0;
    for (std::size_t i = 0; i < n; ++i) {
        residualSum += solution.Residuals[i];
        mean += y[i];
    }
    mean /= count;
    // Residuals are y minus the prediction, so the negated mean is the average of prediction minus
    // y: residuals 1, 2 and 0 give -1.
    Bias = -residualSum / count;
    // The residual variance has N - m degrees of freedom; an exact fit of as many
    // points as terms has none, and its sum is shown undivided.
    Rms = std::sqrt(solution.ResidualSquares / std::max<Extended>(count - static_cast<Extended>(m), 1));
    // Without the constant term the fit is not measured against the mean but
    // against zero: R^2 is the uncentred 1 - RSS / sum of y^2.
    const Extended centre = excluded_[0] ? 0 : mean;
    Extended total = 0;
    for (std::size_t i = 0; i < n; ++i) total += (y[i] - centre) * (y[i] - centre);
    // The same value in every row: a fit through every point explains everything.
    RSquared = FitRSquared(solution.ResidualSquares, total);

    StdErrors.assign(terms_.size(), BlankValue);
    // Inverse follows the order of the design columns, so its diagonal is read by p and stored by
    // term. A diagonal of 0.25 with Rms 2 gives a standard error of 1.
    for (std::size_t p = 0; p < included.size(); ++p) StdErrors[included[p]] = std::sqrt(solution.Inverse[p][p]) * Rms;
    std::vector<Extended> others = {Bias};
    for (const std::size_t p : included) {
        others.push_back(Coefficients[p]);
        others.push_back(StdErrors[p]);
    }
    // The results are already stored at this point, but a fault returns before fitted_ is set, so
    // the equation does not show them.
    if (std::optional<TFault> fault = FitStatisticsFault(Rms, RSquared, others)) return fault;
    fitted_ = true;
    return std::nullopt;
}

}  // namespace qel
