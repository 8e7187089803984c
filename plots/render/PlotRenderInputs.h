// What the plot renderer draws, as plain values: one axis scale, one curve, one text
// and the window's frame settings, with the names of the stored plot records so that
// a window's records map onto them field by field. Slot 1 of an axis pair is X,
// slot 2 is Y (index 0 is not used).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "core/base/Types.h"
#include "plots/model/DrawObject.h"

namespace qel::plots {

// Symbol codes 16 to 21 draw bars; codes above 21 wrap round to 1.
inline bool IsBarSymbol(int32_t code) { return code > 0 && (code - 1) % 21 + 1 >= 16; }

// The scale of one axis of a curve.
struct TRenderAxis {
    Extended AxisMin = 0;
    Extended AxisMax = 1;
    uint8_t LogAxis = 0;      // 1 logarithmic
    uint8_t LogTicks = 0;     // a log scale also ticks at 2..9 times each power of ten
    int16_t Intervals = 5;    // |n| major intervals of a linear scale; 0 counts as 5
    uint8_t LabelFormat = 1;  // 0 exponential, 1 fixed, 2 scale hidden, 3 automatic
    int16_t LabelDigits = 0;
    uint8_t GridLines = 0;
    int16_t MinorTicks = 0;   // per major interval; -k draws k minor grid lines
    int16_t ZeroLine = 0;     // the line at 0 of this axis
};

struct TRenderCurve {
    // Empty arrays mean the curve has no data.
    std::vector<Extended> XData, YData;
    uint8_t Kind = 0;    // 0 ordinary, 1 property line, 4 segment pairs, 5 banded contour grid
    uint8_t Spline = 0;
    std::array<TRenderAxis, 3> Axis{};
    int16_t LineStyle = 1;   // 0 none, 1 thin solid, 2 thin dotted, 3 thick solid, 4 thin dashed,
                             // 5 thick dotted, 6 thick dashed
    int16_t Symbol = 0;      // 0 none, 1..21 (16..21 bars); higher codes wrap by 21
    int16_t SymbolSize = 8;
    int16_t SymbolStep = 1;
    int16_t Color = 0;
    std::array<uint8_t, 3> ErrorBars{};
    std::array<std::vector<Extended>, 3> ErrorData;  // uncertainties per point, or empty
    int16_t TableKind = 1;   // 1 Parametric (the only table with error bars)
    int16_t AxisSide = 1;    // 1 left, 2 right
    int16_t CurveNumber = 1;
};

struct TRenderText {
    std::string Text;        // at most 80 characters are drawn
    TIntRect Extent{0, 0, 999, 999};  // Right or Bottom 999: not measured yet
    int16_t LegendCurve = 0;
    int16_t Color = 0;
    int16_t Size = 10;
    int16_t Font = 0;
    float Pending = 0;       // negative: being created in the dialog, not drawn
    int16_t Style = 0;       // 1 bold, 2 italic, 4 underline
    uint8_t Opaque = 0;
    uint8_t Framed = 0;
    uint8_t Orientation = 0;  // 0 horizontal, 1 vertical, 2 at Angle
    int16_t Angle = 0;
    uint8_t Selected = 0;
};

// The window's plot area and the styles of its labels, border, ticks and grid.
// Label set 1 is the X axis, 2 the left Y axis, 3 the right Y axis.
struct TRenderFrame {
    TIntRect PlotArea{90, 30, 390, 230};
    std::array<int16_t, 4> AxisTextColor{1, 0, 0, 0};  // [0]: white window background
    std::array<int16_t, 4> AxisTextStyle{};
    std::array<int16_t, 4> AxisTextFont{};
    std::array<int16_t, 4> AxisTextSize{10, 10, 10, 10};
    int16_t BorderColor = 0;
    uint8_t ThickBorder = 0;
    int16_t MajorTickSize = 5;  // negative: ticks point outwards
    int16_t MinorTickSize = 3;
    int16_t GridLineStyle = 1;  // 1 dotted, other thin solid
    int16_t GridColor = 9;
    uint8_t ShowBandKey = 0;    // a banded contour plot draws its colour key beside the plot
};

// Where the plot goes: the scale of screen lengths and the output's modes.
struct TRenderOutput {
    double PrintScale = 1;
    bool MetafileMode = false;     // a vector copy: no clip region
    bool BitmapMode = false;
    bool Printing = false;
    bool PrintPreviewMode = false;
    bool PlotCopying = false;      // a whole plot drawn for the clipboard
    bool PlotBitmapCopying = false;
    bool PrintInColor = false;
    bool CopyPlotsInColor = true;
    bool ShowSubscripts = true;
    char ListSeparator = ',';      // shown between the parts of a T_1_2 subscript
};

struct TRenderPlot {
    TRenderFrame Frame;
    std::vector<TRenderCurve> Curves;
    std::vector<TRenderText> Texts;  // their extents are measured while drawing
    std::vector<TDrawObject> Objects;  // lines, rectangles and ellipses, drawn in order
};

}  // namespace qel::plots
