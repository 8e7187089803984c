// The ids of the messages of property plots and contour plots. They stand apart from
// MessageIds.h, which nearly every file includes, so that adding one rebuilds only
// the plots; each id is still named once in the program.
#pragma once
#include <cstdint>

namespace qel {

inline constexpr int32_t ErrSingularityEncountered = 384;       // "Singularity encountered."
inline constexpr int32_t ErrOutOfMemoryNumber = 413;            // "Out of memory - Error # %%1"
inline constexpr int32_t ErrReportToSupplier = 414;             // an internal error the user should report
inline constexpr int32_t MsgContourSetupCaption = 426;          // "Setup for Plot Window %%1"
inline constexpr int32_t ErrContourNotEnoughData = 433;         // too few points for a contour plot
inline constexpr int32_t MsgIncludeLegend = 434;                // "Include legend"
inline constexpr int32_t MsgLabelContours = 435;                // "Label contours"
inline constexpr int32_t MsgPropertyLinesNotDrawn = 1175;       // the model computed no line for the values %%1

}  // namespace qel
