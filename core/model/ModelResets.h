// Resets of state that lives above the model core (property-model caches, solver
// settings). Their owners register a handler when they are installed; the model
// core runs the handlers at its own resets without knowing whose they are.
#pragma once
#include <cstdint>

namespace qel {

enum class ModelResetEvent {
    ProgramStart,          // global initialisation at start-up
    NewModel,              // ResetModel: a new document
    CompiledCodeCleared,   // ClearCompiledCode: before every compile
    SubstanceTableBuilt,   // the substance table was built anew
    SubstanceAdded,        // a user fluid was registered; the argument is its index
};

using ModelResetHandler = void (*)(int32_t argument);

// Registers a handler for an event; registering the same handler again does nothing,
// so an owner may install itself more than once.
void RegisterModelReset(ModelResetEvent event, ModelResetHandler handler);
// Runs the handlers of the event in the order they were registered.
void RunModelResets(ModelResetEvent event, int32_t argument = 0);

}  // namespace qel
