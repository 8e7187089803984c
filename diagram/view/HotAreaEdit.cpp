/*
 * Edits a diagram's hot areas by 1-based number, where area n also stands for child window n and
 * window 0 is the main one. LoadHotAreaEntry turns an area into text boxes, ApplyHotAreaEntry
 * parses and checks them before its first write, and DeleteHotAreaCascade renumbers the whole
 * model. The host check and the delete both rest on SubTree, which follows HostWindow from area to
 * area. HostWindow and the window's ParentWindowNumber are set together and must stay equal.
 */
#include "diagram/view/HotAreaEdit.h"

#include <algorithm>
#include <charconv>
#include "core/errors/MessageIds.h"
#include "diagram/view/ButtonLinks.h"
#include "diagram/view/DiagramButtons.h"

namespace qel::diagram {

namespace {

int32_t AreaCount(const TDiagramModel& d) { return static_cast<int32_t>(d.HotAreas.size()); }

// The areas of the sub-tree of area (its own included), by 1-based number.
std::vector<bool> SubTree(const TDiagramModel& d, int32_t area) {
    // One slot more than there are areas, so a number indexes directly. Slot 0, the main window,
    // stays false, and an area out of range gives a vector with nothing set.
    std::vector<bool> in(static_cast<std::size_t>(AreaCount(d)) + 1, false);
    if (area < 1 || area > AreaCount(d)) return in;
    std::vector<int32_t> pending{area};
    in[static_cast<std::size_t>(area)] = true;
    while (!pending.empty()) {
        const int32_t w = pending.back();
        pending.pop_back();
        for (int32_t k = 1; k <= AreaCount(d); ++k) {
            // An area is marked before it is queued, so it enters pending once at most. With area
            // 1 on window 2 and area 2 on window 1 the walk marks both and ends.
            if (in[static_cast<std::size_t>(k)] || d.HotAreas[static_cast<std::size_t>(k - 1)].HostWindow != w) continue;
            in[static_cast<std::size_t>(k)] = true;
            pending.push_back(k);
        }
    }
    return in;
}

// Only blanks are trimmed, and from_chars must use up the rest, so "12a" and numbers beyond 32
// bits fail. It takes no plus sign itself, hence the skip. The value counts only when true is
// returned.
bool WholeNumber(const std::string& text, int32_t& value) {
    std::size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ') ++a;
    while (b > a && text[b - 1] == ' ') --b;
    if (a == b) return false;
    const char* first = text.data() + a;
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, text.data() + b, value);
    return ec == std::errc{} && end == text.data() + b;
}

}  // namespace

std::vector<THostChoice> HostChoices(const TDiagramModel& d, int32_t area) {
    std::vector<THostChoice> out{{"Main Diagram Window", 0}};
    // Areas below this one are still offered; ApplyHotAreaEntry refuses them. Since area itself is
    // skipped, a position in the list is not a window number: for area 2 of 3 the windows are 0,
    // 1, 3.
    for (int32_t k = 1; k <= AreaCount(d); ++k)
        if (k != area) out.push_back({d.HotAreas[static_cast<std::size_t>(k - 1)].Name, k});
    return out;
}

bool WindowBelowArea(const TDiagramModel& d, int32_t area, int32_t window) {
    const std::vector<bool> in = SubTree(d, area);
    return window >= 1 && window < static_cast<int32_t>(in.size()) && in[static_cast<std::size_t>(window)];
}

THotAreaEntry LoadHotAreaEntry(const TDiagramModel& d, int32_t area) {
    THotAreaEntry e;
    // An area out of range gives the default entry, with its boxes empty.
    if (area < 1 || area > AreaCount(d)) return e;
    const THotArea& a = d.HotAreas[static_cast<std::size_t>(area - 1)];
    e.Name = a.Name;
    e.Enabled = a.Enabled;
    e.Boxes = {std::to_string(a.Bounds.Left), std::to_string(a.Bounds.Top),
               std::to_string(a.Bounds.Right - a.Bounds.Left), std::to_string(a.Bounds.Bottom - a.Bounds.Top)};
    e.Host = a.HostWindow;
    return e;
}

THotAreaRefusal ApplyHotAreaEntry(TDiagramModel& d, int32_t area, const THotAreaEntry& e) {
    // An area out of range returns the same empty refusal as a stored entry, with nothing changed.
    if (area < 1 || area > AreaCount(d)) return {};
    static const char* const names[4] = {"Left", "Top", "Width", "Height"};
    std::array<int32_t, 4> v{};
    // The first bad box is reported. Left and Top may be negative; Width and Height may be 0 but
    // not less.
    for (int i = 0; i < 4; ++i)
        if (!WholeNumber(e.Boxes[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i)]) ||
            (i >= 2 && v[static_cast<std::size_t>(i)] < 0))
            return {ErrBoxNotWholeNumber, i, names[i]};
    if (e.Host < 0 || e.Host > AreaCount(d)) return {ErrBoxNotWholeNumber, 4, "Accessed from"};
    THotArea& a = d.HotAreas[static_cast<std::size_t>(area - 1)];
    // The test runs only for a new host, so an area already in a ring can still be saved with the
    // host it has. A true result also means e.Host is at least 1, which the index below needs.
    if (e.Host != a.HostWindow && WindowBelowArea(d, area, e.Host))
        return {ErrHotAreaHostCycle, 4, d.HotAreas[static_cast<std::size_t>(e.Host - 1)].Name};
    // Far positions are kept within the stored coordinates.
    auto fit = [](int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, -32000, 32000)); };
    a.Enabled = e.Enabled;
    a.Name = e.Name.substr(0, 255);
    // The sums are made in 64 bits, as two 32-bit values could overflow. Each edge is clamped by
    // itself: Left 31900 with Width 500 stores Right 32000, a width of 100.
    a.Bounds = {fit(v[0]), fit(v[1]), fit(int64_t{v[0]} + v[2]), fit(int64_t{v[1]} + v[3])};
    if (e.Host != a.HostWindow) {
        a.HostWindow = e.Host;
        a.Window.ParentWindowNumber = e.Host;
    }
    return {};
}

void DeleteHotAreaCascade(TDiagramModel& d, int32_t area) {
    const int32_t count = AreaCount(d);
    if (area < 1 || area > count) return;
    const std::vector<bool> gone = SubTree(d, area);
    // The new number of every window (0 stays 0; -1 for a removed one).
    std::vector<int32_t> renumber(static_cast<std::size_t>(count) + 1, -1);
    renumber[0] = 0;
    // Of four areas, deleting area 2 with area 3 on it gives 0, 1, -1, -1, 2: area 4 becomes 2.
    for (int32_t k = 1, next = 1; k <= count; ++k)
        if (!gone[static_cast<std::size_t>(k)]) renumber[static_cast<std::size_t>(k)] = next++;
    // Numbers above count pass unchanged. Negative ones do too, and so read as removed below.
    auto mapped = [&](int32_t w) { return w >= 0 && w <= count ? renumber[static_cast<std::size_t>(w)] : w; };
    // Child-window links are bound to their areas before anything moves.
    for (auto it = d.Buttons.begin(); it != d.Buttons.end();) {
        const int32_t w = mapped(it->WindowNumber);
        if (w < 0) {
            it = d.Buttons.erase(it);
            continue;
        }
        it->WindowNumber = w;
        if (it->ButtonKind == ButtonPrint) it->Tag = w;
        if (it->ButtonKind == ButtonLink && it->LinkKind == LinkChildWindow) {
            // The target is still an old number and is read against the old count. One that gives
            // no positive number leaves the link as it is.
            const int32_t target = LinkNumber(it->Target, count);
            if (target > 0 && mapped(target) < 0) {
                it = d.Buttons.erase(it);
                continue;
            }
            if (target > 0) it->Target = std::to_string(mapped(target));
        }
        ++it;
    }
    // Removal comes first because it looks up old numbers; each number may be mapped only once, or
    // it would be renumbered again.
    std::erase_if(d.TextItems, [&](const TDiagramTextItem& t) { return mapped(t.WindowNumber) < 0; });
    for (TDiagramTextItem& t : d.TextItems) t.WindowNumber = static_cast<int16_t>(mapped(t.WindowNumber));
    std::erase_if(d.Objects, [&](const TDrawObject& o) { return mapped(o.DiagramWindow) < 0; });
    for (TDrawObject& o : d.Objects) o.DiagramWindow = static_cast<int16_t>(mapped(o.DiagramWindow));
    std::vector<THotArea> kept;
    for (int32_t k = 1; k <= count; ++k) {
        if (gone[static_cast<std::size_t>(k)]) continue;
        THotArea a = std::move(d.HotAreas[static_cast<std::size_t>(k - 1)]);
        // An area on a removed window is itself in the sub-tree, so only a negative host is raised
        // to 0 here.
        a.HostWindow = std::max(0, mapped(a.HostWindow));
        a.Window.WindowNumber = renumber[static_cast<std::size_t>(k)];
        a.Window.ParentWindowNumber = a.HostWindow;
        kept.push_back(std::move(a));
    }
    d.HotAreas = std::move(kept);
}

}  // namespace qel::diagram
