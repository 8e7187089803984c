/*
 * Keeps one non-owning slot per window kind and a shared active-window pointer. Callers fill slots
 * through SetWindowOfKind, since showing a window does not register it; destruction clears both.
 */
#include "windows/ChildWindow.h"

#include "core/base/ShellServices.h"

namespace qel {

namespace {
std::array<ChildWindow*, WindowKindCount> windowTable{};
}

ChildWindow::~ChildWindow() {
    // A window that goes away leaves no dangling entry behind.
    for (ChildWindow*& entry : windowTable)
        if (entry == this) entry = nullptr;
    if (ActiveChildWindow == this) ActiveChildWindow = nullptr;
}

void ChildWindow::Show() {
    if (IsMinimised()) RestoreWindow();
    else if (!shown_ || !IsVisible()) MakeVisible();
    shown_ = true;
    Invalidate();
}

void ChildWindow::Hide() {
    MakeHidden();
    shown_ = false;
}

void ChildWindow::Activated(uint32_t tick) {
    activateTick_ = tick;
    // Set before OnActivated runs, so the handler already finds this window active.
    SetActiveChild(this);
    OnActivated();
}

ChildWindow* WindowOfKind(int32_t kind) {
    // Kinds start at 1, so kind 1 reads slot 0, while 0 gives null.
    if (kind < 1 || kind > WindowKindCount) return nullptr;
    return windowTable[static_cast<std::size_t>(kind - 1)];
}

void SetWindowOfKind(int32_t kind, ChildWindow* window) {
    if (kind < 1 || kind > WindowKindCount) return;
    windowTable[static_cast<std::size_t>(kind - 1)] = window;
}

void ClearWindowTable() {
    for (int32_t kind = 1; kind <= wkDebug; ++kind) SetWindowOfKind(kind, nullptr);
}

// The downcast holds only while ActiveChildWindow points to a ChildWindow.
ChildWindow* ActiveChild() { return static_cast<ChildWindow*>(ActiveChildWindow); }
void SetActiveChild(ChildWindow* window) { ActiveChildWindow = window; }
// Gives 0 when nothing is active, which WindowOfKind maps to null.
int32_t ActiveChildKind() {
    ChildWindow* w = ActiveChild();
    return w ? w->Kind() : 0;
}

}  // namespace qel
