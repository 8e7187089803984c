/*
 * Picks the caption from four counts. Texts win over objects, and with neither, Copy offers the
 * whole plot while Cut and Paste take their plain captions.
 */
#include "plots/model/PlotEditCaptions.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"

namespace qel {

std::string PlotEditCaption(WindowCommand command, const TPlotEditState& s) {
    // Several of a kind: the caption takes an "s".
    auto counted = [](int32_t id, int32_t n) { return LoadMessageText(id) + (n > 1 ? "s" : ""); };
    switch (command) {
    case WindowCommand::Copy:
        // With 2 texts and 1 object selected, the texts are tested first and 2 > 1 adds the "s",
        // so the caption names text items only.
        if (s.SelectedTexts > 0) return counted(MsgMenuCopyTextItem, s.SelectedTexts);
        if (s.SelectedObjects > 0) return counted(MsgMenuCopyObject, s.SelectedObjects);
        return LoadMessageText(MsgMenuCopyPlot);
    case WindowCommand::Cut:
        if (s.SelectedTexts > 0) return counted(MsgMenuCutTextItem, s.SelectedTexts);
        if (s.SelectedObjects > 0) return counted(MsgMenuCutObject, s.SelectedObjects);
        return LoadMessageText(MsgMenuCut);
    case WindowCommand::Paste:
        if (s.ClipboardTexts > 0) return counted(MsgMenuPasteTextItem, s.ClipboardTexts);
        if (s.ClipboardObjects > 0) return counted(MsgMenuPasteObject, s.ClipboardObjects);
        return "&Paste";
    default:
        return {};
    }
}

}  // namespace qel
