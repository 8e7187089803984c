#include "shell/MainFrameState.h"

#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "solver/CalculationGlobals.h"
#include "windows/ChildWindow.h"

namespace qel {

uint8_t DoingCalcs = 0;
uint8_t DDEBusy = 0;
uint8_t DDESolveRunning = 0;

bool RefuseWhileCalculating() {
    if (!DoingCalcs) return false;
    ThrottledBeep();
    return true;
}

bool TakeEscapeKey() {
    if (!DoingCalcs) return false;
    ErrorCode = ErrCancelled;
    AbortRequested = 1;
    return true;
}

std::string MainWindowCaption(const std::string& documentFile) {
    std::string caption = "QEL Professional Version:  " + documentFile;
    if (Preferences.ComplexMode) caption += " - " + LoadMessageText(MsgComplexModeCaption);
    return caption.substr(0, 255);
}

std::string ApplicationTitle(bool secondCopy) { return secondCopy ? "QEL(2)" : "QEL"; }

int32_t UnitSystemImage(int32_t unitSystem) { return unitSystem == 1 ? 10 : 9; }

int32_t AutoSaveInterval(int32_t minutes, bool distributable) {
    if (minutes < 1 || distributable) return 0;
    return minutes * 60000;
}

bool AutoSaveAllowedNow() {
    return !(AutomationRun || MacroRecording || MacroExecuting || DDESolveRunning || Distributable);
}

std::string AutoSaveFileName(const std::string& documentFile) {
    const std::size_t slash = documentFile.find_last_of("/\\");
    if (slash == std::string::npos) return "~" + documentFile;
    return documentFile.substr(0, slash + 1) + "~" + documentFile.substr(slash + 1);
}

EditMenuState EditMenuFor(const ActiveChildInfo& c, bool distributable) {
    EditMenuState m;
    m.del.caption = "&Delete";
    m.selectAll.caption = LoadMessageText(MsgMenuSelectAll);
    if (c.kind == 0) {
        m.undo.enabled = m.copy.enabled = m.paste.enabled = m.cut.enabled = m.del.enabled = m.selectAll.enabled = false;
        m.copy.caption = LoadMessageText(MsgMenuCopy);
        return m;
    }
    const std::string copy = LoadMessageText(MsgMenuCopy), cut = LoadMessageText(MsgMenuCut), paste = LoadMessageText(MsgMenuPaste);
    switch (c.kind) {
        case wkEquations:
            m.copy.caption = copy, m.cut.caption = cut, m.paste.caption = paste;
            m.selectAll.enabled = true;
            m.copy.enabled = m.cut.enabled = m.del.enabled = c.hasSelection;
            m.paste.enabled = c.clipboardHasText && !distributable;
            m.undo.enabled = c.canUndo;
            if (distributable) m.copy.enabled = m.paste.enabled = false;
            break;
        case wkSolution:
        case wkResiduals:
            m.copy.caption = c.kind == wkSolution ? "Copy Solution" : LoadMessageText(MsgMenuCopyResiduals);
            m.cut.caption = cut, m.paste.caption = paste;
            m.undo.enabled = c.kind == wkSolution;
            m.cut.enabled = m.del.enabled = false;
            m.selectAll.enabled = true;
            m.selectAll.caption = LoadMessageText(MsgMenuSelectDisplay);
            m.copy.enabled = true;
            break;
        case wkParametric:
        case wkLookup:
        case wkArrays:
        case wkIntegral:
            m.copy.caption = LoadMessageText(MsgMenuCopyTable), m.cut.caption = LoadMessageText(MsgMenuCutTable), m.paste.caption = LoadMessageText(MsgMenuPasteTable);
            m.undo.enabled = (c.kind == wkParametric || c.kind == wkLookup) && c.canUndo;
            m.selectAll.enabled = true;
            m.copy.enabled = m.cut.enabled = c.gridMultiSelection;
            m.del.enabled = false;
            m.paste.enabled = c.clipboardHasText && (c.kind == wkParametric || c.kind == wkLookup);
            break;
        case wkFormatted:
            m.copy.caption = copy, m.cut.caption = cut, m.paste.caption = paste;
            m.undo.enabled = m.cut.enabled = m.del.enabled = false;
            m.selectAll.enabled = true;
            m.selectAll.caption = LoadMessageText(MsgMenuSelectDisplay);
            m.copy.enabled = c.hasSelection;
            break;
        case wkDiagram:
            m.undo.enabled = m.cut.enabled = false;
            m.copy.enabled = m.del.enabled = c.diagramHasContent;
            m.copy.caption = LoadMessageText(MsgMenuCopyDiagram);
            m.paste.caption = "Paste";
            m.paste.enabled = false;
            break;
        default:
            if (IsPlotKind(c.kind)) {
                m.undo.enabled = false;
                m.copy.caption = LoadMessageText(MsgMenuCopyPlot);
                m.cut.caption = cut;
                m.cut.enabled = false;
                m.copy.enabled = true;
                m.paste.caption = "&Paste";
                m.paste.enabled = c.plotTextClipboard && !distributable;
            }
            break;
    }
    if (distributable) m.paste.enabled = false;
    return m;
}

SearchMenuState SearchMenuFor(int32_t kind) {
    SearchMenuState s;
    if ((kind != wkEquations && kind != wkResiduals) || DoingCalcs) return s;
    s.find = s.next = true;
    s.replace = kind == wkEquations;
    return s;
}

EditButtonState EditButtonsFor(const ActiveChildInfo& c, bool distributable) {
    EditButtonState b;
    if (c.kind == 0) {
        b.cut = b.copy = b.paste = false;
        return b;
    }
    switch (c.kind) {
        case wkEquations:
            if (distributable) {
                b.copy = b.paste = false;
            } else {
                b.cut = b.copy = c.hasSelection;
                b.paste = c.clipboardHasText;
            }
            break;
        case wkSolution:
        case wkResiduals: b.cut = false, b.copy = true; break;
        case wkParametric:
        case wkLookup:
            b.cut = b.copy = c.gridMultiSelection;
            b.paste = c.clipboardHasText && !distributable;
            break;
        case wkFormatted: b.cut = false, b.copy = c.hasSelection; break;
        case wkDiagram:
            b.cut = false;
            b.copy = c.diagramHasContent;
            if (!distributable) b.paste = c.diagramHasPicture;
            break;
        case wkArrays: b.cut = false, b.copy = c.gridMultiSelection, b.paste = false; break;
        default:
            if (IsPlotKind(c.kind)) b.cut = false, b.copy = true, b.paste = c.plotTextClipboard && !distributable;
            break;
    }
    if (distributable) b.paste = false;
    return b;
}

}  // namespace qel
