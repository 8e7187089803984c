// The object pass of a plot's paint: every drawing object in list order, its arrow
// heads, and the grab handles of the selected ones on screen.
#include <algorithm>
#include <cmath>
#include "plots/model/DrawObjectGeometry.h"
#include "plots/render/PlotRenderer.h"

namespace qel::plots {

namespace {

platform::BrushStyle FillBrush(int32_t fillStyle) {
    using B = platform::BrushStyle;
    static const B brushes[FillStyleCount] = {B::Hollow, B::Solid,     B::BackDiagonal, B::ForwardDiagonal,
                                              B::Cross,  B::DiagonalCross, B::Vertical,   B::Horizontal};
    // A hostile record's style draws no fill.
    return fillStyle >= 0 && fillStyle < FillStyleCount ? brushes[fillStyle] : B::Hollow;
}

}  // namespace

void PlotRenderer::DrawObjectArrow(const TDrawObject& o, TPoint from, TPoint to, uint32_t rgb) {
    const int32_t size = std::clamp<int32_t>(o.ArrowSize, MinArrowSize, MaxArrowSize);
    TArrowHead head = ComputeArrowHead(from, to, size, out_.PrintScale, o.ArrowType, 0);
    const uint32_t fill = o.ArrowType == 2 ? RGBWhite : rgb;
    surface_.SetBrush(fill, platform::BrushStyle::Solid);
    if (head.Circle) {
        surface_.SetColor(rgb);
        surface_.FillCircle(head.Center.X, head.Center.Y, head.Radius);
        return;
    }
    if (head.Polygon.empty()) return;
    std::vector<platform::SurfacePoint> points;
    for (const TPoint& p : head.Polygon) points.push_back({p.X, p.Y});
    surface_.SetPen(rgb, 1, platform::PenStyle::Solid);
    surface_.DrawPolygon(points);
}

void PlotRenderer::DrawPlotObjects(const std::vector<TDrawObject>& objects) {
    if (objects.empty()) return;
    surface_.ResetClip();
    const bool showHandles = !out_.Printing && !out_.MetafileMode;
    for (const TDrawObject& o : objects) {
        const uint32_t rgb = Monochrome() ? RGBBlack : ColorValueToRGB(o.LineColor);
        const uint32_t fill = Monochrome() ? RGBBlack : ColorValueToRGB(o.FillColor);
        const platform::PenStyle style = o.LineType == 3 ? platform::PenStyle::Dot : platform::PenStyle::Solid;
        surface_.SetPen(rgb, ObjectPenWidth(o.LineType, out_.PrintScale), style);
        const TSmallRect& b = o.Bounds;
        if (o.Kind == DrawLine) {
            surface_.DrawLine(b.Left, b.Top, b.Right, b.Bottom);
        } else {
            surface_.SetBrush(fill, FillBrush(o.FillStyle));
            if (o.Kind == DrawEllipse) {
                surface_.DrawEllipse(b.Left, b.Top, b.Right, b.Bottom);
            } else {
                surface_.DrawRoundRect(b.Left, b.Top, b.Right, b.Bottom, std::clamp<int32_t>(o.ArrowSize, 0, MaxRoundness));
            }
            surface_.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
        }
        FillPlotMinMax(b.Left, b.Top);
        FillPlotMinMax(b.Right, b.Bottom);
        if (o.Kind == DrawLine && b.Left == b.Right && b.Top == b.Bottom) {
            // A line of no length has no direction for its heads.
        } else if (o.Kind == DrawLine) {
            DrawObjectArrow(o, {b.Left, b.Top}, {b.Right, b.Bottom}, rgb);
            if (o.SingleArrow == 0) DrawObjectArrow(o, {b.Right, b.Bottom}, {b.Left, b.Top}, rgb);
        }
        if (o.Selected && showHandles) {
            const int handles = o.Kind == DrawLine ? 2 : 4;
            for (int h = 0; h < handles; ++h) {
                const TSmallRect& r = o.Handles[static_cast<std::size_t>(h)];
                surface_.FillRect(r.Left, r.Top, r.Right, r.Bottom, rgb);
            }
        }
    }
    surface_.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
    surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
}

}  // namespace qel::plots
