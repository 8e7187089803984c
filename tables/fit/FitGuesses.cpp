/*
 * Turns the guesses, bounds and iteration settings of a user-equation fit into editable texts and
 * reads them back. Rows and coefficients are matched by position, so StoreGuessCells expects the
 * order GuessCells produced. Values are checked before they are stored.
 */
#include "tables/fit/FitGuesses.h"

#include "core/model/ModelRecords.h"
#include "core/text/TextNumbers.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/UserEquationFit.h"

namespace qel {

namespace {

std::string Cell(Extended value) { return "  " + FormatNumberStrict(value, TNumberFormat{FormatExponential, 4}); }

}  // namespace

std::vector<TGuessCells> GuessCells(const TUserEquation& equation) {
    std::vector<TGuessCells> rows;
    for (int32_t p = 0; p < equation.CoefCount(); ++p) {
        const TVariableRecord* v = equation.FindCoefficient(p);
        // One coefficient without a record empties the whole result, so a caller gets either all
        // rows or none.
        if (!v) return {};
        rows.push_back({"    a" + std::to_string(equation.CoefNumber(p)), Cell(v->Guess), Cell(v->Lower), Cell(v->Upper)});
    }
    return rows;
}

TGuessRefusal StoreGuessCells(const TUserEquation& equation, const std::vector<TGuessCells>& rows) {
    TGuessRefusal first;
    for (int32_t p = 0; p < equation.CoefCount() && p < static_cast<int32_t>(rows.size()); ++p) {
        const TGuessCells& row = rows[static_cast<std::size_t>(p)];
        const std::string* texts[3] = {&row.Guess, &row.Lower, &row.Upper};
        Extended values[3] = {};
        int32_t refused = 0;
        // Stops at the first unreadable cell, so its column is the one reported.
        for (int32_t c = 0; c < 3 && refused == 0; ++c) {
            bool ok = false;
            values[c] = ParseValueText(*texts[c], ok);
            if (!ok) refused = c + 1;
        }
        // Bounds are compared before the guess, since a guess cannot be judged against reversed
        // bounds. Equal bounds pass and leave the guess one possible value.
        if (refused == 0 && values[1] > values[2]) refused = 3;
        if (refused == 0 && (values[0] < values[1] || values[0] > values[2])) refused = 1;
        if (refused != 0) {
            // Only the first refusal is remembered, though later rows are still read and stored.
            if (first.Row < 0) first = {p, refused};
            continue;
        }
        TVariableRecord* v = equation.FindCoefficient(p);
        if (!v) break;
        v->Guess = values[0];
        v->Lower = values[1];
        v->Upper = values[2];
    }
    return first;
}

int32_t StoreIterationSettings(const std::string& maxIterations, const std::string& tolerance) {
    bool ok = false;
    const Extended limit = ParseValueText(maxIterations, ok);
    // Far more iterations than any fit needs would only hold the program up.
    if (!ok || limit != static_cast<Extended>(static_cast<int64_t>(limit)) || limit < 2 || limit > 1000000) return 1;
    const Extended tol = ParseValueText(tolerance, ok);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!ok || !(tol > 0) || tol >= InfiniteValue) return 2;
    // Both settings are written only after both texts pass, so a refused tolerance leaves the old
    // limit in place.
    CurveFitSettings.MaxIterations = static_cast<int32_t>(limit);
    CurveFitSettings.Tolerance = tol;
    return 0;
}

std::string MaxIterationsText() { return std::to_string(CurveFitSettings.MaxIterations); }

std::string ToleranceText() {
    return FormatNumberStrict(CurveFitSettings.Tolerance, TNumberFormat{FormatExponential, 3});
}

}  // namespace qel
