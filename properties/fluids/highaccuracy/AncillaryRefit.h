// Refitting a fluid's saturation ancillaries to its own equation of state: the
// equation's equal-area saturation line, and least-squares coefficients of each
// ancillary's form with its fixed exponents and literals.
#pragma once
#include <span>
#include <string>
#include <vector>
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

struct EqualAreaPoint {
    Real T = 0, P = 0, RhoLiquid = 0, RhoVapour = 0;
};

// The saturation state of the equation at T (equal pressure and Gibbs energy of the
// two phases); false when the isotherm shows no two-phase loop or the search fails.
bool SolveEqualArea(const HelmholtzEquation& fluid, Real T, EqualAreaPoint& point);

// Least squares of A p = b (rows x cols, row-major) by Householder reflections;
// false when A has fewer rows than columns or is rank-deficient.
bool SolveLeastSquares(std::vector<Real> a, std::vector<Real> b, int rows, int cols, std::vector<Real>& p);

// One value to fit: the property at T, and the vapour pressure the form may read.
struct FitSample {
    Real T = 0, Value = 0, Psat = 0;
};

struct AncillaryFit {
    bool Ok = false;
    std::vector<Real> N;
    // The largest relative deviation of the form from the samples, and where.
    Real WorstDeviation = 0, WorstT = 0;
};

// How the coefficients are chosen: the least sum of squared relative deviations, or
// the least worst relative deviation (starting from the least squares).
enum class FitCriterion { LeastSquares, LeastWorst };

// Coefficients of a pressure (isPressure) or density form through the samples, by
// relative deviation.
AncillaryFit FitAncillaryShape(const AncillaryShape& shape, const AncillaryFluidData& fluid,
                               std::span<const FitSample> samples, bool isPressure,
                               FitCriterion criterion = FitCriterion::LeastSquares);

struct RefitOutcome {
    bool Ok = false;
    Real FailedT = 0;  // where the equal-area line could not be solved
    Real TLow = 0, THigh = 0;
    int Points = 0;
    std::vector<EqualAreaPoint> Line;
    FitCriterion Criterion = FitCriterion::LeastSquares;
    AncillaryFit Pressure, Liquid, Vapour;
};

// The largest relative deviations of a fluid's ancillaries (fitted values, before any
// refinement) from an equal-area line: pressure, liquid and vapour density, and the
// temperatures where they occur.
struct AncillaryDeviations {
    Real Worst[3] = {0, 0, 0}, At[3] = {0, 0, 0};
};
AncillaryDeviations DeviationsFromLine(const AncillaryFluidData& fluid, const SaturationAncillaries& ancillaries,
                                       std::span<const EqualAreaPoint> line);

// Where the line is sampled and how it is fitted.
struct RefitChoices {
    int Points = 80;
    // The sample nearest the critical point, as 1 - T / TCritical.
    Real ThetaNearest = 0.005L;
    // Points closer together towards the critical point (theta growing with the square
    // of the step), or evenly in temperature.
    bool DenserNearCritical = true;
    // The least worst deviation: least squares leave the sparse end of the line (the
    // triple point) two to three times further off for the same form.
    FitCriterion Criterion = FitCriterion::LeastWorst;
};

// Solves the equal-area line from TMin to near TCritical and fits the three forms;
// stops at the first temperature it cannot solve.
RefitOutcome RefitAncillaries(const HelmholtzEquation& fluid, const AncillaryShapes& shapes,
                              const RefitChoices& choices);
RefitOutcome RefitAncillaries(const HelmholtzEquation& fluid, const AncillaryShapes& shapes, int points = 80);

// The text of a fluid's coefficient file, with its provenance and worst deviations.
std::string AncillaryFileText(const std::string& fluidName, const AncillaryShapes& shapes, const RefitOutcome& outcome);

}  // namespace qel::highaccuracy
