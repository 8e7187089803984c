/*
 * Routes window requests through two pointers that start at do-nothing defaults, so callers need
 * no null check.
 */
#include "core/base/ShellServices.h"

namespace qel {

void* ActiveChildWindow = nullptr;

namespace {
EquationWindowServices headlessEquations;
MainWindowServices headlessMain;
EquationWindowServices* equations = &headlessEquations;
MainWindowServices* mainWindow = &headlessMain;
}  // namespace

EquationWindowServices& EquationWindow() { return *equations; }
MainWindowServices& MainWindow() { return *mainWindow; }
// The installed object is not owned: it must stay alive until another one or null replaces it.
void InstallEquationWindowServices(EquationWindowServices* s) { equations = s ? s : &headlessEquations; }
void InstallMainWindowServices(MainWindowServices* s) { mainWindow = s ? s : &headlessMain; }

}  // namespace qel
