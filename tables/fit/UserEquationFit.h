// The fit of an equation typed by the user, Y = f(X) with coefficients a0 .. a9:
// the equation is compiled by the model's compiler as one statement of the current
// module (its coefficients marked a0! .. a9! so that they cannot clash with model
// variables), its variables identified, and its coefficients found by a
// Levenberg-Marquardt iteration with numerical derivatives within their bounds. The
// values of the X and Y variables are those of the model again after every
// evaluation, so a fit leaves a solved model as it was.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "tables/fit/CurveFit.h"

namespace qel {

struct TEquationRecord;
struct TVariableRecord;

// "a" or "A" standing alone before one digit gets "!" after the digit: a3 becomes a3!.
std::string MarkCoefficientNames(const std::string& text);

class TUserEquation {
public:
    TUserEquation() = default;
    ~TUserEquation();
    TUserEquation(const TUserEquation&) = delete;
    TUserEquation& operator=(const TUserEquation&) = delete;

    // Compiles and checks the equation for the X and Y names. False with ErrorCode:
    // the compiler's error, or ErrComposedText with MessageText for a name that is
    // neither X, Y nor a coefficient, a missing X or Y, or no coefficient.
    bool Check(const std::string& text, const std::string& xName, const std::string& yName);
    bool Compiled() const { return equation_ != nullptr; }

    int32_t CoefCount() const { return coefCount_; }
    // The coefficient number at position p (positions in increasing number).
    int32_t CoefNumber(int32_t position) const { return coefMap_[static_cast<std::size_t>(position)]; }
    // The variable of the coefficient at position p: guess, bounds and trial value.
    TVariableRecord& Coefficient(int32_t position) const;
    // The same, or nullptr where the equation is not compiled for the model in use (a
    // new document came since the check): what a dialog may show.
    TVariableRecord* FindCoefficient(int32_t position) const;

    // f(x): X set to x and Y to 0, the equation evaluated, the residual negated; the
    // values X and Y held before come back.
    Extended Predict(Extended x) const;

    // How a fit ran.
    struct TFitRun {
        int32_t Iterations = 0;
        bool IterationLimit = false;  // stopped by the iteration limit: message 415
    };
    // Fits the points of fit; the coefficients, covariance and statistics go into
    // fit. A pending ErrorCode (58 for Esc, 384, an evaluation error) ends it.
    TFitRun Fit(TCurveFit& fit, int32_t maxIterations, Extended tolerance);

private:
    struct TWork;
    static void KeepAlive(TWork& w);
    void MarquardtStep(TWork& w, bool final) const;
    void StoreCovariance(TWork& w) const;
    void AccumulateCurvature(TWork& w, const std::vector<Extended>& c, FitMatrix& alpha, std::vector<Extended>& beta,
                             Extended& chiSquare) const;
    Extended Clamp(int32_t position, Extended value) const;
    // Equal bounds hold a coefficient at its value: it is not fitted.
    bool HeldFixed(std::size_t position) const;
    void Dispose();

    TEquationRecord* equation_ = nullptr;
    int32_t xVar_ = 0;
    int32_t yVar_ = 0;
    std::array<int32_t, MaxFitCoefficients> coefVars_{};
    std::array<int32_t, MaxFitCoefficients> coefMap_{};
    int32_t coefCount_ = 0;
};

// The user equation of the curve fit, kept between checks for the whole run.
TUserEquation& CurveFitUserEquation();

}  // namespace qel
