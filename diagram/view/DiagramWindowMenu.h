// The Windows menu's list of diagram windows: "Main Diagram Window" first, then the
// child windows as a tree, each under the window its hot area lies on, indented by
// four blanks a level (the first level once). Hosts that form a ring or name no
// window never hang the walk: every window is listed once, the lost ones last.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

struct TDiagramMenuEntry {
    std::string Caption;
    int32_t Window = 0;  // 0 the main window, n the child window of hot area n
    bool operator==(const TDiagramMenuEntry&) const = default;
};

// Empty while the diagram has no child windows (the Diagram Window item serves then).
std::vector<TDiagramMenuEntry> DiagramWindowMenu(const TDiagramModel& diagram);

}  // namespace qel::diagram
