// One free text of a plot window (also its axis labels and legend entries), 122
// bytes, stored whole by documents at fixed offsets; and the title record that
// documents add after a window's texts to carry its caption.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/base/BinaryCodec.h"

namespace qel {

inline constexpr std::size_t PlotTextItemSize = 122;
inline constexpr int32_t PlotTextChars = 80;
// Extent Right and Bottom of a text not measured yet.
inline constexpr int16_t UnmeasuredExtent = 999;
// LegendCurve of the title record.
inline constexpr int16_t TitleRecordMark = -99;

// Left, Top, Right, Bottom.
using TSmallRectArray = std::array<int16_t, 4>;

struct TPlotTextItem {
    std::string Text;                 // at most 80 characters
    TSmallRectArray Extent{0, 0, UnmeasuredExtent, UnmeasuredExtent};
    TSmallRectArray SavedExtent{0, 0, UnmeasuredExtent, UnmeasuredExtent};
    int16_t LegendCurve = 0;          // curve whose line and symbol stand in front; 0 none
    int16_t Color = 0;
    int16_t Size = 10;
    int16_t Font = 0;
    float Pending = 0;                // -1 while the text dialog creates it
    int16_t Style = 0;
    uint8_t Opaque = 0;
    uint8_t Framed = 0;
    uint8_t Orientation = 0;          // 0 horizontal, 1 vertical, 2 at Angle
    int16_t Angle = 0;
    uint8_t Selected = 0;
    uint8_t Aligned = 0;

    bool operator==(const TPlotTextItem&) const = default;
};

// The 122 bytes; the cached font handle is written as 0.
void EncodePlotTextItem(ByteWriter& w, const TPlotTextItem& item);
// Reads 122 bytes; false when fewer are left.
bool DecodePlotTextItem(ByteReader& r, TPlotTextItem& item);

// The title record of a window with this caption: the caption, LegendCurve -99 and
// every other byte 0.
TPlotTextItem MakeTitleRecord(const std::string& caption);

}  // namespace qel
