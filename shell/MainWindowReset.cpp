/*
 * Hooks the main window onto the model's reset event, so that code which resets the model need not
 * call the window itself; the event's arguments are ignored.
 */
#include "shell/MainWindowReset.h"

#include "core/base/ModelEvents.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"

namespace qel {

namespace {

void ShowNoDocument(const TModelEventArgs& /*args*/) {
    MainWindowServices& mainWindow = MainWindow();
    mainWindow.TrimHelpMenu();
    mainWindow.SetSaveMenuCaption(LoadMessageText(MsgSaveCaption));
    mainWindow.SetDocumentCaption("");
}

}  // namespace

void InstallMainWindowReset() { ListenToModelEvent(ModelEvent::ModelResetting, ShowNoDocument); }

}  // namespace qel
