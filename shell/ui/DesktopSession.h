// The program's start-up on the desktop: the running-copy check, the main window
// and its child windows in their fixed order, the command line, the model reset,
// the Equations window in front and the quiet check of the start-up document.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "core/base/RunState.h"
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
    // copy was declined, or start-up failed (its message has been shown). A macro
    // file as the first argument is run here and its status kept (MacroStatus).
    bool Start(const std::vector<std::string>& args, const std::string& runtimeFolder);

    MainFrame* Frame() const { return frame_.get(); }
    InstanceLock* Lock() const { return lock_.get(); }
    // Started beside a running copy (title "QEL(2)").
    bool SecondCopy() const { return secondCopy_; }
    const StartupArguments& Arguments() const { return arguments_; }
    const std::string& Title() const { return title_; }
    // A macro file as the first argument: its log (empty: QELMacro.log in the program
    // folder), set before Start, and the exit status of its run, which Start makes.
    void SetMacroLog(const std::string& path) { macroLog_ = path; }
    int MacroStatus() const { return macroStatus_; }
    // Whether start-up waits on its About box for a key or OK (the program does where
    // there is a display; a session driven by tests goes on at once). Set before Start.
    void SetSplashWait(bool wait) { splashWait_ = wait; }
    // Start-up put up the About box (not for a macro run).
    bool ShowedAboutBox() const { return showedAboutBox_; }

private:
    // False when the user declined a second copy.
    bool CheckSingleInstance(const std::vector<std::string>& args, const std::string& runtimeFolder);

    std::unique_ptr<InstanceLock> lock_;
    // Unattended (a macro file on the command line) for as long as the session runs,
    // its windows' shutdown included: declared before them, given back after them.
    std::optional<TRunFlagScope> automation_;
    std::unique_ptr<MainFrame> frame_;
    StartupArguments arguments_;
    std::string title_;
    std::string macroLog_;
    int macroStatus_ = 0;
    bool secondCopy_ = false;
    bool stateCreated_ = false;
    bool splashWait_ = false;
    bool showedAboutBox_ = false;
};

// main of the desktop program: a QApplication, the Qt services, start-up and the
// message loop. Returns the process's exit code. With a macro file as the first
// argument the program starts minimised, runs the macro (its log at macroLog when
// given) and ends with the macro's status instead of entering the loop.
int RunDesktop(int argc, char** argv, const std::string& macroLog = {});

}  // namespace qel
