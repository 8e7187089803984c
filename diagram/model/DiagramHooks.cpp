/*
 * Links the diagram to the rest of the program through replaceable functions, so that this code
 * needs no window of its own. The slots are registered during static initialisation, emptied by
 * InstallDiagramHooks and filled later; callers here test a slot before using it.
 */
#include "diagram/model/DiagramHooks.h"

#include "core/base/ProgramHooks.h"
#include "core/base/ModelEvents.h"
#include "core/compiler/CompileDriver.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/model/DiagramVariables.h"
#include "windows/ChildWindow.h"

namespace qel::diagram {

// Must stay above windowHooksRegistered: variables of one file are initialised in order of
// definition.
TDiagramWindowHooks DiagramWindowHooks;

namespace {

// The diagram window and the main window fill them on the desktop.
const bool windowHooksRegistered = [] {
    TDiagramWindowHooks& h = DiagramWindowHooks;
    RegisterDesktopHookSlot("DiagramWindowHooks.CommitInputs", h.CommitInputs);
    RegisterDesktopHookSlot("DiagramWindowHooks.Repaint", h.Repaint);
    RegisterDesktopHookSlot("DiagramWindowHooks.Calculate", h.Calculate);
    RegisterDesktopHookSlot("DiagramWindowHooks.UpdateOutputs", h.UpdateOutputs);
    RegisterDesktopHookSlot("DiagramWindowHooks.BringToFront", h.BringToFront);
    return true;
}();

}  // namespace

// With no hook installed there is nothing to commit, which counts as success.
bool CommitDiagramInputs() { return !DiagramWindowHooks.CommitInputs || DiagramWindowHooks.CommitInputs(); }

void RepaintDiagramWindows() {
    if (DiagramWindowHooks.Repaint) DiagramWindowHooks.Repaint();
}

bool DiagramShowsResults() {
    const ChildWindow* active = ActiveChild();
    return active && active->Kind() == wkDiagram && active->Shown() && Diagram().HasInputOrOutput();
}

bool DiagramWindowShown() {
    const ChildWindow* window = WindowOfKind(wkDiagram);
    return window && window->Shown();
}

// Call this before the diagram window is made, since emptying the slots afterwards would drop the
// functions it installed.
void InstallDiagramHooks() {
    // The diagram window installs its part when it is made.
    DiagramWindowHooks = {};
    Diagram().Reset();
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) { Diagram().Reset(); });
    CompileHooks.DiagramInputs = [] {
        // Tested at each call, so a hidden diagram contributes no inputs.
        if (!DiagramWindowShown()) return std::vector<TDiagramInputItem*>{};
        return CompileInputs(Diagram());
    };
}

}  // namespace qel::diagram
