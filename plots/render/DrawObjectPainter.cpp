/*
 * Paints one drawing object in a fixed order: colours are reduced for monochrome output, the pen
 * is set, the shape is drawn, and the grab squares come last. Lines go on to DrawArrow for their
 * heads, while other kinds take a brush from FillBrush. The offsets in TObjectPaint are applied
 * here, so the object itself is not changed.
 */
#include "plots/render/DrawObjectPainter.h"

#include <algorithm>
#include <vector>
#include "plots/model/DrawObjectGeometry.h"

namespace qel::plots {

platform::BrushStyle FillBrush(int32_t fillStyle) {
    using B = platform::BrushStyle;
    // Indexed directly by the fill style code, so the order of the entries must not change.
    static const B brushes[FillStyleCount] = {B::Hollow, B::Solid,         B::BackDiagonal, B::ForwardDiagonal,
                                              B::Cross,  B::DiagonalCross, B::Vertical,     B::Horizontal};
    return fillStyle >= 0 && fillStyle < FillStyleCount ? brushes[fillStyle] : B::Hollow;
}

namespace {

void DrawArrow(platform::DrawingSurface& s, const TDrawObject& o, TPoint from, TPoint to, uint32_t rgb, double scale) {
    const int32_t size = std::clamp<int32_t>(o.ArrowSize, MinArrowSize, MaxArrowSize);
    const TArrowHead head = ComputeArrowHead(from, to, size, scale, o.ArrowType, 0);
    // Type 2 heads get a white inside; their outline still takes the line colour.
    s.SetBrush(o.ArrowType == 2 ? RGBWhite : rgb, platform::BrushStyle::Solid);
    if (head.Circle) {
        s.SetColor(rgb);
        s.FillCircle(head.Center.X, head.Center.Y, head.Radius);
        return;
    }
    if (head.Polygon.empty()) return;
    std::vector<platform::SurfacePoint> points;
    for (const TPoint& p : head.Polygon) points.push_back({p.X, p.Y});
    s.SetPen(rgb, 1, platform::PenStyle::Solid);
    s.DrawPolygon(points);
}

}  // namespace

void PaintDrawObject(platform::DrawingSurface& s, const TDrawObject& o, const TObjectPaint& paint) {
    uint32_t line = ColorValueToRGB(o.LineColor);
    uint32_t fill = ColorValueToRGB(o.FillColor);
    switch (paint.Monochrome) {
        case ObjectMonochrome::AllBlack: line = fill = RGBBlack; break;
        case ObjectMonochrome::BlackKeepWhite:
            // Only a solid fill (style 1) turns white; a hatched fill keeps its own colour.
            if (line != RGBWhite) line = RGBBlack;
            if (o.FillStyle == 1) fill = RGBWhite;
            break;
        case ObjectMonochrome::None: break;
    }
    const platform::PenStyle style = o.LineType == 3 ? platform::PenStyle::Dot : platform::PenStyle::Solid;
    s.SetPen(line, ObjectPenWidth(o.LineType, paint.Scale), style);
    const int32_t l = o.Bounds.Left + paint.Dx, t = o.Bounds.Top + paint.Dy;
    const int32_t r = o.Bounds.Right + paint.Dx, b = o.Bounds.Bottom + paint.Dy;
    if (o.Kind == DrawLine) {
        s.DrawLine(l, t, r, b);
        // A line of no length has no direction for its heads.
        if (o.ArrowType != 0 && (l != r || t != b)) {
            DrawArrow(s, o, {l, t}, {r, b}, line, paint.Scale);
            // The second head is the same call with the ends swapped.
            if (o.SingleArrow == 0) DrawArrow(s, o, {r, b}, {l, t}, line, paint.Scale);
        }
    } else {
        s.SetBrush(fill, FillBrush(o.FillStyle));
        // The bounds may be stored with their corners reversed. Lines keep them so, because their
        // direction matters to the heads; boxes need them sorted.
        const int32_t x1 = std::min(l, r), y1 = std::min(t, b), x2 = std::max(l, r), y2 = std::max(t, b);
        if (o.Kind == DrawEllipse) s.DrawEllipse(x1, y1, x2, y2);
        else s.DrawRoundRect(x1, y1, x2, y2, std::clamp<int32_t>(o.ArrowSize, 0, MaxRoundness));
        s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
    }
    if (o.Selected && paint.ShowHandles) {
        const int handles = o.Kind == DrawLine ? 2 : 4;
        for (int h = 0; h < handles; ++h) {
            const TSmallRect& q = o.Handles[static_cast<std::size_t>(h)];
            // The squares are shifted but not scaled, and take the line colour after the
            // monochrome step.
            s.FillRect(q.Left + paint.Dx, q.Top + paint.Dy, q.Right + paint.Dx, q.Bottom + paint.Dy, line);
        }
    }
}

}  // namespace qel::plots
