/*
 * Lists the windows of a diagram as a menu, indented by how deeply each is hosted. ListOn walks
 * down from one host, and DiagramWindowMenu calls it for the main window and then for entries
 * still unlisted. Both share the listed flags.
 */
#include "diagram/view/DiagramWindowMenu.h"

namespace qel::diagram {

namespace {

constexpr const char* MainDiagramCaption = "Main Diagram Window";

void ListOn(const TDiagramModel& d, int32_t host, int32_t level, std::vector<bool>& listed,
            std::vector<TDiagramMenuEntry>& out) {
    for (std::size_t i = 0; i < d.HotAreas.size(); ++i) {
        if (listed[i] || d.HotAreas[i].HostWindow != host) continue;
        // Marked before the descent, so two windows that host each other cannot recurse forever.
        listed[i] = true;
        // Window 0 is the main one, so hot area 0 leads to window 1.
        const int32_t window = static_cast<int32_t>(i) + 1;
        out.push_back({std::string(static_cast<std::size_t>(4 * level), ' ') + d.HotAreas[i].Name, window});
        ListOn(d, window, level + 1, listed, out);
    }
}

}  // namespace

std::vector<TDiagramMenuEntry> DiagramWindowMenu(const TDiagramModel& d) {
    std::vector<TDiagramMenuEntry> out;
    if (d.HotAreas.empty()) return out;
    out.push_back({MainDiagramCaption, 0});
    std::vector<bool> listed(d.HotAreas.size(), false);
    ListOn(d, 0, 1, listed, out);
    // Windows that cannot be reached from the main window still get their entries.
    for (std::size_t i = 0; i < d.HotAreas.size(); ++i)
        if (!listed[i]) {
            listed[i] = true;
            out.push_back({"    " + d.HotAreas[i].Name, static_cast<int32_t>(i) + 1});
            ListOn(d, static_cast<int32_t>(i) + 1, 2, listed, out);
        }
    return out;
}

}  // namespace qel::diagram
