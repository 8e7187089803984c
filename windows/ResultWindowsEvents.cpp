#include "windows/ResultWindowsEvents.h"

#include "core/base/ModelEvents.h"
#include "core/base/ShellServices.h"
#include "windows/ChildWindow.h"

namespace qel {

namespace {

constexpr int32_t kResultWindowKinds[] = {wkSolution, wkResiduals, wkFormatted};

void LetGoOfTheOldModel(const TModelEventArgs& /*args*/) {
    EquationWindow().ClearForNewModel();
    // Hidden, not closed: they show the next model's results in the same place.
    for (int32_t kind : kResultWindowKinds)
        if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
    // Its report names the old model's variables.
    MainWindow().FreeDebugWindow();
}

// Subscripts, Greek letters, the complex form and the warnings shown follow the
// preferences: what the windows show is drawn anew.
void ShowInNewPreferences(const TModelEventArgs& args) {
    if (!(args.Argument & SettingsRecordPreferences)) return;
    for (int32_t kind : kResultWindowKinds)
        if (ChildWindow* w = WindowOfKind(kind); w && w->Shown()) w->RedrawContents();
}

}  // namespace

void InstallResultWindowsEvents() {
    ListenToModelEvent(ModelEvent::ModelResetting, LetGoOfTheOldModel);
    ListenToModelEvent(ModelEvent::PreferencesChanged, ShowInNewPreferences);
}

}  // namespace qel
