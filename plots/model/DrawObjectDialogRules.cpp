/*
 * Moves settings between drawing objects and the two object dialogs. A dialog first picks its
 * object by index, then reads its settings, and on OK hands back the same index with the changed
 * settings. The Apply functions write the edited object first and then copy from it to the other
 * selected ones, so these receive the values already clamped. The index holds only as long as the
 * list is unchanged: the Delete functions close the gaps and shift later objects.
 */
#include "plots/model/DrawObjectDialogRules.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int32_t WhiteColorValue = 0xFFFFFF;

int16_t ClampedLineType(int16_t t) { return std::clamp<int16_t>(t, 1, 3); }

bool OnWindow(const TDrawObject& o, int32_t window) { return window == AllWindows || o.DiagramWindow == window; }

// Remembers the last object on the window while searching, whatever its kind or selection. With a
// selected rectangle, an unselected line and an ellipse, the line dialog gets index 2, the
// ellipse. Callers must therefore not rely on the kind, and get -1 when no object is on the
// window.
int32_t FirstSelectedOr(const std::vector<TDrawObject>& objects, bool (*wanted)(const TDrawObject&), int32_t window) {
    int32_t last = -1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!OnWindow(objects[i], window)) continue;
        if (objects[i].Selected && wanted(objects[i])) return static_cast<int32_t>(i);
        last = static_cast<int32_t>(i);
    }
    return last;
}

void UnselectAll(std::vector<TDrawObject>& objects) {
    for (TDrawObject& o : objects) o.Selected = 0;
}

}  // namespace

int32_t LineDialogObject(const std::vector<TDrawObject>& objects, int32_t window) {
    return FirstSelectedOr(objects, [](const TDrawObject& o) { return o.Kind == DrawLine; }, window);
}

int32_t BoxDialogObject(const std::vector<TDrawObject>& objects, int32_t window) {
    return FirstSelectedOr(objects, [](const TDrawObject& o) { return o.Kind != DrawLine; }, window);
}

// Only the line type is corrected in the object itself; an arrow type above 4 or a size outside
// the limits is replaced just in the settings shown.
TLineDialogSettings LineDialogSettingsOf(TDrawObject& o) {
    o.LineType = ClampedLineType(o.LineType);
    TLineDialogSettings s;
    s.ArrowType = o.ArrowType <= 4 ? o.ArrowType : 0;
    s.LineColor = o.LineColor;
    s.ArrowSize = std::clamp<int16_t>(o.ArrowSize, MinArrowSize, MaxArrowSize);
    s.DoubleArrow = o.SingleArrow == 0;
    s.LineType = o.LineType;
    s.Moveable = o.Fixed == 0;
    return s;
}

TBoxDialogSettings BoxDialogSettingsOf(TDrawObject& o, int32_t selectedCount) {
    o.LineType = ClampedLineType(o.LineType);
    // Done before the size is taken, so that width and height are not negative: Left 50 and Right
    // 20 become Left 20 and width 30.
    o.Bounds = NormalizedBounds(o.Bounds);
    TBoxDialogSettings s;
    s.LineColor = o.LineColor;
    s.LineType = o.LineType;
    s.FillColor = o.FillColor;
    s.FillStyle = o.FillStyle >= 0 && o.FillStyle < FillStyleCount ? o.FillStyle : 0;
    s.Roundness = o.Kind == DrawRectangle ? std::clamp<int16_t>(o.ArrowSize, 0, MaxRoundness) : 0;
    s.Moveable = o.Fixed == 0;
    s.LocationEnabled = selectedCount < 2;
    s.Left = o.Bounds.Left;
    s.Top = o.Bounds.Top;
    s.Width = o.Bounds.Right - o.Bounds.Left;
    s.Height = o.Bounds.Bottom - o.Bounds.Top;
    return s;
}

void ApplyLineDialog(std::vector<TDrawObject>& objects, int32_t edited, const TLineDialogSettings& s, int32_t window) {
    // Also catches the -1 of an empty list; the selection then stays as it is.
    if (edited < 0 || edited >= static_cast<int32_t>(objects.size())) return;
    // Reaches unselected objects as well, but only in diagram mode. In a plot window just the
    // edited and the selected objects change.
    if (window != AllWindows)
        for (TDrawObject& o : objects)
            if (OnWindow(o, window)) o.Fixed = s.Moveable ? 0 : 1;
    TDrawObject& e = objects[static_cast<std::size_t>(edited)];
    e.ArrowType = s.ArrowType;
    e.LineColor = s.LineColor;
    e.ArrowSize = s.ArrowSize;
    e.SingleArrow = s.DoubleArrow ? 0 : 1;
    e.LineType = ClampedLineType(s.LineType);
    e.Fixed = s.Moveable ? 0 : 1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        TDrawObject& o = objects[i];
        if (!o.Selected || static_cast<int32_t>(i) == edited || !OnWindow(o, window)) continue;
        // A rectangle takes the head size as its corner roundness.
        o.LineType = e.LineType;
        // The old colour index travels with the colour, so that the two still belong together in
        // the copy.
        o.OldLineColorIndex = e.OldLineColorIndex;
        o.LineColor = e.LineColor;
        o.ArrowType = e.ArrowType;
        o.Fixed = e.Fixed;
        o.ArrowSize = e.ArrowSize;
    }
    UnselectAll(objects);
}

void ApplyBoxDialog(std::vector<TDrawObject>& objects, int32_t edited, const TBoxDialogSettings& s, int32_t window) {
    if (edited < 0 || edited >= static_cast<int32_t>(objects.size())) return;
    TDrawObject& e = objects[static_cast<std::size_t>(edited)];
    e.ArrowType = 0;
    // The colour now comes from the dialog, so the index from an old document is cleared, here and
    // through the copy below in the other selected objects.
    e.OldLineColorIndex = 0;
    e.LineColor = s.LineColor;
    e.LineType = ClampedLineType(s.LineType);
    e.Fixed = s.Moveable ? 0 : 1;
    e.FillColor = s.FillColor;
    e.FillStyle = std::clamp<int16_t>(s.FillStyle, 0, FillStyleCount - 1);
    // Only a rectangle has corners to round. An edited ellipse gets 0 and passes this on to every
    // other selected object, rectangles included.
    e.ArrowSize = e.Kind == DrawRectangle ? std::clamp<int16_t>(s.Roundness, 0, MaxRoundness) : 0;
    // Position and size go to the edited object alone; the others keep their bounds. The handles
    // are derived from the bounds and have to be set again at once.
    if (s.LocationEnabled) {
        SetSmallRect(e.Bounds, s.Left, s.Top, s.Left + s.Width, s.Top + s.Height);
        SetObjectHandles(e);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        TDrawObject& o = objects[i];
        if (!o.Selected || static_cast<int32_t>(i) == edited || !OnWindow(o, window)) continue;
        // A line takes the corner roundness as its head size, and no head.
        o.LineType = e.LineType;
        o.LineColor = e.LineColor;
        o.OldLineColorIndex = e.OldLineColorIndex;
        o.FillColor = e.FillColor;
        o.FillStyle = e.FillStyle;
        o.ArrowSize = e.ArrowSize;
        o.ArrowType = 0;
        o.Fixed = e.Fixed;
    }
    UnselectAll(objects);
}

// An object goes only if it is selected, a line and on the window; the remaining ones keep their
// order.
void DeleteSelectedLines(std::vector<TDrawObject>& objects, int32_t window) {
    std::erase_if(objects, [window](const TDrawObject& o) { return o.Selected && o.Kind == DrawLine && OnWindow(o, window); });
}

void DeleteSelectedBoxes(std::vector<TDrawObject>& objects, int32_t window) {
    std::erase_if(objects, [window](const TDrawObject& o) { return o.Selected && o.Kind != DrawLine && OnWindow(o, window); });
}

// The dialog's fill stays consistent through this rule and the next: style 0 gives white, and
// white with style 0 leaves the style at 0, so applying one after the other settles.
int32_t FillColorForStyle(int16_t style, int32_t color) { return style == 0 ? WhiteColorValue : color; }

// Only style 0 is ever changed: with colour 0x0000FF it becomes 1, while hatch 4 stays 4 for any
// colour, white included.
int16_t FillStyleForColor(int16_t style, int32_t color) { return style == 0 && color != WhiteColorValue ? 1 : style; }

}  // namespace qel
