// The desktop's side of a macro: Solve shows its results in the main window's
// windows.
#pragma once
#include <QAction>
#include <string>
#include "core/base/ShellServices.h"
#include "shell/WindowsMenuState.h"
#include "shell/macros/MacroHost.h"
#include "shell/ui/MainFrame.h"

namespace qel {

class DesktopMacroHost : public MacroHost {
public:
    explicit DesktopMacroHost(MainFrame& frame) : MacroHost(EquationWindow()), frame_(frame) {}
    CalculateWindows& Windows() override { return frame_; }
    // SHOW runs the Windows menu's item, when the menu offers it.
    void Show(const std::string& what) override {
        const std::string item = ShowCommandMenuItem(what);
        if (item.empty()) return;
        frame_.RefreshMenus();
        if (QAction* action = frame_.Action(item); action && action->isEnabled()) action->trigger();
    }

private:
    MainFrame& frame_;
};

}  // namespace qel
