// Objects that a function keeps for the whole session (a clipboard of plot items, the
// diagram's undo copy, the list of dialogs a window opens) register how each goes back
// to the state the program starts with, so that a new session in the same process (each
// test) finds none of what the last one left.
#pragma once
#include <functional>

namespace qel {

// Registers a reset; called once by the object's accessor when the object is made.
// Returns true, so an accessor can keep the registration in a static of its own.
bool RegisterSingletonReset(const char* name, std::function<void()> reset);
// Every registered object back to its start.
void ResetSingletons();

}  // namespace qel
