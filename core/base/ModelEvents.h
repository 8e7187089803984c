// Model events: what code above the model core (property caches, solver settings,
// the windows, tables, plots and the diagram) must hear about the model. Each
// listener's owner registers it once at start-up; the code that makes a change
// raises its event without knowing who listens, so the model core never includes
// the code that reacts.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

struct TModuleRecord;

enum class ModelEvent {
    ProgramStart,         // global initialisation at start-up
    ModelResetting,       // ResetModel begins: what shows the old model lets go of it
    NewModel,             // ResetModel: a new document
    CompiledCodeCleared,  // ClearCompiledCode: before every compile
    SubstanceTableBuilt,  // the substance table was built anew
    SubstanceAdded,       // a user fluid was registered; Argument is its index
    VariableRenamed,      // Module's variable Argument is now NewName, was OldName
    VariableInfoChanged,  // guesses, bounds, formats or units of Module's variables were written
    PreferencesChanged,   // Argument: the SettingsRecord flags of what changed
    UnitSystemChanged,    // UnitSettings hold other values
    TableCellsChanged,    // Argument: the table kind (ParametricTableKind ...)
};
inline constexpr int32_t ModelEventCount = static_cast<int32_t>(ModelEvent::TableCellsChanged) + 1;

// PreferencesChanged: which records changed.
inline constexpr int32_t SettingsRecordPreferences = 1;
inline constexpr int32_t SettingsRecordStopCriteria = 2;

struct TModelEventArgs {
    ModelEvent Event = ModelEvent::ProgramStart;
    int32_t Argument = 0;
    const TModuleRecord* Module = nullptr;  // VariableRenamed, VariableInfoChanged
    std::string OldName;                    // VariableRenamed
    std::string NewName;                    // VariableRenamed
};

using ModelEventListener = void (*)(const TModelEventArgs& args);

// Registers a listener for an event. Registering the same listener again for the
// same event does nothing: an owner that installs itself twice is still called once.
void ListenToModelEvent(ModelEvent event, ModelEventListener listener);
// Removes a listener (an owner that goes away); not from inside a listener.
void StopListeningToModelEvent(ModelEvent event, ModelEventListener listener);
// Every listener of every event is forgotten (the shared test reset).
void ForgetModelEventListeners();

// Calls the event's listeners in the order they were registered.
void RaiseModelEvent(const TModelEventArgs& args);
inline void RaiseModelEvent(ModelEvent event, int32_t argument = 0) {
    TModelEventArgs args;
    args.Event = event;
    args.Argument = argument;
    RaiseModelEvent(args);
}
// An event about the variables of one module (VariableInfoChanged).
inline void RaiseModuleEvent(ModelEvent event, const TModuleRecord* module) {
    TModelEventArgs args;
    args.Event = event;
    args.Module = module;
    RaiseModelEvent(args);
}

}  // namespace qel
