// The hot-area dialog without its display: the windows an area may be accessed from,
// the boxes read back all at once (a bad box refuses OK and changes nothing), and the
// cascade delete, which removes an area with every area reached only through it,
// their windows and what stood on them, and renumbers what stays.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// An entry of "Accessed from": a caption and the window number it stands for.
struct THostChoice {
    std::string Caption;
    int32_t Window = 0;
    bool operator==(const THostChoice&) const = default;
};
// "Main Diagram Window" (0), then every other area's name with its window's number.
std::vector<THostChoice> HostChoices(const TDiagramModel& diagram, int32_t area);

// True when window lies in area's own sub-tree: its own window, or one of the windows
// reached through it. Such a host would leave the area reachable only through itself.
bool WindowBelowArea(const TDiagramModel& diagram, int32_t area, int32_t window);

// The dialog's boxes as the user sees them.
struct THotAreaEntry {
    std::string Name;
    bool Enabled = true;
    std::array<std::string, 4> Boxes;  // Left, Top, Width, Height
    int32_t Host = 0;                  // the window of the chosen "Accessed from" entry; -1 when none is chosen
};
THotAreaEntry LoadHotAreaEntry(const TDiagramModel& diagram, int32_t area);

// What OK refused: the message and the box to go back to (0..3 the position boxes,
// 4 "Accessed from").
struct THotAreaRefusal {
    int32_t MessageId = 0;
    int32_t Box = -1;
    std::string Param;
};
// Checks every box first; a refusal changes nothing. Otherwise stores the entry into
// area (1-based): name and caption, state, bounds, host and its window's parent.
THotAreaRefusal ApplyHotAreaEntry(TDiagramModel& diagram, int32_t area, const THotAreaEntry& entry);

// Removes area (1-based) and every area lying on its window, directly or through
// others (each once, even when hosts form a circle), with their windows, text items,
// objects and buttons; the areas that stay are renumbered in their order, and with
// them everything on their windows and their hosts; a child-window link to a removed
// area goes, one to a remaining area follows it to its new number.
void DeleteHotAreaCascade(TDiagramModel& diagram, int32_t area);

}  // namespace qel::diagram
