#include "plots/model/PlotDialogs.h"

#include <algorithm>
#include "plots/model/PlotWindowModel.h"

namespace qel {

namespace {

TPlotDialogEntries& Entries() {
    static TPlotDialogEntries entries;
    return entries;
}

}  // namespace

void SetPlotDialogEntries(TPlotDialogEntries entries) { Entries() = std::move(entries); }
const TPlotDialogEntries& PlotDialogEntries() { return Entries(); }

bool OpenModifyAxisDialog(int32_t window, int32_t axis) {
    return Entries().OpenModifyAxisDialog ? Entries().OpenModifyAxisDialog(window, axis) : false;
}

bool OpenModifyPlotDialog(int32_t window) {
    return Entries().OpenModifyPlotDialog ? Entries().OpenModifyPlotDialog(window) : false;
}

void CutSelectedItems(int32_t window) {
    TPlotWindow* w = PlotWindow(window);
    if (!w) return;
    const bool texts = std::any_of(w->Texts.begin(), w->Texts.end(), [](const TPlotTextItem& t) { return t.Selected; });
    if (texts) {
        std::erase_if(w->Texts, [](const TPlotTextItem& t) { return t.Selected != 0; });
    } else {
        std::erase_if(w->Objects, [](const TDrawObject& o) { return o.Selected != 0; });
    }
}

}  // namespace qel
