// The 79-byte settings block of a plot window (plot area, scale-label fonts, border,
// ticks, grid, automatic scaling, tool bar), which documents store after the
// window's drawing objects, field by field at fixed offsets.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/BinaryCodec.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

inline constexpr std::size_t PlotSettingsSize = 79;
// Documents before the window count stored a block two bytes shorter.
inline constexpr std::size_t OldPlotSettingsSize = 77;
inline constexpr std::size_t PlotSettingsSubstanceOffset = 12;
inline constexpr std::size_t PlotSettingsAutoScaleOffset = 14;  // with the spare byte before it
inline constexpr std::size_t PlotSettingsToolBarLeftOffset = 65;
inline constexpr std::size_t PlotSettingsCurvesOffset = 73;
inline constexpr std::size_t PlotSettingsToolBarVisibleOffset = 78;

// Axis-indexed arrays: [1] X, [2] left Y, [3] right Y; [0] as the field says.
struct TPlotSettings {
    TSmallRectArray PlotArea{90, 30, 390, 230};
    int16_t ResolutionX = 96;
    int16_t ResolutionY = 96;
    int16_t PropertySubstance = 0;
    std::array<uint8_t, 4> AutoScale{};        // [0] spare
    std::array<uint8_t, 2> Spare18{};
    std::array<int16_t, 4> AxisTextColor{};    // [0] non-zero: white background
    std::array<int16_t, 4> AxisTextStyle{};
    std::array<int16_t, 4> AxisTextFont{};
    std::array<int16_t, 4> AxisTextSize{};
    int16_t BorderColor = 0;
    uint8_t ThickBorder = 0;
    int16_t InitFlag = 1;
    int16_t MajorTickSize = 5;
    int16_t MinorTickSize = 3;
    int16_t GridLineStyle = 0;                 // 1 dotted, else thin solid
    int16_t GridColor = 0;
    int16_t ToolBarLeft = 410;
    int16_t ToolBarTop = 8;
    std::array<uint8_t, 4> Spare69{};
    uint8_t ShowBandKey = 1;
    uint8_t ToolBarVisible = 0;

    bool operator==(const TPlotSettings&) const = default;
};

// The 79 bytes. The list-head field (73-76) is written as 1 when the window has plot
// lines, else 0; it means nothing in a file.
void EncodePlotSettings(ByteWriter& w, const TPlotSettings& s, bool hasCurves);
// Reads size bytes (79, or 77 for the oldest documents; the missing tail stays as
// it was); false when fewer are left.
bool DecodePlotSettings(ByteReader& r, TPlotSettings& s, std::size_t size = PlotSettingsSize);

}  // namespace qel
