// The program's start-up on the desktop: the running-copy check, the main window
// and its child windows in their fixed order, the command line, the model reset,
// the Equations window in front and the quiet check of the start-up document.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "shell/CommandLine.h"
#include "shell/InstanceLock.h"

namespace qel {

class MainFrame;

class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();

    // Runs start-up with the arguments (without the program's name), looking for a
    // running copy in runtimeFolder. False when the program must end now: a second
    // copy was declined, or start-up failed (its message has been shown).
    bool Start(const std::vector<std::string>& args, const std::string& runtimeFolder);

    MainFrame* Frame() const { return frame_.get(); }
    InstanceLock* Lock() const { return lock_.get(); }
    // Started beside a running copy (title "QEL(2)").
    bool SecondCopy() const { return secondCopy_; }
    const StartupArguments& Arguments() const { return arguments_; }
    const std::string& Title() const { return title_; }

private:
    // False when the user declined a second copy.
    bool CheckSingleInstance(const std::vector<std::string>& args, const std::string& runtimeFolder);

    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<MainFrame> frame_;
    StartupArguments arguments_;
    std::string title_;
    bool secondCopy_ = false;
    bool stateCreated_ = false;
};

// main of the desktop program: a QApplication, the Qt services, start-up and the
// message loop. Returns the process's exit code.
int RunDesktop(int argc, char** argv);

}  // namespace qel
