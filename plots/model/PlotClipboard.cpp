/*
 * Carries selected texts or drawing objects between plot windows through one shared clipboard. The
 * Selected marks decide what is taken, and texts win when both sorts are marked. Filling one of
 * the two lists resets the other, and paste relies on this when it looks at the texts first. Items
 * are copied by value in both directions, so later edits in a window do not reach the clipboard.
 */
#include "plots/model/PlotClipboard.h"

#include "core/base/SingletonResets.h"
#include <algorithm>

namespace qel {

namespace {

template <class Item>
int32_t CountSelected(const std::vector<Item>& items) {
    return static_cast<int32_t>(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.Selected != 0; }));
}

template <class Item>
std::vector<Item> TakeSelected(std::vector<Item>& items) {
    // The marked items are copied out before they are erased; both steps keep the order of the
    // items.
    std::vector<Item> taken;
    for (const Item& i : items)
        if (i.Selected) taken.push_back(i);
    std::erase_if(items, [](const Item& i) { return i.Selected != 0; });
    return taken;
}

// The sum is formed as an int and capped: 32760 + 15 gives 32767 instead of wrapping to a negative
// coordinate.
int16_t Lower(int16_t v) { return static_cast<int16_t>(std::min<int32_t>(v + PlotPasteOffset, INT16_MAX)); }

}  // namespace

TPlotClipboard& PlotClipboard() {
    static TPlotClipboard clipboard;
    // Being a static, this registers the reset once, on the first call. The reset empties the
    // object in place, so references handed out earlier remain valid.
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("PlotClipboard", [] { clipboard = {}; });
    return clipboard;
}

int32_t PlotClipboardTexts() {
    const auto& texts = PlotClipboard().Texts;
    return texts ? static_cast<int32_t>(texts->size()) : 0;
}

int32_t PlotClipboardObjects() {
    const auto& objects = PlotClipboard().Objects;
    return objects ? static_cast<int32_t>(objects->size()) : 0;
}

int32_t SelectedPlotTexts(const TPlotWindow& window) { return CountSelected(window.Texts); }
int32_t SelectedPlotObjects(const TPlotWindow& window) { return CountSelected(window.Objects); }

void UnselectPlotItems(TPlotWindow& window) {
    for (TPlotTextItem& t : window.Texts) t.Selected = 0;
    for (TDrawObject& o : window.Objects) o.Selected = 0;
}

bool CopyPlotItems(TPlotWindow& window) {
    TPlotClipboard& clip = PlotClipboard();
    if (SelectedPlotTexts(window) > 0) {
        clip.Texts.emplace();
        for (const TPlotTextItem& t : window.Texts)
            if (t.Selected) clip.Texts->push_back(t);
        clip.Objects.reset();
        clip.Cut = false;
        return true;
    }
    if (SelectedPlotObjects(window) > 0) {
        // Cut is left as it was here, since paste consults it only for texts.
        clip.Texts.reset();
        clip.Objects.emplace();
        for (const TDrawObject& o : window.Objects) {
            if (!o.Selected) continue;
            clip.Objects->push_back(o);
            clip.Objects->back().Fixed = 0;
        }
        return true;
    }
    return false;
}

void CutPlotTexts(TPlotWindow& window) {
    TPlotClipboard& clip = PlotClipboard();
    if (SelectedPlotTexts(window) > 0) {
        clip.Texts = TakeSelected(window.Texts);
        clip.Objects.reset();
        clip.Cut = true;
    }
    UnselectPlotItems(window);
}

void CutPlotObjects(TPlotWindow& window) {
    TPlotClipboard& clip = PlotClipboard();
    if (SelectedPlotObjects(window) > 0) {
        clip.Objects = TakeSelected(window.Objects);
        clip.Texts.reset();
    }
    UnselectPlotItems(window);
}

void CutPlotItems(TPlotWindow& window) {
    // With both sorts selected, the objects stay in the window but lose their marks, because
    // CutPlotTexts clears the whole selection.
    if (SelectedPlotTexts(window) > 0) CutPlotTexts(window);
    else if (SelectedPlotObjects(window) > 0) CutPlotObjects(window);
}

bool PastePlotItems(TPlotWindow& window) {
    const TPlotClipboard& clip = PlotClipboard();
    // The window's selection is cleared even when the clipboard turns out to hold nothing.
    UnselectPlotItems(window);
    if (clip.Texts && !clip.Texts->empty()) {
        // The loop variable is a copy, so the offset is not added up in the clipboard: a copied
        // text with its top at 40 lands at 55 on every paste.
        for (TPlotTextItem t : *clip.Texts) {
            t.Selected = 0;
            if (!clip.Cut) {
                t.Extent[1] = Lower(t.Extent[1]);
                // An unmeasured bottom stays unmeasured.
                if (t.Extent[3] != UnmeasuredExtent) t.Extent[3] = Lower(t.Extent[3]);
            }
            window.Texts.push_back(t);
        }
        return true;
    }
    if (clip.Objects && !clip.Objects->empty()) {
        for (TDrawObject o : *clip.Objects) {
            o.Selected = 0;
            o.Bounds.Top = Lower(o.Bounds.Top);
            o.Bounds.Bottom = Lower(o.Bounds.Bottom);
            // The handles are set only once the bounds have their final place.
            SetObjectHandles(o);
            window.Objects.push_back(o);
        }
        return true;
    }
    return false;
}

}  // namespace qel
