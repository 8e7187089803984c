// The desktop's side of a macro: Solve shows its results in the main window's windows.
#pragma once
#include "core/base/ShellServices.h"
#include "shell/macros/MacroHost.h"
#include "shell/ui/MainFrame.h"

namespace qel {

class FrameMacroHost : public MacroHost {
public:
    explicit FrameMacroHost(MainFrame& frame) : MacroHost(EquationWindow()), frame_(frame) {}
    CalculateWindows& Windows() override { return frame_; }

private:
    MainFrame& frame_;
};

}  // namespace qel
