// The linear regression of one table column on up to six others, apart from any
// dialog: the terms of a polynomial of an order with optional cross terms, the
// equation text (symbolic or with the fitted coefficients, in growing strings that
// keep every term), the exclusion of single terms, the least-squares fit
// (LeastSquares) and its statistics.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

inline constexpr int32_t MaxRegressionVariables = 6;
inline constexpr int32_t MaxRegressionOrder = 6;
// The most terms a fit takes, and the limit message 419 names.
inline constexpr int32_t MaxRegressionTerms = 41;
inline constexpr int32_t RegressionTermLimitShown = 40;
// What the statistics show for an excluded term.
inline constexpr const char* ExcludedTermText = "  *****";

struct TRegressionTerm {
    std::array<int32_t, MaxRegressionVariables> Powers{};
};

// One term of the equation as it is written and drawn: the sign that starts it ("="
// for the constant, else "+" or "-"), its coefficient ("a3", or the fitted value
// without its minus sign; the constant keeps its own) and its factors, each a
// variable's name with its power.
struct TRegressionTermText {
    int32_t Term = 0;
    std::string Sign;
    std::string Coefficient;
    bool Symbolic = true;
    std::vector<std::pair<std::string, int32_t>> Factors;
    // "+a2*X^2": the sign (not for the constant), the coefficient and the factors.
    std::string Text() const;
};

class TLinearRegression {
public:
    // The independent names beyond the sixth are ignored.
    void SetVariables(const std::string& dependent, const std::vector<std::string>& independents);
    int32_t IndependentCount() const { return static_cast<int32_t>(independents_.size()); }
    // The order, kept within 0 .. 6 (the spin stops at the ends).
    void SetOrder(int32_t order);
    int32_t Order() const { return order_; }
    void SetCrossTerms(bool on) { crossTerms_ = on; }
    bool CrossTerms() const { return crossTerms_; }

    // Builds the term table anew: the constant, each variable's powers 1 .. order,
    // then with cross terms every pair of variables with powers 1 .. order - 1 each.
    // Exclusion marks and a fit are dropped.
    void BuildTerms();
    const std::vector<TRegressionTerm>& Terms() const { return terms_; }
    // More terms than a fit takes: message 419.
    bool TooManyTerms() const { return static_cast<int32_t>(terms_.size()) > MaxRegressionTerms; }
    void ToggleExcluded(int32_t term);
    bool Excluded(int32_t term) const { return excluded_[static_cast<std::size_t>(term)] != 0; }
    int32_t IncludedCount() const;

    // One term as the term list shows it: "a2*X^2".
    std::string TermLabel(int32_t term) const;
    // "Y=a0+a1*X+a2*X^2..." before a fit; with numbers the coefficients, excluded
    // terms left out.
    std::string EquationText(bool numbers) const;
    // The terms of that text one by one, after the dependent name.
    std::vector<TRegressionTermText> EquationTerms(bool numbers) const;
    const std::string& Dependent() const { return dependent_; }

    // Fits columns[0] (the dependent values) on columns[1..] (one per independent
    // variable), all of the same rows; a row with an empty cell is left out. None on
    // success, else the fault: ErrTooManyFitTerms, ErrTooFewPointsForFit (naming the
    // terms and the points), ErrSingularity (the terms are
    // dependent, or so nearly that no coefficient could be trusted).
    // Rms is the residual standard deviation, of N - m degrees of freedom for m
    // terms; R^2 is centred, or uncentred (about zero) when the constant term is
    // excluded.
    std::optional<TFault> Fit(const std::vector<std::vector<Extended>>& columns);
    bool Fitted() const { return fitted_; }

    int32_t PointCount = 0;
    std::vector<Extended> Coefficients;   // by term; excluded terms 0
    std::vector<Extended> StdErrors;      // by term; excluded terms BlankValue
    Extended Bias = 0;
    Extended Rms = 0;
    Extended RSquared = 0;

private:
    Extended TermValue(const TRegressionTerm& term, const std::vector<std::vector<Extended>>& columns,
                       std::size_t row) const;
    TRegressionTermText TermText(std::size_t t, bool numbers) const;

    std::string dependent_;
    std::vector<std::string> independents_;
    int32_t order_ = 2;
    bool crossTerms_ = false;
    std::vector<TRegressionTerm> terms_;
    std::vector<uint8_t> excluded_;
    bool fitted_ = false;
};

}  // namespace qel
