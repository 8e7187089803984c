// The help pages F1 opens from the dialogs that change tables and fit their data.
// The runs and rows dialog takes its page from its texts (InsertRowsTextsOf).
#pragma once
#include <cstdint>

namespace qel {

inline constexpr int32_t AlterParametricValuesHelpContext = 52;
inline constexpr int32_t InsertLookupColumnsHelpContext = 61;
inline constexpr int32_t CurveFitHelpContext = 72;
inline constexpr int32_t CurveFitStatsHelpContext = 75;
inline constexpr int32_t CurveFitGuessHelpContext = 76;
inline constexpr int32_t FormatColumnHelpContext = 171;
inline constexpr int32_t AlterColumnValuesHelpContext = 172;
// The regression dialog and its coefficients share one page.
inline constexpr int32_t LinearRegressionHelpContext = 175;

}  // namespace qel
