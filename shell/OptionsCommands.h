// The Options menu's commands that work on the compiled model.
#pragma once
#include <cstdint>
#include "shell/CalculateCommands.h"

namespace qel {

// Variable Info: compiles the equations quietly and, when that succeeded and the
// main program uses variables, opens the Variable Information dialog on the main
// program. On OK the result windows close: they would show the old formats and
// units. False when the busy guard refused it.
bool VariableInfoCommand(CalculateWindows& windows, EquationWindowServices& editor);

// After Preferences: the compiled model is dropped and the equations compiled again
// quietly, without solving, so that they take the new options (complex algebra, = in
// routines, name cases); the Formatted Equations window closes.
void RecompileQuietly(CalculateWindows& windows, EquationWindowServices& editor);

// The settings of the Preferences dialog that the compiler or the solver reads.
struct CompileSettings {
    uint8_t allowEqual = 0, complex = 0, imaginaryJ = 0, uniformCase = 0, radians = 0;
    uint8_t functionCase = 0, keywordCase = 0;
    bool operator==(const CompileSettings&) const = default;
};
CompileSettings CurrentCompileSettings();

// Preferences OK: the equations are compiled again only when they are not compiled or
// a setting the compiler reads changed; otherwise (colours, fonts, options of the
// display) the compiled model and the last solution stay, and the result windows only
// show them anew. True when it compiled.
bool RecompileAfterPreferences(const CompileSettings& before, CalculateWindows& windows,
                               EquationWindowServices& editor);

}  // namespace qel
