/*
 * Reacts to edits by dropping the compiled state and, when the text length changed, the results
 * that depended on it. TextChanged compares each new length with the last one and calls
 * MarkEquationsChanged, whose changed flag keeps the release from repeating until it is cleared.
 */
#include "windows/EquationChangeTracker.h"

#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/settings/Settings.h"
#include "solver/SolveDispatcher.h"
#include "windows/ChildWindow.h"

namespace qel {

bool EquationChangeTracker::TextChanged(int32_t textLength, int32_t horizontalRange) {
    if (CurrentCompile().CompilingWindowInUse || LoadingFile || paintLock) return false;
    changed = false;
    // Cleared on any followed edit, even one that keeps the length.
    EquationsCompiled = 0;
    // Compared in 16 bits, as the length is kept.
    if (static_cast<uint16_t>(textLength) != lastTextLength) MarkEquationsChanged();
    // Must be worked out before horzScrollRange is overwritten.
    const bool relayout = horzScrollRange == 0 && horizontalRange != 0;
    horzScrollRange = static_cast<int16_t>(horizontalRange);
    DocumentSaved = 0;
    lastTextLength = static_cast<uint16_t>(textLength);
    return relayout;
}

void EquationChangeTracker::MarkEquationsChanged() {
    if (changed || LoadingFile) return;
    changed = true;
    ReleaseResultsOfChangedModel();
}

void ReleaseResultsOfChangedModel() {
    if (LoadingFile) return;
    if (MainWindow().DebugWindowOpen()) MainWindow().FreeDebugWindow();
    // The Debug window is already gone here; results stay unless the preference is set.
    if (!Preferences.HideSolutionAfterChange) return;
    SolutionAvailable = 0;
    ResidualsAvailable = 0;
    ValuesComputed = 0;
    for (int32_t kind : {wkSolution, wkResiduals, wkArrays, wkIntegral, wkFormatted})
        if (ChildWindow* w = WindowOfKind(kind); w && w->Shown()) w->Hide();
}

}  // namespace qel
