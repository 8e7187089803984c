#include "diagram/render/DiagramPainter.h"

#include <algorithm>
#include <functional>
#include "core/base/DrawingHelpers.h"
#include "diagram/picture/MetafilePlayer.h"

namespace qel::diagram {

namespace {


void Grow(TIntRect& e, int32_t x, int32_t y) {
    e.Left = std::min(e.Left, x);
    e.Top = std::min(e.Top, y);
    e.Right = std::max(e.Right, x);
    e.Bottom = std::max(e.Bottom, y);
}

}  // namespace

void DrawDiagramObject(platform::DrawingSurface& s, const TDrawObject& o, int32_t dx, int32_t dy,
                       const TItemRenderContext& c) {
    const uint8_t kind = o.Kind;
    const int16_t lineType = o.LineType;
    const int32_t l = o.Bounds.Left + dx, t = o.Bounds.Top + dy, r = o.Bounds.Right + dx, b = o.Bounds.Bottom + dy;
    uint32_t line = ColorValueToRGB(o.LineColor);
    uint32_t fill = ColorValueToRGB(o.FillColor);
    if (c.Printing && !c.PrintInColor) line = line == RGBWhite ? RGBWhite : RGBBlack;
    s.SetPen(line, lineType == 2 ? 2 : 1, lineType == 3 ? platform::PenStyle::Dot : platform::PenStyle::Solid);
    if (kind == 0) {
        s.DrawLine(l, t, r, b);
        const int32_t style = o.ArrowType;
        const double size = o.ArrowSize;
        auto head = [&](TPoint from, TPoint to) {
            const TArrowHead h = ComputeArrowHead(from, to, size, c.Scale, style, 0);
            if (h.Circle) {
                s.SetBrush(line, platform::BrushStyle::Solid);
                s.FillCircle(h.Center.X, h.Center.Y, h.Radius);
            } else if (!h.Polygon.empty()) {
                std::vector<platform::SurfacePoint> points;
                for (const TPoint& p : h.Polygon) points.push_back({p.X, p.Y});
                s.SetBrush(style == 2 ? RGBWhite : line, platform::BrushStyle::Solid);
                s.DrawPolygon(points);
            }
        };
        if (o.ArrowType != 0) {
            head({l, t}, {r, b});
            if (o.SingleArrow == 0) head({r, b}, {l, t});
        }
        return;
    }
    const int16_t fillStyle = o.FillStyle;
    platform::BrushStyle brush = platform::BrushStyle::Hollow;
    switch (fillStyle) {
        case 1: brush = platform::BrushStyle::Solid; break;
        case 2: brush = platform::BrushStyle::BackDiagonal; break;
        case 3: brush = platform::BrushStyle::ForwardDiagonal; break;
        case 4: case 6: case 7: brush = platform::BrushStyle::Cross; break;
        case 5: brush = platform::BrushStyle::DiagonalCross; break;
        default: break;
    }
    if (c.Printing && !c.PrintInColor && fillStyle == 1) fill = RGBWhite;
    s.SetBrush(fill, brush);
    if (kind == 2) s.DrawEllipse(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    else s.DrawRectangle(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}

TIntRect PaintDiagramWindow(platform::DrawingSurface& s, TDiagramModel& d, const TPaintRequest& q) {
    if (d.DropsPlaceholder()) d.DropPlaceholder();
    TDiagramWindow* w = d.Window(q.Window);
    if (!w) return {};
    const int32_t dx = -q.ScrollX, dy = -q.ScrollY;
    TIntRect extent{w->PictureOriginX, w->PictureOriginY, w->PictureOriginX, w->PictureOriginY};
    if (w->Picture) {
        const TPicturePlacement placement = PlacePicture(*w->Picture, q.ClientWidth, q.ClientHeight, q.Items.Scale);
        PlayMetafile(w->Picture->Bits, FrameForPicture(*w->Picture, placement, w->PictureOriginX + dx, w->PictureOriginY + dy), s);
        extent.Right += placement.Width;
        extent.Bottom += placement.Height;
    }
    for (const TDrawObject& o : d.Objects) {
        if (o.DiagramWindow != q.Window) continue;
        DrawDiagramObject(s, o, dx, dy, q.Items);
        Grow(extent, o.Bounds.Left, o.Bounds.Top);
        Grow(extent, o.Bounds.Right, o.Bounds.Bottom);
    }
    for (std::size_t i = 0; i < d.TextItems.size(); ++i) {
        TDiagramTextItem& item = d.TextItems[i];
        if (item.WindowNumber != q.Window || item.Pending) continue;
        TItemRenderContext c = q.Items;
        c.BoxWidth = q.BoxWidth ? q.BoxWidth(i) : 0;
        // Drawn shifted by the scroll positions, kept in diagram coordinates.
        TDiagramTextItem shifted = item;
        OffsetSmallRect(shifted.Bounds, dx, dy);
        if (shifted.Bounds.Right == NotMeasured + dx) shifted.Bounds.Right = NotMeasured;
        if (shifted.Bounds.Bottom == NotMeasured + dy) shifted.Bounds.Bottom = NotMeasured;
        DrawTextItem(s, shifted, c);
        item.NameWidth = shifted.Bounds.Left == item.Bounds.Left + dx ? shifted.NameWidth : item.NameWidth;
        item.UnitsWidth = shifted.UnitsWidth;
        item.Bounds.Right = static_cast<int16_t>(shifted.Bounds.Right - dx);
        item.Bounds.Bottom = static_cast<int16_t>(shifted.Bounds.Bottom - dy);
        if (item.Selected && q.EditMode && !q.Items.Printing) {
            s.SetPen(0xFF0000, 1, platform::PenStyle::Dot);
            s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
            s.DrawRectangle(shifted.Bounds.Left - 3, shifted.Bounds.Top - 3, shifted.Bounds.Right + 3, shifted.Bounds.Bottom + 3);
        }
        Grow(extent, item.Bounds.Left, item.Bounds.Top);
        Grow(extent, item.Bounds.Right, item.Bounds.Bottom);
    }
    extent.Left = std::max(0, extent.Left);
    extent.Top = std::max(0, extent.Top);
    return extent;
}

}  // namespace qel::diagram
