/*
 * Keeps the contents of all diagram windows in shared lists, where an element's window number
 * decides where it belongs. Clear and Reset empty these lists and bring back the placeholder, and
 * ShowsMessage records whether Main.Picture is that placeholder. The queries at the end scan the
 * text items of every window, not just the main one.
 */
#include "diagram/model/DiagramModel.h"

#include "core/base/SingletonResets.h"
#include <algorithm>
#include "diagram/picture/MetafileWriter.h"

namespace qel::diagram {

namespace {

// A fresh window's Calculate and Help buttons, hidden, with their own captions.
void ResetFormButtons(TDiagramWindow& w) {
    w.Calculate = TFormButton{};
    w.Calculate.Caption = "Calculate";
    w.Help = TFormButton{};
    w.Help.Caption = "Help";
}
}  // namespace


// Even a new model has its placeholder picture and button captions.
TDiagramModel::TDiagramModel() { Reset(); }

TDiagramWindow* TDiagramModel::Window(int32_t n) {
    if (n == 0) return &Main;
    if (n < 1 || n > static_cast<int32_t>(HotAreas.size())) return nullptr;
    // Window 3 is HotAreas[2].Window, for example. The pointer leads into the vector, so adding or
    // removing hot areas can invalidate it.
    return &HotAreas[static_cast<std::size_t>(n - 1)].Window;
}

const TDiagramWindow* TDiagramModel::Window(int32_t n) const {
    // The lookup changes nothing, so the cast is only there to share it.
    return const_cast<TDiagramModel*>(this)->Window(n);
}

void TDiagramModel::Clear(int32_t window) {
    if (window != 0) {
        TDiagramWindow* w = Window(window);
        // An unknown number leaves the model untouched.
        if (!w) return;
        std::erase_if(TextItems, [window](const TDiagramTextItem& t) { return t.WindowNumber == window; });
        std::erase_if(Objects, [window](const TDrawObject& o) { return o.DiagramWindow == window; });
        // The hot area itself stays, so the numbers of the other child windows do not shift.
        w->Picture.reset();
        return;
    }
    TextItems.clear();
    Objects.clear();
    HotAreas.clear();
    // Buttons of the child windows leave with their windows.
    std::erase_if(Buttons, [](const TPlotButton& b) { return b.WindowNumber != 0; });
    Main.Picture = MakePlaceholderPicture();
    Main.PictureOriginX = Main.PictureOriginY = 0;
    ShowsMessage = true;
}

void TDiagramModel::Reset() {
    TextItems.clear();
    Objects.clear();
    Buttons.clear();
    HotAreas.clear();
    // Replaces the whole window, so the print flag, captions and picture must be set after it.
    Main = TDiagramWindow{};
    Main.PrintChosen = true;
    ResetFormButtons(Main);
    Main.Picture = MakePlaceholderPicture();
    ShowsMessage = true;
    Save = TFormButton{};
    Save.Caption = "Save";
    Load = TFormButton{};
    Load.Caption = "Load";
}

void TDiagramModel::DropPlaceholder() {
    // Without this test a pasted picture would be discarded.
    if (!ShowsMessage) return;
    ShowsMessage = false;
    Main.Picture.reset();
}

bool TDiagramModel::HasDropDownStrings() const {
    return std::any_of(TextItems.begin(), TextItems.end(), [](const TDiagramTextItem& t) { return t.HasDropDown; });
}

// Counts strings, not items: two drop-downs with 3 and 2 strings give 5, and strings of an item
// whose HasDropDown is off are left out.
int32_t TDiagramModel::CountDropDownStrings() const {
    int32_t n = 0;
    for (const TDiagramTextItem& t : TextItems)
        if (t.HasDropDown) n += static_cast<int32_t>(t.DropDownStrings.size());
    return n;
}

bool TDiagramModel::HasInput() const {
    return std::any_of(TextItems.begin(), TextItems.end(), [](const TDiagramTextItem& t) { return t.Kind == ItemInput; });
}

bool TDiagramModel::HasInputOrOutput() const {
    return std::any_of(TextItems.begin(), TextItems.end(),
                       [](const TDiagramTextItem& t) { return t.Kind == ItemInput || t.Kind == ItemOutput; });
}

TDiagramModel& Diagram() {
    static TDiagramModel model;
    // Being static, this registers the reset once, at the first call. The reset assigns into the
    // same object, so references from Diagram() remain valid.
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("Diagram", [] { model = TDiagramModel{}; });
    return model;
}

}  // namespace qel::diagram
