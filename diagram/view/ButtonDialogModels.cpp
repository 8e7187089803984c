/*
 * Fills the fields of the button dialogs from a stored button and writes their answers back into
 * the diagram. Open sorts a new button from an existing one and prepares the choices, and the
 * Apply functions copy the answers and resize the button for its caption. For a link button Accept
 * has to run before ApplyLinkButton, which copies Target and not the separate text fields. The Add
 * functions make a button without width and leave its size to the matching Apply function.
 */
#include "diagram/view/ButtonDialogModels.h"

#include <algorithm>
#include "diagram/view/ButtonLinks.h"
#include "diagram/view/DiagramButtons.h"

namespace qel::diagram {

void TPlotButtonDialogModel::Open(const std::function<bool(int32_t)>& plotHasCurves) {
    if (PlotNumber < 0 || PlotNumber > 10) {
        DeleteShown = false;
        // From here on the number is in range, so a second Open of the same object would take the
        // button for an existing one.
        PlotNumber = 1;
        Caption = "Show plot";
    } else {
        DeleteShown = true;
    }
    // Entry 0 is not touched, because plots count from 1. Without a callback all ten choices are
    // disabled.
    for (int32_t i = 1; i <= 10; ++i) Enabled[static_cast<std::size_t>(i)] = plotHasCurves && plotHasCurves(i);
}

void TLinkButtonDialogModel::Open(const TDiagramModel& d) {
    ChildNames.clear();
    // The order of the hot areas is kept because a child window's number is its position here plus
    // one.
    for (const THotArea& a : d.HotAreas) ChildNames.push_back(a.Name);
    ChildWindowEnabled = !ChildNames.empty();
    ChildChoice = ChildWindowEnabled ? 1 : 0;
    if (LinkKind < 0 || LinkKind > 10) {
        DeleteShown = false;
        LinkKind = LinkProgram;
        Caption = "Link";
        return;
    }
    DeleteShown = true;
    switch (LinkKind) {
        case LinkProgram: ProgramText = Target; break;
        case LinkModelFile: ModelText = Target; break;
        // LinkNumber gives 0 for anything but 1 to 5, so a damaged target opens on model 1.
        case LinkDistributable: DistributableModel = std::max(1, LinkNumber(Target, 5)); break;
        case LinkChildWindow: {
            const int32_t n = LinkNumber(Target, static_cast<int32_t>(ChildNames.size()));
            // A number that matches no hot area leaves the first child window chosen.
            if (n > 0) ChildChoice = n;
            break;
        }
        case LinkMacro: MacroText = Target; break;
        default: break;
    }
    // With no hot areas there is no child window to choose, so the dialog falls back to the
    // program kind. This comes after the switch, which still needs the stored kind.
    if (LinkKind == LinkChildWindow && !ChildWindowEnabled) LinkKind = LinkProgram;
}

void TLinkButtonDialogModel::Accept() {
    switch (LinkKind) {
        case LinkProgram: Target = ProgramText; break;
        case LinkModelFile: Target = ModelText; break;
        case LinkDistributable: Target = std::to_string(DistributableModel); break;
        case LinkChildWindow:
            // With no child chosen, Target keeps its earlier text.
            if (ChildChoice > 0) Target = std::to_string(ChildChoice);
            break;
        case LinkMacro: Target = MacroText; break;
        default: break;
    }
}

void SizeButton(TSmallRect& b, const std::string& caption, bool glyphEmpty, const CaptionWidth& width) {
    // A stored height is kept; a rectangle without one gets the standard height. The old width
    // plays no part: at Left 10, a caption and glyph that need 90 put Right at 100.
    const int32_t h = b.Bottom > b.Top ? b.Bottom - b.Top : ButtonHeight;
    SetSmallRect(b, b.Left, b.Top, b.Left + SizeButtonCaption(caption, glyphEmpty, width), b.Top + h);
}

void ApplyCalcButton(TDiagramWindow& w, const std::string& caption, int16_t action, bool showBitmap, bool skip,
                     const CaptionWidth& width) {
    // An action outside the range takes its nearer end, so the stored Tag is one of the known
    // actions.
    w.Calculate.Tag = std::clamp<int16_t>(action, CalcSolve, CalcMinMaxTable);
    // A button without a caption shows its glyph.
    w.Calculate.GlyphEmpty = !(showBitmap || caption.empty());
    w.Calculate.Caption = caption;
    w.SecondButtonFlag = skip ? 1 : 0;
    SizeButton(w.Calculate.Bounds, caption, w.Calculate.GlyphEmpty, width);
}

void ApplyHelpButton(TDiagramWindow& w, const std::string& caption, const std::string& file, bool showBitmap,
                     const CaptionWidth& width) {
    std::string name = file;
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    w.Help.Caption = caption;
    w.Help.GlyphEmpty = !showBitmap;
    // A blank name only hides the button; the help file stored before stays in place.
    if (name.empty()) w.Help.Visible = false;
    else w.Help.HelpFile = name;
    SizeButton(w.Help.Bounds, caption, w.Help.GlyphEmpty, width);
}

void ApplySaveCaption(TDiagramModel& d, const std::string& answer, const CaptionWidth& width) {
    if (answer.empty()) {
        d.Save.Visible = false;
        return;
    }
    d.Save.Caption = answer;
    SizeButton(d.Save.Bounds, answer, true, width);
}

void ApplyLoadCaption(TDiagramModel& d, const std::string& answer, const CaptionWidth& width) {
    d.Load.Caption = answer;
    SizeButton(d.Load.Bounds, answer, true, width);
}

void ApplyPlotButton(TPlotButton& b, const TPlotButtonDialogModel& dialog, const CaptionWidth& width) {
    b.Tag = dialog.PlotNumber;
    // The caption is cut before it is measured below, so the width fits the text that is stored.
    b.Caption = dialog.Caption.substr(0, 255);
    b.GlyphIndex = dialog.ShowBitmap ? dialog.PlotNumber : 0;
    SizeButton(b.Bounds, b.Caption, !dialog.ShowBitmap, width);
}

void ApplyLinkButton(TPlotButton& b, const TLinkButtonDialogModel& dialog, const CaptionWidth& width) {
    b.LinkKind = dialog.LinkKind;
    b.Target = dialog.Target;
    // Index 0 stands for no glyph, and the width below then leaves no room for one.
    b.GlyphIndex = std::clamp(dialog.GlyphIndex, 0, 24);
    b.Caption = dialog.Caption.substr(0, 255);
    SizeButton(b.Bounds, b.Caption, b.GlyphIndex < 1, width);
}

namespace {

TPlotButton& NewButton(TDiagramModel& d, int32_t window, uint8_t kind) {
    TPlotButton b;
    b.ButtonKind = kind;
    b.StoredKind = kind == ButtonLink ? 7 : 4;
    b.WindowNumber = window;
    SetSmallRect(b.Bounds, 10, 10, 10, 10 + ButtonHeight);
    d.Buttons.push_back(b);
    // The reference points into the Buttons vector and holds only until a button is added or
    // removed, so callers should not keep it.
    return d.Buttons.back();
}

}  // namespace

TPlotButton& AddPlotButton(TDiagramModel& d, int32_t window, const TPlotButtonDialogModel& dialog, const CaptionWidth& width) {
    TPlotButton& b = NewButton(d, window, ButtonPlot);
    ApplyPlotButton(b, dialog, width);
    return b;
}

TPlotButton& AddLinkButton(TDiagramModel& d, int32_t window, const TLinkButtonDialogModel& dialog, const CaptionWidth& width) {
    TPlotButton& b = NewButton(d, window, ButtonLink);
    ApplyLinkButton(b, dialog, width);
    return b;
}

void ToggleCalcButton(TDiagramWindow& w, int32_t clientWidth, int32_t clientHeight, const CaptionWidth& width) {
    TFormButton& c = w.Calculate;
    c.Visible = !c.Visible;
    if (!c.Visible) return;
    TSmallRect& b = c.Bounds;
    int32_t left = b.Left, top = b.Top;
    // A button that already has a width keeps it unless it would stick out on the right. In a
    // client 300 wide, one at Left 250 with width 80 is measured again, and if it then needs 70 it
    // moves to Left 230.
    int32_t w0 = b.Right > b.Left ? b.Right - b.Left : SizeButtonCaption(c.Caption, c.GlyphEmpty, width);
    if (left + w0 > clientWidth) {
        w0 = SizeButtonCaption(c.Caption, c.GlyphEmpty, width);
        left = clientWidth - w0;
    }
    if (top + ButtonHeight > clientHeight) top = clientHeight - ButtonHeight;
    // These limits come last so that, in a window smaller than the button, the top left corner
    // stays in view and the far side is cut off.
    left = std::max(0, left);
    top = std::max(0, top);
    SetSmallRect(b, left, top, left + w0, top + ButtonHeight);
}

}  // namespace qel::diagram
