// What the automation server needs of the program: the macro, document and solve
// commands it runs for another program. ShellAutomationHost runs them through the
// program's own commands; tests may stand in for one of them.
#pragma once
#include <functional>
#include <string>
#include "shell/CalculateCommands.h"
#include "shell/FileCommands.h"
#include "shell/macros/MacroHost.h"

namespace qel {

// How a command ended: its message when it failed.
struct AutomationResult {
    bool ok = true;
    std::string message;
    bool quitAsked = false;  // a macro's QUIT line asked for the end of the program
    static AutomationResult Failed(std::string text) { return {false, std::move(text)}; }
};

class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // Runs the macro file (it exists) to its end; a QUIT line in it is reported, not
    // obeyed, so the server can keep the document first.
    virtual AutomationResult PlayMacro(const std::string& file) = 0;
    // Opens the document (it exists) in place of the open one.
    virtual AutomationResult OpenDocument(const std::string& file) = 0;
    // Solves the open model; a failure when no solution was found.
    virtual AutomationResult Solve() = 0;
    // Every result of the solved model (arrays too, with all the digits of a double)
    // written, not appended, to the solution file of the document (ChooseSolutionFile):
    // when that is not the name RUN gives, the message of the result says why.
    virtual AutomationResult SaveSolutionText(const std::string& document) = 0;
    // Before the document is dropped: a changed document is written whole, in the
    // document form, to its auto-save file (AutoSaveFileName beside it; an untitled one
    // "UNTITLED~.QEL" in the current folder, else in the user's home). A failure keeps the document, and so
    // does an auto-save that awaits the user's choice, which is never written over.
    virtual AutomationResult SaveChangedDocument() = 0;
    // Ends the program once the answer has gone.
    virtual void Quit() = 0;
    // True while the user is in the middle of something the commands must not pull
    // the model from under (a dialog waiting for an answer).
    virtual bool UserBusy() { return false; }
};

class ShellAutomationHost : public AutomationHost {
public:
    // macroHost gives the macro its editor and result windows; quit ends the program.
    ShellAutomationHost(FileCommandWindows& windows, MacroHost& macroHost, std::function<void()> quit)
        : windows_(windows), macroHost_(macroHost), quit_(std::move(quit)) {}

    // The macro log; empty (the default): QELMacro.log in the program's folder.
    void SetMacroLog(std::string path) { macroLog_ = std::move(path); }

    AutomationResult PlayMacro(const std::string& file) override;
    AutomationResult OpenDocument(const std::string& file) override;
    AutomationResult Solve() override;
    AutomationResult SaveSolutionText(const std::string& document) override;
    AutomationResult SaveChangedDocument() override;
    void Quit() override {
        if (quit_) quit_();
    }
    // The desktop's test for a dialog waiting for the user.
    void SetUserBusyCheck(std::function<bool()> check) { userBusy_ = std::move(check); }
    bool UserBusy() override { return userBusy_ && userBusy_(); }

private:
    FileCommandWindows& windows_;
    MacroHost& macroHost_;
    std::function<void()> quit_;
    std::string macroLog_;
    std::function<bool()> userBusy_;
};

}  // namespace qel
