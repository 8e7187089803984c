// The help pages F1 opens from the plot windows and their dialogs.
#pragma once
#include <cstdint>

namespace qel {

// The numbers are distinct but have gaps, so a new one needs its own explicit value and cannot be
// counted on from its neighbour. As inline constexpr constants they can be included in several
// source files without clashing definitions and used where a constant expression is required.
inline constexpr int32_t PlotWindowHelpContext = 7;
inline constexpr int32_t OverlayPlotHelpContext = 65;
inline constexpr int32_t ModifyPlotHelpContext = 66;
inline constexpr int32_t ModifyAxisHelpContext = 67;
inline constexpr int32_t PlotLineHelpContext = 69;
inline constexpr int32_t DeletePlotHelpContext = 70;
inline constexpr int32_t PropertyPlotHelpContext = 71;
inline constexpr int32_t FormatTextHelpContext = 73;
inline constexpr int32_t SelectPlotHelpContext = 173;
inline constexpr int32_t NewPlotHelpContext = 225;
inline constexpr int32_t BarPlotHelpContext = 226;
inline constexpr int32_t ContourPlotHelpContext = 227;
inline constexpr int32_t PlotObjectHelpContext = 238;
inline constexpr int32_t AlignmentHelpContext = 240;
inline constexpr int32_t PlotDataHelpContext = 321;

}  // namespace qel
