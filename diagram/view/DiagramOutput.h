// A diagram window on paper and on the clipboard: its content measured at screen
// size, fitted onto the page (scaled down between the margins and within the page
// height less 1.2 inches, never enlarged, centred across) and drawn there as the
// window draws it, with its buttons as printed boxes; and copied as a picture.
#pragma once
#include <cstdint>
#include "diagram/model/DiagramModel.h"
#include "diagram/render/ButtonGlyphs.h"
#include "diagram/render/DiagramTextRenderer.h"
#include "platform/DrawingSurface.h"

namespace qel {
class TPrintJob;
}  // namespace qel

namespace qel::diagram {

// The extent of window's content at screen size (picture, objects, measured items);
// the items' unmeasured extents are completed on the way.
TIntRect MeasureDiagramContent(TDiagramModel& diagram, int32_t window, int32_t clientWidth, int32_t clientHeight,
                               const TItemRenderContext& context);

// Fit to Screen on window as the screen measures its content (with pictureOnly only
// the picture is scaled); false when nothing changed.
bool FitWindowToScreen(TDiagramModel& diagram, int32_t window, int32_t clientWidth, int32_t clientHeight,
                       bool pictureOnly);

struct TDiagramPageFit {
    double Scale = 1.0;     // printer pixels per diagram unit
    int32_t Left = 0;       // where the content's left edge lands on the page
    int32_t Top = 0;
    bool operator==(const TDiagramPageFit&) const = default;
};
// dotsPerInch / 96, reduced when the content would not fit; centred across pageWidth.
TDiagramPageFit FitDiagramToPage(const TIntRect& content, int32_t dotsPerInch, int32_t pageWidth, int32_t pageHeight,
                                 int32_t leftMargin, int32_t rightMargin, int32_t layoutDpi, int32_t top);

// Draws window's content moved by (dx, dy) at its size on screen; texts only when
// withTexts; buttons as printed boxes when withButtons. A page or a picture lays it
// into its frame.
void PaintDiagramMoved(platform::DrawingSurface& surface, const TDiagramModel& diagram, int32_t window, int32_t dx,
                       int32_t dy, int32_t clientWidth, int32_t clientHeight, const TItemRenderContext& context,
                       bool withTexts, bool withButtons);

// A printed button: a silver rounded box with its glyph and its caption centred in
// Arial beside it.
void DrawPrintedButton(platform::DrawingSurface& surface, const TSmallRect& bounds, const std::string& caption,
                       TButtonGlyph glyph);

// Prints window at the current line of the open print job and moves the line past it
// (a new page when it does not fit on this one).
// True when the window filled its page and a new page was begun after it.
bool PrintDiagramWindow(TPrintJob& job, TDiagramModel& diagram, int32_t window, int32_t clientWidth,
                        int32_t clientHeight);

// Copy Diagram: the window as a picture (an empty one 20 x 20); withTexts false (Ctrl
// held) leaves the text items out. False when the clipboard took nothing.
bool CopyDiagramPicture(TDiagramModel& diagram, int32_t window, int32_t clientWidth, int32_t clientHeight,
                        bool withTexts);

}  // namespace qel::diagram
