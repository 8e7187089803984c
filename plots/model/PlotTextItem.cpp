/*
 * Converts a plot text to and from its fixed document record and builds the record that carries a
 * window's caption. Encoder and decoder walk the fields in one order with the same widths, so a
 * change in one needs its match in the other, or the fields behind it shift.
 */
#include "plots/model/PlotTextItem.h"

#include <cstring>

namespace qel {

void EncodePlotTextItem(ByteWriter& w, const TPlotTextItem& t) {
    w.ShortString(t.Text, PlotTextChars);
    for (int16_t v : t.Extent) w.I16(v);
    w.U32(0);  // the cached font handle means nothing outside the running program
    for (int16_t v : t.SavedExtent) w.I16(v);
    w.I16(t.LegendCurve);
    w.I16(t.Color);
    w.I16(t.Size);
    w.I16(t.Font);
    uint32_t pending = 0;
    // The float's bits travel unchanged inside an integer.
    std::memcpy(&pending, &t.Pending, sizeof pending);
    w.U32(pending);
    w.I16(t.Style);
    w.U8(t.Opaque);
    w.U8(t.Framed);
    w.U8(t.Orientation);
    w.I16(t.Angle);
    w.U8(t.Selected);
    w.U8(t.Aligned);
}

bool DecodePlotTextItem(ByteReader& r, TPlotTextItem& t) {
    // Checked before the first read, so short input leaves both reader and text as they were.
    if (r.Remaining() < PlotTextItemSize) return false;
    t.Text = r.ShortString(PlotTextChars);
    for (int16_t& v : t.Extent) v = r.I16();
    r.U32();
    for (int16_t& v : t.SavedExtent) v = r.I16();
    t.LegendCurve = r.I16();
    t.Color = r.I16();
    t.Size = r.I16();
    t.Font = r.I16();
    const uint32_t pending = r.U32();
    std::memcpy(&t.Pending, &pending, sizeof pending);
    t.Style = r.I16();
    t.Opaque = r.U8();
    t.Framed = r.U8();
    t.Orientation = r.U8();
    t.Angle = r.I16();
    t.Selected = r.U8();
    t.Aligned = r.U8();
    return true;
}

TPlotTextItem MakeTitleRecord(const std::string& caption) {
    TPlotTextItem t;
    t.Text = caption.substr(0, PlotTextChars);
    // Clears the default 999 extents, which would otherwise reach the record.
    t.Extent = {};
    t.SavedExtent = {};
    t.LegendCurve = TitleRecordMark;
    t.Size = 0;
    return t;
}

}  // namespace qel
