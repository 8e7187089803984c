// Copies of diagram items for pasting inside the diagram: the selected text items
// (with their variables' names and drop-down strings) and drawing objects of a window,
// pasted onto any window, each paste a little lower than the last.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Each paste moves the copies this much lower than the last.
inline constexpr int32_t PastedTextDrop = 16, PastedObjectDrop = 10;

struct TDiagramItemCopies {
    std::vector<TDiagramTextItem> Texts;
    std::vector<std::string> VarNames;  // by text: the upper-case variable name, empty for static text
    std::vector<TDrawObject> Objects;
    bool Empty() const { return Texts.empty() && Objects.empty(); }
};
// The copies of the running program (kept until the next copy or cut).
TDiagramItemCopies& DiagramItemCopies();

// True when window holds a selected text item or object.
bool HasSelection(const TDiagramModel& diagram, int32_t window);
// Copies the selected items of window into copies and unselects them; cut also
// removes them. False when nothing was selected.
bool CopySelectedItems(TDiagramModel& diagram, int32_t window, bool cut, TDiagramItemCopies& copies);
// Pastes onto window: the object copies when there are any (they take precedence),
// else the text copies; each variable item is bound again by its name (a missing one
// becomes a static text of its name and "????"). False when there was nothing.
bool PasteItems(TDiagramModel& diagram, int32_t window, TDiagramItemCopies& copies);

}  // namespace qel::diagram
