// The geometry of drawing objects, apart from any window: the Shift rules while a new
// object is drawn, the hit test and its selection effects, dragging a whole object
// or one of its grab handles, and remapping the objects when the plot area changes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "plots/model/DrawObject.h"

namespace qel {

// HitPart codes of the hit test.
enum TObjectHitPart : uint8_t {
    HitLineBody = 0, HitLineStart = 1, HitLineEnd = 2, HitRectBody = 3,
    HitLeftHandle = 4, HitTopHandle = 5, HitRightHandle = 6, HitBottomHandle = 7, HitEllipseBody = 8
};

// A new line's template: a copy of the last line, or a thin black line with one
// plain head of size 3. Bounds, handles and selection are cleared.
TDrawObject NewLineTemplate(const std::vector<TDrawObject>& objects);
// A new rectangle's (kind 1) or ellipse's (kind 2) template: the last of its kind, or
// a thin black outline without fill.
TDrawObject NewBoxTemplate(const std::vector<TDrawObject>& objects, uint8_t kind);

// With Shift a new line's end stays horizontal, vertical or at 45 degrees from start.
TPoint ConstrainNewLineEnd(TPoint start, TPoint end);
// With Shift a new rectangle or ellipse is a square or circle on the mouse's side.
TPoint ConstrainNewBoxCorner(TPoint corner, TPoint mouse);

// The body rule of a line for the given (normalised) box: the box is widened to 4
// pixels and grown to a height of 4; a near-vertical line must be within 2 pixels
// across, another line within 4 pixels of its height at the point.
enum class LineBodyHit { Outside, Hit, Beside };
LineBodyHit LineBodyTest(const TDrawObject& line, const TSmallRect& box, TPoint p);
// True when the point lies on the line (the double-click test, no sound).
bool LineHit(const TDrawObject& line, const TSmallRect& box, TPoint p);
// True when the point lies inside a rectangle (with its rounded corners) or ellipse.
bool ClosedShapeHit(const TDrawObject& shape, TPoint p);

// The result of the hit test: the object (index into the list, -1 none) and its part.
struct TObjectHit {
    int32_t Index = -1;
    uint8_t HitPart = 0;
    bool Beep = false;  // a press just beside a near-vertical line
};
// The hit test with its selection effects, topmost object first: unselectAll clears
// the selection of every text and object of the window; with Shift the object hit
// toggles its selection, without it it is selected. Closed shapes are normalised.
TObjectHit OnObject(std::vector<TDrawObject>& objects, TPoint p, bool shift, const std::function<void()>& unselectAll);

// Moves an object whole; pushed past the left or top edge it stops at 0 and keeps
// its size.
void MoveObjectClamped(TDrawObject& object, int32_t dx, int32_t dy);
// Drags one part of the pressed object to m (plot coordinates); body parts move by
// the delta. Handles are not recomputed (the release does that).
void DragObjectPart(TDrawObject& object, uint8_t hitPart, TPoint m, TPoint delta, bool shift);

// Remaps every object after the plot area changed from oldArea to newArea (same left
// and top): points scale from the plot's corner, line heads by the root of the area
// ratio (kept within 1..10), corner roundness stays. A direction whose old or new
// extent is not positive is left alone.
void MapObjects(std::vector<TDrawObject>& objects, const TIntRect& newArea, const TIntRect& oldArea);

// Pen width of a line type at a print scale (types 0 and 1 thin, 2 thick, 3 dotted).
int32_t ObjectPenWidth(int32_t lineType, double printScale);

}  // namespace qel
