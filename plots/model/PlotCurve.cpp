/*
 * Translates a plot line to and from its stored head, a fixed run of fields without names or tags.
 * EncodeHead serves both the line and its error-bar record, with a flag for the few fields that
 * differ. DecodePlotCurveHead reads the fields in exactly the order they are written, so a change
 * of order or width must be made in both and in PlotCurveOffset. The X, Y and uncertainty values
 * themselves are not handled here.
 */
#include "plots/model/PlotCurve.h"

#include <algorithm>
#include "plots/model/Real48.h"

namespace qel {

namespace {

// The lower limit works out as -32768, so the full 16-bit range is kept; a row of 40000 is stored
// as 32767.
int16_t Stored16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -MaxStoredCurveCount - 1, MaxStoredCurveCount));
}

void EncodeHead(ByteWriter& w, const TPlotCurve& c, bool errorRecord) {
    const int32_t points = std::clamp<int32_t>(c.PointCount, 0, MaxStoredCurveCount);
    const uint32_t dataMarker = points > 0 ? 1 : 0;
    w.I16(static_cast<int16_t>(points));
    w.U32(dataMarker);
    w.U32(dataMarker);
    w.U8(c.Kind);
    w.U8(c.Spline);
    for (uint8_t v : c.LogAxis) w.U8(v);
    for (uint8_t v : c.GridLines) w.U8(v);
    for (Extended v : c.AxisMin) w.Ext(v);
    for (Extended v : c.AxisMax) w.Ext(v);
    w.I16(Stored16(c.FirstRow));
    w.I16(Stored16(c.LastRow));
    for (int16_t v : c.Source) w.I16(v);
    for (int16_t v : c.Intervals) w.I16(v);
    // Each name takes 31 bytes, a length byte and 30 characters, which leads from offset 68 to
    // IntegralRun at 130.
    for (const std::string& name : c.AxisName) w.ShortString(name, PlotAxisNameChars);
    uint8_t run[Real48Size];
    ExtendedToReal48(c.IntegralRun, run);
    w.Bytes(run, Real48Size);
    w.U8(c.SplineAllowed);
    for (uint8_t v : c.LogTicks) w.U8(v);
    for (uint8_t v : c.ErrorBars) w.U8(v);
    const bool follows = CurveHasErrorBarRecord(c);
    for (std::size_t axis = 0; axis < 2; ++axis) {
        // The line's own head gives both axes the same mark, while the error record marks each
        // axis by itself: with Y uncertainties only, the head holds 1 and 1, the record 0 and 1.
        const bool marked = errorRecord ? c.HasErrorData[axis] : follows;
        w.U32(marked ? 1 : 0);
    }
    w.I16(c.TableKind);
    w.I16(c.AxisSide);
    // The sign tells the two records apart: the error record of curve 3 carries -3. The cast is
    // needed because negation yields an int.
    w.I16(errorRecord ? static_cast<int16_t>(-c.CurveNumber) : c.CurveNumber);
    for (int16_t v : c.LabelDigits) w.I16(v);
    for (uint8_t v : c.LabelFormat) w.U8(v);
    for (int16_t v : c.MinorTicks) w.I16(v);
    w.I16(c.SymbolSize);
    w.I16(c.SymbolStep);
    w.I16(errorRecord ? int16_t{0} : c.LineStyle);
    w.I16(errorRecord ? int16_t{0} : c.Symbol);
    w.I16(c.Color);
    w.U8(c.AutoUpdate);
    for (int16_t v : c.ZeroLine) w.I16(v);
}

}  // namespace

// Ask this before storing: EncodeHead clamps silently, so a line of 32768 points would be written
// with a count of 32767. Rows are tested against the upper limit only.
bool CurveFitsStoredRecord(int32_t pointCount, int32_t firstRow, int32_t lastRow) {
    return pointCount >= 0 && pointCount <= MaxStoredCurveCount && firstRow <= MaxStoredCurveCount &&
           lastRow <= MaxStoredCurveCount;
}

bool CurveHasErrorBarRecord(const TPlotCurve& curve) {
    return curve.TableKind == PlotTableParametric && (curve.ErrorBars[0] != 0 || curve.ErrorBars[1] != 0);
}

void EncodePlotCurveHead(ByteWriter& w, const TPlotCurve& curve) { EncodeHead(w, curve, false); }

void EncodeErrorBarHead(ByteWriter& w, const TPlotCurve& curve) { EncodeHead(w, curve, true); }

void DecodePlotCurveHead(const uint8_t head[PlotCurveStoredSize], TPlotCurve& c) {
    ByteReader r(head, PlotCurveStoredSize);
    // Starting from a fresh curve drops arrays left from earlier use, which would not match the
    // new point count.
    c = TPlotCurve{};
    c.PointCount = r.I16();
    r.Skip(8);  // the two array references
    c.Kind = r.U8();
    c.Spline = r.U8();
    for (uint8_t& v : c.LogAxis) v = r.U8();
    for (uint8_t& v : c.GridLines) v = r.U8();
    for (Extended& v : c.AxisMin) v = r.Ext();
    for (Extended& v : c.AxisMax) v = r.Ext();
    c.FirstRow = r.I16();
    c.LastRow = r.I16();
    for (int16_t& v : c.Source) v = r.I16();
    for (int16_t& v : c.Intervals) v = r.I16();
    for (std::string& name : c.AxisName) name = r.ShortString(PlotAxisNameChars);
    uint8_t run[Real48Size];
    r.Bytes(run, Real48Size);
    c.IntegralRun = Real48ToExtended(run);
    c.SplineAllowed = r.U8();
    for (uint8_t& v : c.LogTicks) v = r.U8();
    for (uint8_t& v : c.ErrorBars) v = r.U8();
    // HasErrorData therefore stays false for both axes until the reader sets it.
    r.Skip(8);  // the two uncertainty references: the reader looks at them itself
    c.TableKind = r.I16();
    c.AxisSide = r.I16();
    c.CurveNumber = r.I16();
    for (int16_t& v : c.LabelDigits) v = r.I16();
    for (uint8_t& v : c.LabelFormat) v = r.U8();
    for (int16_t& v : c.MinorTicks) v = r.I16();
    c.SymbolSize = r.I16();
    c.SymbolStep = r.I16();
    c.LineStyle = r.I16();
    c.Symbol = r.I16();
    c.Color = r.I16();
    c.AutoUpdate = r.U8();
    for (int16_t& v : c.ZeroLine) v = r.I16();
}

}  // namespace qel
