// What the line dialog and the rectangle-and-ellipse dialog do to a window's objects,
// apart from their widgets: which object they show, what OK gives the edited object
// and the other selected ones, what Delete removes, and the fill-style choice rules.
#pragma once
#include <cstdint>
#include <vector>
#include "plots/model/DrawObject.h"

namespace qel {

struct TLineDialogSettings {
    uint8_t ArrowType = 0;
    int32_t LineColor = 0;
    int16_t ArrowSize = DefaultArrowSize;
    bool DoubleArrow = false;
    int16_t LineType = 1;
    bool Moveable = true;
};

struct TBoxDialogSettings {
    int32_t LineColor = 0;
    int16_t LineType = 1;
    int32_t FillColor = 0xFFFFFF;
    int16_t FillStyle = 0;
    int16_t Roundness = 0;          // rectangles only
    bool Moveable = true;
    bool LocationEnabled = true;    // fewer than two objects selected
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// In diagram mode the dialogs work on the objects of one diagram window only; a
// plot window passes AllWindows.
inline constexpr int32_t AllWindows = -1;

// The object a dialog shows: the first selected line (resp. rectangle or ellipse),
// else the last object; -1 in an empty list.
int32_t LineDialogObject(const std::vector<TDrawObject>& objects, int32_t window = AllWindows);
int32_t BoxDialogObject(const std::vector<TDrawObject>& objects, int32_t window = AllWindows);

// The settings shown; the line type is clamped into 1..3 and written back, a closed
// shape's bounds normalised and written back.
TLineDialogSettings LineDialogSettingsOf(TDrawObject& object);
TBoxDialogSettings BoxDialogSettingsOf(TDrawObject& object, int32_t selectedCount);

// OK: the edited object takes the settings, every other selected object (of any
// kind) the shared ones; then nothing stays selected.
// In diagram mode a line's "Moveable" goes to every object of its window first.
void ApplyLineDialog(std::vector<TDrawObject>& objects, int32_t edited, const TLineDialogSettings& s,
                     int32_t window = AllWindows);
void ApplyBoxDialog(std::vector<TDrawObject>& objects, int32_t edited, const TBoxDialogSettings& s,
                    int32_t window = AllWindows);

// Delete: every selected line, resp. every selected rectangle and ellipse, goes.
void DeleteSelectedLines(std::vector<TDrawObject>& objects, int32_t window = AllWindows);
void DeleteSelectedBoxes(std::vector<TDrawObject>& objects, int32_t window = AllWindows);

// Choosing no fill turns the fill colour white; a colour other than white chosen
// while there is no fill turns the fill solid.
int32_t FillColorForStyle(int16_t style, int32_t color);
int16_t FillStyleForColor(int16_t style, int32_t color);

}  // namespace qel
