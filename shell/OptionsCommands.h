// The Options menu's commands that work on the compiled model.
#pragma once
#include "shell/CalculateCommands.h"

namespace qel {

// Variable Info: compiles the equations quietly and, when that succeeded and the
// main program uses variables, opens the Variable Information dialog on the main
// program. On OK the result windows close: they would show the old formats and
// units. False when the busy guard refused it.
bool VariableInfoCommand(CalculateWindows& windows, EquationWindowServices& editor);

// The Options menu opens: its settings dialogs change the document's settings
// directly, so the document counts as changed from here on and the next Exit asks
// to save it.
void OptionsMenuOpened();

// After Preferences: the compiled model is dropped and the equations compiled again
// quietly, without solving, so that they take the new options (complex algebra, = in
// routines, name cases); the Formatted Equations window closes.
void RecompileQuietly(CalculateWindows& windows, EquationWindowServices& editor);

}  // namespace qel
