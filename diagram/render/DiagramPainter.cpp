/*
 * Paints a window in layers, the picture first, then the drawing objects, then the text items, so
 * that later ones cover earlier ones. Scrolling shifts only what reaches the surface; the model
 * and the returned extent stay in diagram coordinates. Painting also measures text and writes the
 * sizes back into the model, which is why the diagram is not const.
 */
#include "diagram/render/DiagramPainter.h"

#include <algorithm>
#include <functional>
#include "core/base/DrawingHelpers.h"
#include "diagram/picture/MetafilePlayer.h"
#include "plots/render/DrawObjectPainter.h"

namespace qel::diagram {

namespace {


void Grow(TIntRect& e, int32_t x, int32_t y) {
    e.Left = std::min(e.Left, x);
    e.Top = std::min(e.Top, y);
    e.Right = std::max(e.Right, x);
    e.Bottom = std::max(e.Bottom, y);
}

}  // namespace

plots::TObjectPaint DiagramObjectPaint(const TItemRenderContext& c, int32_t dx, int32_t dy, bool editMode) {
    plots::TObjectPaint paint;
    paint.Scale = c.Scale;
    paint.Dx = dx;
    paint.Dy = dy;
    paint.Monochrome = c.Printing && !c.PrintInColor ? plots::ObjectMonochrome::BlackKeepWhite : plots::ObjectMonochrome::None;
    paint.ShowHandles = editMode && !c.Printing;
    return paint;
}

TIntRect PaintDiagramWindow(platform::DrawingSurface& s, TDiagramModel& d, const TPaintRequest& q) {
    if (d.DropsPlaceholder()) d.DropPlaceholder();
    TDiagramWindow* w = d.Window(q.Window);
    if (!w) return {};
    const int32_t dx = -q.ScrollX, dy = -q.ScrollY;
    // Starts as an empty rectangle at the picture's origin, so the extent takes in that point even
    // when the window has no picture.
    TIntRect extent{w->PictureOriginX, w->PictureOriginY, w->PictureOriginX, w->PictureOriginY};
    if (w->Picture) {
        // A picture given only as a shape is as wide as the client area: it never
        // widens the scroll range, which would narrow the client area and so the
        // picture again, without end.
        const bool followsClient = w->Picture->XExt < 0;
        const TPicturePlacement placement = PlacePicture(*w->Picture, q.ClientWidth, q.ClientHeight, q.Items.Scale);
        PlayMetafile(w->Picture->Bits, FrameForPicture(*w->Picture, placement, w->PictureOriginX + dx, w->PictureOriginY + dy), s);
        if (!followsClient) {
            extent.Right += placement.Width;
            extent.Bottom += placement.Height;
        }
    }
    for (const TDrawObject& o : d.Objects) {
        if (o.DiagramWindow != q.Window) continue;
        plots::PaintDrawObject(s, o, DiagramObjectPaint(q.Items, dx, dy, q.EditMode));
        Grow(extent, o.Bounds.Left, o.Bounds.Top);
        Grow(extent, o.Bounds.Right, o.Bounds.Bottom);
    }
    // Goes by index because the drop-down width is asked for by item number. Pending items are
    // neither drawn nor counted in the extent.
    for (std::size_t i = 0; i < d.TextItems.size(); ++i) {
        TDiagramTextItem& item = d.TextItems[i];
        if (item.WindowNumber != q.Window || item.Pending) continue;
        TItemRenderContext c = q.Items;
        c.BoxWidth = q.BoxWidth ? q.BoxWidth(i) : 0;
        // Drawn shifted by the scroll positions, kept in diagram coordinates.
        TDiagramTextItem shifted = item;
        OffsetSmallRect(shifted.Bounds, dx, dy);
        // The shift has moved the not-measured mark along with real edges. It is put back, or the
        // renderer would take it for a measured edge and keep it.
        if (shifted.Bounds.Right == NotMeasured + dx) shifted.Bounds.Right = NotMeasured;
        if (shifted.Bounds.Bottom == NotMeasured + dy) shifted.Bounds.Bottom = NotMeasured;
        DrawTextItem(s, shifted, c);
        item.NameWidth = shifted.Bounds.Left == item.Bounds.Left + dx ? shifted.NameWidth : item.NameWidth;
        item.UnitsWidth = shifted.UnitsWidth;
        // Takes the shift off again: with ScrollX 40, dx is -40, and a right edge drawn at 60 is
        // kept as 100.
        item.Bounds.Right = static_cast<int16_t>(shifted.Bounds.Right - dx);
        item.Bounds.Bottom = static_cast<int16_t>(shifted.Bounds.Bottom - dy);
        // Comes after the drawing because it needs the edges just measured. At 3 pixels out it
        // stays clear of the item's own frame, which lies 2 pixels out.
        if (item.Selected && q.EditMode && !q.Items.Printing) {
            s.SetPen(0xFF0000, 1, platform::PenStyle::Dot);
            s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
            s.DrawRectangle(shifted.Bounds.Left - 3, shifted.Bounds.Top - 3, shifted.Bounds.Right + 3, shifted.Bounds.Bottom + 3);
        }
        Grow(extent, item.Bounds.Left, item.Bounds.Top);
        Grow(extent, item.Bounds.Right, item.Bounds.Bottom);
    }
    // Content left of or above zero does not move the start of the extent below zero.
    extent.Left = std::max(0, extent.Left);
    extent.Top = std::max(0, extent.Top);
    return extent;
}

}  // namespace qel::diagram
