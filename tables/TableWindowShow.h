// How code without a display brings a table's window up: through the table's own
// window (shown, in front, made the active child window); a table without a window
// (no display) shows nothing.
#pragma once
#include <cstdint>

namespace qel {

// Shows the window of the open table of a kind, when it has one.
void ShowTableWindow(int32_t kind);

}  // namespace qel
