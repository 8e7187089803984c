// The automation server of the desktop program: started with the main window
// (silently not in a distributable program, nor when another copy serves already),
// polled from the event loop, its commands run in the main window's windows.
#pragma once
#include <memory>

class QTimer;

namespace qel {

class AutomationServer;
class MainFrame;
class MacroHost;
class ShellAutomationHost;

class DesktopAutomation {
public:
    explicit DesktopAutomation(MainFrame& frame);
    ~DesktopAutomation();
    DesktopAutomation(const DesktopAutomation&) = delete;
    DesktopAutomation& operator=(const DesktopAutomation&) = delete;

    bool Listening() const;

private:
    std::unique_ptr<MacroHost> macroHost_;
    std::unique_ptr<ShellAutomationHost> host_;
    std::unique_ptr<AutomationServer> server_;
    QTimer* timer_ = nullptr;
};

}  // namespace qel
