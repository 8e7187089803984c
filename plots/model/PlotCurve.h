// One plot line of a plot window: its points, its axes and how it is drawn. Documents
// keep the first 180 bytes of the 184-byte record at fixed offsets, then the X and Y
// values; a Parametric line with error bars is followed by its error-bar record.
// Counts and rows are 32-bit here; the stored record has room for 16 bits only, so a
// line is refused when it does not fit (CurveFitsStoredRecord).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/Types.h"

namespace qel {

inline constexpr std::size_t PlotCurveRecordSize = 184;
inline constexpr std::size_t PlotCurveStoredSize = 180;
inline constexpr std::size_t OldPlotCurveStoredSize = 169;
inline constexpr int32_t PlotAxisNameChars = 30;
// The largest point count and row number the stored record holds.
inline constexpr int32_t MaxStoredCurveCount = 32767;
// IntegralRun of a line that is neither an Integral-table line nor a property line.
inline constexpr Extended NoIntegralRun = -999;

// Line styles 3, 5 and 6 (thick solid, dotted and dashed) are drawn with the double pen.
constexpr bool IsThickLineStyle(int32_t style) { return style == 3 || style == 5 || style == 6; }

// Table kinds of a plot line's source.
inline constexpr int16_t PlotTableParametric = 1;
inline constexpr int16_t PlotTableLookup = 2;
inline constexpr int16_t PlotTableArrays = 3;
inline constexpr int16_t PlotTableIntegral = 4;

// Offsets of the stored record that the document sections rewrite by position.
namespace PlotCurveOffset {
inline constexpr std::size_t PointCount = 0, XData = 2, YData = 6, Kind = 10, Spline = 11, LogAxis = 12,
                             GridLines = 14, AxisMin = 16, AxisMax = 36, FirstRow = 56, LastRow = 58,
                             Source = 60, Intervals = 64, AxisName = 68, IntegralRun = 130, SplineAllowed = 136,
                             LogTicks = 137, ErrorBars = 139, ErrorData = 141, TableKind = 149, AxisSide = 151,
                             CurveNumber = 153, LabelDigits = 155, LabelFormat = 159, MinorTicks = 161,
                             SymbolSize = 165, SymbolStep = 167, LineStyle = 169, Symbol = 171, Color = 173,
                             AutoUpdate = 175, ZeroLine = 176;
}

// Axis-indexed fields: [0] X, [1] Y.
struct TPlotCurve {
    int32_t PointCount = 0;
    std::vector<Extended> XData;
    std::vector<Extended> YData;
    uint8_t Kind = 0;             // 0 line, 1 property line, 4 contour segments, 5 banded grid
    uint8_t Spline = 0;
    std::array<uint8_t, 2> LogAxis{};
    std::array<uint8_t, 2> GridLines{};
    std::array<Extended, 2> AxisMin{};
    std::array<Extended, 2> AxisMax{};
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    std::array<int16_t, 2> Source{};
    std::array<int16_t, 2> Intervals{};
    std::array<std::string, 2> AxisName;
    Extended IntegralRun = NoIntegralRun;
    uint8_t SplineAllowed = 0;
    std::array<uint8_t, 2> LogTicks{};
    std::array<uint8_t, 2> ErrorBars{};
    // The uncertainties of X and Y; only Parametric lines have them.
    std::array<bool, 2> HasErrorData{};
    std::array<std::vector<Extended>, 2> ErrorData;
    int16_t TableKind = 0;
    int16_t AxisSide = 1;         // 1 left Y axis, 2 right
    int16_t CurveNumber = 1;
    std::array<int16_t, 2> LabelDigits{};
    std::array<uint8_t, 2> LabelFormat{};
    std::array<int16_t, 2> MinorTicks{};
    int16_t SymbolSize = 6;
    int16_t SymbolStep = 1;
    int16_t LineStyle = 1;
    int16_t Symbol = 0;
    int16_t Color = 0;
    uint8_t AutoUpdate = 0;
    std::array<int16_t, 2> ZeroLine{};

    bool operator==(const TPlotCurve&) const = default;
};

// True when the line's point count and rows fit the stored record's 16-bit fields.
bool CurveFitsStoredRecord(int32_t pointCount, int32_t firstRow, int32_t lastRow);

// A Parametric line with an error-bar flag set: documents follow it with its
// error-bar record.
bool CurveHasErrorBarRecord(const TPlotCurve& curve);

// The 180 stored bytes. The reference fields are written as markers: the X and Y
// fields 1 when the line has points, the two uncertainty fields 1 exactly when the
// error-bar record follows, so that a reader finds the record by them.
void EncodePlotCurveHead(ByteWriter& w, const TPlotCurve& curve);
// The error-bar record's 180 bytes: the line's head with LineStyle and Symbol 0,
// CurveNumber negated and each uncertainty field 1 when that array exists.
void EncodeErrorBarHead(ByteWriter& w, const TPlotCurve& curve);

// Reads a stored head (180 bytes, already converted for the document's version) into
// the line's fields; the arrays are left empty for the reader to fill.
void DecodePlotCurveHead(const uint8_t head[PlotCurveStoredSize], TPlotCurve& curve);

}  // namespace qel
