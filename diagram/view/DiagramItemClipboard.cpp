/*
 * Copies, cuts and pastes the selected texts and drawing objects of a diagram window through one
 * shared holder. Copying stores each text together with its variable's name, because a variable
 * index may mean something else by the time of pasting; pasting looks the name up again in the
 * main module. Pasting also changes the holder, so that repeated pastes step downwards.
 */
#include "diagram/view/DiagramItemClipboard.h"

#include "core/base/SingletonResets.h"
#include <algorithm>
#include <cctype>
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"
#include "diagram/model/DiagramVariables.h"
#include "plots/model/DrawObject.h"

namespace qel::diagram {

namespace {

// Adds in 32 bits and then clamps, so repeated pastes stop at the limit instead of wrapping round.
int16_t Lower(int16_t v, int32_t by) { return static_cast<int16_t>(std::clamp<int32_t>(v + by, -32000, 32000)); }

}  // namespace

TDiagramItemCopies& DiagramItemCopies() {
    static TDiagramItemCopies copies;
    // A static initializer runs once, so the reset is registered on the first call only.
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("DiagramItemCopies", [] { copies = {}; });
    return copies;
}

bool HasSelection(const TDiagramModel& d, int32_t window) {
    return std::any_of(d.TextItems.begin(), d.TextItems.end(),
                       [&](const TDiagramTextItem& t) { return t.WindowNumber == window && t.Selected; }) ||
           std::any_of(d.Objects.begin(), d.Objects.end(),
                       [&](const TDrawObject& o) { return o.DiagramWindow == window && o.Selected; });
}

bool CopySelectedItems(TDiagramModel& d, int32_t window, bool cut, TDiagramItemCopies& copies) {
    // Tested before the holder is emptied, so a copy with nothing selected keeps the earlier
    // contents.
    if (!HasSelection(d, window)) return false;
    copies = {};
    std::vector<TDrawObject> objects;
    for (TDrawObject& o : d.Objects) {
        const bool taken = o.DiagramWindow == window && o.Selected;
        // Cleared after taken is read and before the copy is made, so both the stored copy and the
        // element left behind are unselected.
        if (o.DiagramWindow == window) o.Selected = 0;
        if (taken) copies.Objects.push_back(o);
        if (!taken || !cut) objects.push_back(o);
    }
    std::vector<TDiagramTextItem> texts;
    for (TDiagramTextItem& t : d.TextItems) {
        const bool taken = t.WindowNumber == window && t.Selected;
        if (t.WindowNumber == window) t.Selected = 0;
        if (taken) {
            copies.Texts.push_back(t);
            const TVariableRecord* v = t.Kind != ItemStatic ? ItemVariable(t) : nullptr;
            // One name is pushed for each text, empty for a static item or a missing variable, to
            // keep the two lists parallel by index.
            copies.VarNames.push_back(v ? UpperCaseAscii(v->Name.substr(0, 30)) : std::string());
        }
        if (!taken || !cut) texts.push_back(t);
    }
    d.Objects = std::move(objects);
    d.TextItems = std::move(texts);
    return true;
}

bool PasteItems(TDiagramModel& d, int32_t window, TDiagramItemCopies& copies) {
    // Objects come first: while the holder has any, its texts are not pasted.
    if (!copies.Objects.empty()) {
        for (TDrawObject& copy : copies.Objects) {
            // The stored copy itself is shifted, so each paste lands one drop below the last: a
            // top of 100 goes to 100 plus one drop, then plus two.
            copy.Bounds.Top = Lower(copy.Bounds.Top, PastedObjectDrop);
            copy.Bounds.Bottom = Lower(copy.Bounds.Bottom, PastedObjectDrop);
            TDrawObject pasted = copy;
            pasted.DiagramWindow = static_cast<int16_t>(window);
            SetObjectHandles(pasted);
            d.Objects.push_back(pasted);
        }
        return true;
    }
    if (copies.Texts.empty()) return false;
    for (std::size_t i = 0; i < copies.Texts.size(); ++i) {
        TDiagramTextItem& copy = copies.Texts[i];
        copy.Bounds.Top = Lower(copy.Bounds.Top, PastedTextDrop);
        // NotMeasured is a marker and not a coordinate, so it must not be shifted.
        if (copy.Bounds.Bottom != NotMeasured) copy.Bounds.Bottom = Lower(copy.Bounds.Bottom, PastedTextDrop);
        TDiagramTextItem pasted = copy;
        pasted.WindowNumber = static_cast<int16_t>(window);
        const std::string& name = i < copies.VarNames.size() ? copies.VarNames[i] : std::string();
        if (pasted.Kind != ItemStatic) {
            const int32_t index = MainModule && !name.empty() ? FindVariableIn(MainModule, name) : 0;
            if (index > 0) {
                pasted.VarIndex = static_cast<int16_t>(index);
            } else {
                pasted.Kind = ItemStatic;
                pasted.VarIndex = 0;
                pasted.Text = (name + "????").substr(0, 34);
                pasted.HasDropDown = false;
                pasted.DropDownStrings.clear();
                pasted.Bounds.Right = pasted.Bounds.Bottom = NotMeasured;
            }
        }
        d.TextItems.push_back(pasted);
    }
    return true;
}

}  // namespace qel::diagram
