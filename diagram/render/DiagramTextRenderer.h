// Draws and measures one text item of a diagram window: a static text, an input with
// its label, value frame and units, or an output with its label, value and units; the
// value of an output is grey while no solution is available and "????" when its
// variable is missing or takes no part in the equations.
#pragma once
#include <cstdint>
#include <string>
#include "diagram/model/DiagramModel.h"
#include "platform/DrawingSurface.h"

namespace qel::diagram {

struct TItemRenderContext {
    bool ShowSubscripts = true;    // the preference "Display subscripts and Greek symbols"
    bool SolutionAvailable = false;
    bool Printing = false;         // or copying: drop-down boxes are drawn as framed texts
    bool PrintInColor = true;      // while printing
    double Scale = 1.0;
    int32_t BoxWidth = 0;          // the width of an input's drop-down box on the window
    bool MeasureOnly = false;
};

// The text an item shows, labels and units included (the stale markers around an
// output's value while no solution is available).
std::string ItemDisplayText(const TDiagramTextItem& item, const TItemRenderContext& context);

// Draws the item at its Bounds and completes them: an unmeasured Right or Bottom
// (9999) and the widths of the name and units labels are set from what was drawn.
void DrawTextItem(platform::DrawingSurface& surface, TDiagramTextItem& item, const TItemRenderContext& context);

// The colour an item's text is drawn in: without colour printing everything but
// white is black.
uint32_t ItemTextRgb(uint32_t rgb, const TItemRenderContext& context);

// The face of an item's face code (0, the default, is Arial).
std::string ItemFaceName(int16_t face);

// A drop-down entry drawn formatted up to its "//"; gives its width.
int32_t DrawDropDownEntry(platform::DrawingSurface& surface, const TDiagramTextItem& item,
                          const std::string& entry, int32_t x, int32_t y, bool grey, bool draw = true);

}  // namespace qel::diagram
