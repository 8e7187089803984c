// The main window's own rules, apart from any widget: its run-state flags, the
// caption, the state of the menu items that run a command of the active child
// window, the Esc key during a calculation, the auto-save timer and the guard that
// keeps commands off a model in use.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "windows/ChildWindowCommands.h"

namespace qel {

// 1 while a calculation command runs (the progress dialog pumps messages then).
extern uint8_t DoingCalcs;
// 1 while a DDE PLAY runs a macro, and while a DDE SOLVE request runs.
extern uint8_t DDEBusy;
extern uint8_t DDESolveRunning;

// Marks a calculation command as running for its lifetime.
class CalculationScope {
public:
    CalculationScope() : saved_(DoingCalcs) { DoingCalcs = 1; }
    ~CalculationScope() { DoingCalcs = saved_; }
    CalculationScope(const CalculationScope&) = delete;
    CalculationScope& operator=(const CalculationScope&) = delete;

private:
    uint8_t saved_;
};

// Every command that compiles, resets or frees the model asks this first: while a
// calculation runs such a command would pull the model from under it, so it is
// refused with the error sound. True when the command must not run.
bool RefuseWhileCalculating();

// Esc from the message hook: only while a calculation runs it cancels it
// (ErrorCode 58, AbortRequested). True when the key was taken.
bool TakeEscapeKey();

// The main window's caption for the document (empty: untitled), cut to 255.
std::string MainWindowCaption(const std::string& documentFile);
// The application's title: "QEL", or "QEL(2)" for a copy started beside another.
std::string ApplicationTitle(bool secondCopy);

// The tool bar's unit-system image: 9 for SI, 10 for English units.
int32_t UnitSystemImage(int32_t unitSystem);

// Auto-save: the interval in milliseconds, 0 when the timer stays off.
int32_t AutoSaveInterval(int32_t minutes, bool distributable);
// False while an automation run, macro recording or execution, a DDE SOLVE or
// distributable mode keeps the timer's event from saving.
bool AutoSaveAllowedNow();
// "~" + the document's file name in the document's folder, always a document (.QEL):
// ~pump.QEL for pump.QEL, ~pump.txt.QEL for a model opened from pump.txt, which is
// auto-saved whole.
std::string AutoSaveFileName(const std::string& documentFile);

// One menu item or button: its enabled state (nothing: left as it is) and caption
// (empty: left as it is).
struct ItemState {
    std::optional<bool> enabled;
    std::string caption;
};

// The menu item of a command of the active child window (nullptr: none), and the
// tool button that repeats it: what the window answers, except that Delete and
// Select All take their usual captions first, nothing is enabled without a window,
// the search commands wait for a running calculation and a distributable program
// pastes nothing.
ItemState CommandItemState(const ChildWindowCommands* window, WindowCommand command, bool distributable);

}  // namespace qel
