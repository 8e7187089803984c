/*
 * Stores drawing objects as bytes, converts their colours and derives their grab squares.
 * EncodeDrawObject and DecodeDrawObject must name the same fields in the same order and width,
 * because the bytes carry no tags; a change in one needs the same change in the other. Handles are
 * computed from Bounds and do not follow by themselves, so SetObjectHandles has to run after the
 * bounds change.
 */
#include "plots/model/DrawObject.h"

#include <algorithm>

namespace qel {

namespace {

void PutRect(ByteWriter& w, const TSmallRect& r) {
    w.I16(r.Left);
    w.I16(r.Top);
    w.I16(r.Right);
    w.I16(r.Bottom);
}

// Separate statements fix the order of the reads, which has to match PutRect.
TSmallRect GetRect(ByteReader& r) {
    TSmallRect s;
    s.Left = r.I16();
    s.Top = r.I16();
    s.Right = r.I16();
    s.Bottom = r.I16();
    return s;
}

}  // namespace

void EncodeDrawObject(ByteWriter& w, const TDrawObject& o) {
    w.U8(o.Kind);
    w.I16(o.LineType);
    w.I16(o.OldLineColorIndex);
    PutRect(w, o.Bounds);
    w.I32(o.LineColor);
    w.I32(o.FillColor);
    for (const TSmallRect& h : o.Handles) PutRect(w, h);
    w.U8(o.ArrowType);
    w.U8(o.Selected);
    w.U8(o.Fixed);
    w.U8(o.SingleArrow);
    w.I16(o.DiagramWindow);
    w.I16(o.ArrowSize);
    w.I16(o.ObjectAligned);
    w.I16(o.OldFillColorIndex);
    w.I16(o.FillStyle);
}

bool DecodeDrawObject(ByteReader& r, TDrawObject& o) {
    if (r.Remaining() < DrawObjectStoredSize) return false;
    // Clears SavedPoints too, which the bytes do not hold. The size test comes first, so a short
    // input leaves the object as it was.
    o = TDrawObject{};
    o.Kind = r.U8();
    o.LineType = r.I16();
    o.OldLineColorIndex = r.I16();
    o.Bounds = GetRect(r);
    o.LineColor = r.I32();
    o.FillColor = r.I32();
    for (TSmallRect& h : o.Handles) h = GetRect(r);
    o.ArrowType = r.U8();
    o.Selected = r.U8();
    o.Fixed = r.U8();
    o.SingleArrow = r.U8();
    o.DiagramWindow = r.I16();
    o.ArrowSize = r.I16();
    o.ObjectAligned = r.I16();
    o.OldFillColorIndex = r.I16();
    o.FillStyle = r.I16();
    return !r.Failed();
}

// Swaps the outer two bytes and drops the top one: 0x112233 becomes 0x332211, and red 0x0000FF
// becomes 0xFF0000.
uint32_t ColorValueToRGB(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

int32_t RGBToColorValue(uint32_t rgb) {
    return static_cast<int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

TSmallRect HandleAround(int32_t x, int32_t y) {
    TSmallRect h;
    SetSmallRect(h, x - HandleHalf, y - HandleHalf, x + HandleHalf, y + HandleHalf);
    return h;
}

void SetObjectHandles(TDrawObject& o) {
    const TSmallRect& b = o.Bounds;
    if (o.Kind == DrawLine) {
        o.Handles = {HandleAround(b.Left, b.Top), HandleAround(b.Right, b.Bottom), TSmallRect{}, TSmallRect{}};
        return;
    }
    // The sums are formed as int, so two large 16-bit coordinates do not overflow. Halves are cut
    // off: 10 and 21 give 15.
    const int32_t xm = (b.Left + b.Right) / 2, ym = (b.Top + b.Bottom) / 2;
    o.Handles = {HandleAround(b.Left, ym), HandleAround(xm, b.Top), HandleAround(b.Right, ym),
                 HandleAround(xm, b.Bottom)};
}

TSmallRect NormalizedBounds(const TSmallRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

const char* FillStyleName(int32_t style) {
    // The position in the table is the stored FillStyle, so reordering the names would relabel the
    // fills of existing documents.
    static const char* const names[FillStyleCount] = {"None",      "Solid",    "BDiagonal", "FDiagonal",
                                                      "Cross",     "DiagCross", "Vertical", "Horizontal"};
    return style >= 0 && style < FillStyleCount ? names[style] : "";
}

}  // namespace qel
