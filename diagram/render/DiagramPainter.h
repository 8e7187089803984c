// Paints one diagram window: its picture, its drawing objects and its text items, and
// works out how far its content reaches.
#pragma once
#include <cstdint>
#include <functional>
#include "diagram/model/DiagramModel.h"
#include "diagram/render/DiagramTextRenderer.h"
#include "platform/DrawingSurface.h"
#include "plots/render/DrawObjectPainter.h"

namespace qel::diagram {

struct TPaintRequest {
    int32_t Window = 0;
    int32_t ScrollX = 0, ScrollY = 0;
    int32_t ClientWidth = 800, ClientHeight = 600;
    TItemRenderContext Items;
    bool EditMode = false;  // selected items get their red frames
    // The width of each input's drop-down box on the window, by item index; 0 when the
    // item has none shown.
    std::function<int32_t(std::size_t)> BoxWidth;
};

// Paints the window and gives the extent of its content in diagram coordinates.
TIntRect PaintDiagramWindow(platform::DrawingSurface& surface, TDiagramModel& diagram, const TPaintRequest& request);

// How the window's drawing objects are painted: shifted by (dx, dy), black and white
// on a printout without colour, handles of selected objects in edit mode on screen.
plots::TObjectPaint DiagramObjectPaint(const TItemRenderContext& context, int32_t dx, int32_t dy, bool editMode);

}  // namespace qel::diagram
