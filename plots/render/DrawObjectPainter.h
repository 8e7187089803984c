// One painter of drawing objects (lines with arrow heads, rounded rectangles,
// ellipses) on the drawing surface, for the plot windows and the diagram windows
// alike; each caller says how its monochrome output looks and whether handles show.
#pragma once
#include <cstdint>
#include "platform/DrawingSurface.h"
#include "plots/model/DrawObject.h"

namespace qel::plots {

// How an object's colours turn into black and white.
enum class ObjectMonochrome {
    None,          // drawn in its colours
    AllBlack,      // a plot's printout or copy without colour: lines and fills black
    BlackKeepWhite // a diagram printed without colour: white lines stay, solid fills turn white
};

struct TObjectPaint {
    double Scale = 1.0;            // the print scale: pen widths and arrow heads
    int32_t Dx = 0, Dy = 0;        // added to every point (scroll positions, picture origin)
    ObjectMonochrome Monochrome = ObjectMonochrome::None;
    bool ShowHandles = false;      // a selected object's grab squares (on screen)
};

// The brush of a fill style code; a style outside 0..7 draws no fill.
platform::BrushStyle FillBrush(int32_t fillStyle);

// Draws one object; the pen and brush are left as the object set them.
void PaintDrawObject(platform::DrawingSurface& surface, const TDrawObject& object, const TObjectPaint& paint);

}  // namespace qel::plots
