/*
 * Converts the settings of a plot window to and from a block of fixed layout. Both functions go
 * through the fields in the same order, and that order is the file format: a field moved or
 * resized in one must change in the other as well.
 */
#include "plots/model/PlotSettings.h"

namespace qel {

void EncodePlotSettings(ByteWriter& w, const TPlotSettings& s, bool hasCurves) {
    for (int16_t v : s.PlotArea) w.I16(v);
    w.I16(s.ResolutionX);
    w.I16(s.ResolutionY);
    w.I16(s.PropertySubstance);
    for (uint8_t v : s.AutoScale) w.U8(v);
    for (uint8_t v : s.Spare18) w.U8(v);
    for (const auto* axis : {&s.AxisTextColor, &s.AxisTextStyle, &s.AxisTextFont, &s.AxisTextSize})
        for (int16_t v : *axis) w.I16(v);
    w.I16(s.BorderColor);
    w.U8(s.ThickBorder);
    w.I16(s.InitFlag);
    w.I16(s.MajorTickSize);
    w.I16(s.MinorTickSize);
    w.I16(s.GridLineStyle);
    w.I16(s.GridColor);
    w.I16(s.ToolBarLeft);
    w.I16(s.ToolBarTop);
    for (uint8_t v : s.Spare69) w.U8(v);
    // Tells only whether the window has lines; the reader steps over it.
    w.U32(hasCurves ? 1 : 0);
    w.U8(s.ShowBandKey);
    w.U8(s.ToolBarVisible);
}

bool DecodePlotSettings(ByteReader& r, TPlotSettings& s, std::size_t size) {
    // A failure here leaves both s and the reader's position unchanged.
    if (size > PlotSettingsSize || r.Remaining() < size) return false;
    // The block is read whole first, so that a short (old) block fills only its part.
    uint8_t bytes[PlotSettingsSize];
    r.Bytes(bytes, size);
    // Encoding s gives the bytes that complete a short block. With size 4, two PlotArea values
    // would come from the file and all other fields would keep what s held.
    ByteWriter current;
    EncodePlotSettings(current, s, false);
    for (std::size_t i = size; i < PlotSettingsSize; ++i) bytes[i] = current.Data()[i];
    ByteReader b(bytes, PlotSettingsSize);
    for (int16_t& v : s.PlotArea) v = b.I16();
    s.ResolutionX = b.I16();
    s.ResolutionY = b.I16();
    s.PropertySubstance = b.I16();
    for (uint8_t& v : s.AutoScale) v = b.U8();
    for (uint8_t& v : s.Spare18) v = b.U8();
    for (auto* axis : {&s.AxisTextColor, &s.AxisTextStyle, &s.AxisTextFont, &s.AxisTextSize})
        for (int16_t& v : *axis) v = b.I16();
    s.BorderColor = b.I16();
    s.ThickBorder = b.U8();
    s.InitFlag = b.I16();
    s.MajorTickSize = b.I16();
    s.MinorTickSize = b.I16();
    s.GridLineStyle = b.I16();
    s.GridColor = b.I16();
    s.ToolBarLeft = b.I16();
    s.ToolBarTop = b.I16();
    for (uint8_t& v : s.Spare69) v = b.U8();
    b.U32();  // the list head of the writing program
    s.ShowBandKey = b.U8();
    s.ToolBarVisible = b.U8();
    return true;
}

}  // namespace qel
