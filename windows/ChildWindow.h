// The toolkit-free part of every child window of the main window: its kind, the
// shown flag with its own show and hide, the tick of its last activation and the
// Edit and Search commands it offers; and the window table that holds the open
// window of each kind.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "windows/ChildWindowCommands.h"

namespace qel {

// Window kinds number the child windows; the window table holds the open window of each.
enum WindowKind : int32_t {
    wkEquations = 1,
    wkSolution = 2,
    wkResiduals = 3,
    wkParametric = 4,
    wkFormatted = 5,
    wkLookup = 6,
    wkDiagram = 7,   // the main diagram and every hot-area child window
    wkArrays = 8,
    wkFirstPlot = 9, // plot window n has kind 8 + n
    wkLastPlot = 18,
    wkDebug = 19,
    wkIntegral = 20,
    wkMacro = 99     // the macro window: never in the table
};
inline constexpr int32_t WindowKindCount = 20;
inline constexpr int32_t PlotWindowKind(int32_t number) { return 8 + number; }
inline constexpr bool IsPlotKind(int32_t kind) { return kind >= wkFirstPlot && kind <= wkLastPlot; }
// A mouse press this soon after activation only activated the window.
inline constexpr uint32_t ActivationClickGuardMs = 100;

class ChildWindow : public ChildWindowCommands {
public:
    ChildWindow(int32_t kind, std::string caption) : kind_(kind), caption_(std::move(caption)) {}
    ~ChildWindow() override;
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    int32_t Kind() const { return kind_; }
    const std::string& Caption() const { return caption_; }
    bool Shown() const { return shown_; }

    // Restores a minimised window, makes a hidden one visible, marks it shown and repaints.
    void Show();
    // Hides the window; it keeps its contents and its table entry.
    void Hide();
    // Draws what it shows anew.
    void RedrawContents() { Invalidate(); }
    // The window's activation handler: it becomes the active child and notes the tick.
    void Activated(uint32_t tick);
    uint32_t ActivateTick() const { return activateTick_; }
    // True for a press less than 100 ms after the activation. Ticks are unsigned
    // 32-bit numbers subtracted modulo 2^32, so the rule holds across the wrap.
    bool IgnoresPress(uint32_t tick) const { return tick - activateTick_ < ActivationClickGuardMs; }

protected:
    // What the toolkit does for Show and Hide; nothing without a display.
    virtual bool IsMinimised() const { return false; }
    virtual bool IsVisible() const { return shown_; }
    virtual void RestoreWindow() {}
    virtual void MakeVisible() {}
    virtual void MakeHidden() {}
    virtual void Invalidate() {}
    // The window's own part of its activation.
    virtual void OnActivated() {}

private:
    int32_t kind_;
    std::string caption_;
    bool shown_ = false;
    uint32_t activateTick_ = 0;
};

// The open window of each kind 1 to 20; nullptr when none.
ChildWindow* WindowOfKind(int32_t kind);
void SetWindowOfKind(int32_t kind, ChildWindow* window);
// Start-up: the entries of kinds 1 to 19 are emptied.
void ClearWindowTable();
// The child window activated last, or nullptr.
ChildWindow* ActiveChild();
void SetActiveChild(ChildWindow* window);
// The kind of the active child window; 0 when there is none.
int32_t ActiveChildKind();

}  // namespace qel
