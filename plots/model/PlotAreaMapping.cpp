#include "plots/model/PlotAreaMapping.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32600, 32600)); }

int16_t ScaledSize(int16_t size, double scale) {
    return Clamp16(static_cast<int64_t>(std::nearbyint(size * scale)));
}

}  // namespace

TIntRect PlotAreaRect(const TPlotSettings& s) {
    return TIntRect{s.PlotArea[0], s.PlotArea[1], s.PlotArea[2], s.PlotArea[3]};
}

int16_t ObjectField(const TDrawObjectBytes& o, std::size_t offset) {
    return static_cast<int16_t>(o[offset] | (o[offset + 1] << 8));
}

void SetObjectField(TDrawObjectBytes& o, std::size_t offset, int16_t value) {
    o[offset] = static_cast<uint8_t>(value & 0xFF);
    o[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

void ShiftObject(TDrawObjectBytes& o, int32_t dx, int32_t dy) {
    auto shiftRect = [&](std::size_t at) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t f = at + 2 * k;
            SetObjectField(o, f, Clamp16(int64_t{ObjectField(o, f)} + (k % 2 == 0 ? dx : dy)));
        }
    };
    shiftRect(DrawObjectBoundsOffset);
    for (std::size_t h = 0; h < 4; ++h) {
        const std::size_t at = DrawObjectHandlesOffset + 8 * h;
        // The unused handles of a line stay all zero.
        bool zero = true;
        for (std::size_t k = 0; k < 4; ++k) zero = zero && ObjectField(o, at + 2 * k) == 0;
        if (!zero) shiftRect(at);
    }
}

void MapPlotText(TPlotWindow& window, const TIntRect& oldRect, bool keepSizes) {
    const TIntRect a = PlotAreaRect(window.Settings);
    const int64_t oldW = int64_t{oldRect.Right} - a.Left, oldH = int64_t{oldRect.Bottom} - a.Top;
    const int64_t newW = int64_t{a.Right} - a.Left, newH = int64_t{a.Bottom} - a.Top;
    // An area without size has no corner to scale from: nothing moves.
    if (oldW <= 0 || oldH <= 0 || newW <= 0 || newH <= 0) return;
    const double scale = std::sqrt(static_cast<double>(newW * newH) / static_cast<double>(oldW * oldH));
    if (!keepSizes)
        for (int k = 1; k <= 3; ++k) window.Settings.AxisTextSize[k] = ScaledSize(window.Settings.AxisTextSize[k], scale);
    for (TPlotTextItem& t : window.Texts) {
        const int64_t left = newW * (t.Extent[0] - a.Left) / oldW + a.Left;
        const int64_t top = newH * (t.Extent[1] - a.Top) / oldH + a.Top;
        t.Extent[0] = Clamp16(left);
        t.Extent[1] = Clamp16(top);
        t.Extent[2] = UnmeasuredExtent;
        t.Extent[3] = UnmeasuredExtent;
        if (!keepSizes) t.Size = std::max<int16_t>(1, ScaledSize(t.Size, scale));
    }
}

void MapObjects(TPlotWindow& window, const TIntRect& oldRect) {
    const TIntRect a = PlotAreaRect(window.Settings);
    const int64_t oldW = int64_t{oldRect.Right} - a.Left, oldH = int64_t{oldRect.Bottom} - a.Top;
    const int64_t newW = int64_t{a.Right} - a.Left, newH = int64_t{a.Bottom} - a.Top;
    if (oldW <= 0 || oldH <= 0 || newW <= 0 || newH <= 0) return;
    const double scale = std::sqrt(static_cast<double>(newW * newH) / static_cast<double>(oldW * oldH));
    for (TDrawObjectBytes& o : window.Objects) {
        const std::size_t b = DrawObjectBoundsOffset;
        const int16_t left = ObjectField(o, b), top = ObjectField(o, b + 2), right = ObjectField(o, b + 4),
                      bottom = ObjectField(o, b + 6);
        const int16_t nl = Clamp16(a.Left + (left - a.Left) * newW / oldW), nt = Clamp16(a.Top + (top - a.Top) * newH / oldH);
        const int16_t nr = Clamp16(a.Left + (right - a.Left) * newW / oldW),
                      nb = Clamp16(a.Top + (bottom - a.Top) * newH / oldH);
        // The handles move with the corner nearest them: shift by the first corner, then
        // set the bounds exactly.
        ShiftObject(o, nl - left, nt - top);
        SetObjectField(o, b, nl);
        SetObjectField(o, b + 2, nt);
        SetObjectField(o, b + 4, nr);
        SetObjectField(o, b + 6, nb);
        if (o[DrawObjectKindOffset] == 0) {
            const int16_t size = ObjectField(o, DrawObjectArrowSizeOffset);
            SetObjectField(o, DrawObjectArrowSizeOffset, static_cast<int16_t>(std::clamp<int>(ScaledSize(size, scale), 1, 10)));
        }
    }
}

}  // namespace qel
