// How code without a display brings a table's window up: the display installs the
// hook (the window of a table kind shown, in front, made the active child window);
// without a display nothing is shown.
#pragma once
#include <cstdint>
#include <functional>

namespace qel {

extern std::function<void(int32_t kind)> ShowTableWindowHook;

// Shows the window of the open table of a kind, when there is a display.
void ShowTableWindow(int32_t kind);

}  // namespace qel
