// The object pass of a plot's paint: every drawing object in list order, its arrow
// heads, and the grab handles of the selected ones on screen.
#include "plots/render/DrawObjectPainter.h"
#include "plots/render/PlotRenderer.h"

namespace qel::plots {

void PlotRenderer::DrawPlotObjects(const std::vector<TDrawObject>& objects) {
    if (objects.empty()) return;
    surface_.ResetClip();
    TObjectPaint paint;
    paint.Scale = out_.PrintScale;
    paint.Monochrome = Monochrome() ? ObjectMonochrome::AllBlack : ObjectMonochrome::None;
    paint.ShowHandles = !out_.Printing && !out_.MetafileMode;
    for (const TDrawObject& o : objects) {
        PaintDrawObject(surface_, o, paint);
        FillPlotMinMax(o.Bounds.Left, o.Bounds.Top);
        FillPlotMinMax(o.Bounds.Right, o.Bounds.Bottom);
    }
    surface_.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
    surface_.SetBrush(RGBWhite, platform::BrushStyle::Solid);
}

}  // namespace qel::plots
