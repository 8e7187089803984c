// The Diagram window's inputs as a compile takes them: each input fixes its
// variable to the value the user set, and a drop-down choice may add an equation
// line that is compiled after the first main-program equation.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"

namespace qel {

// One input item of the Diagram window as the driver reads and writes it.
struct TDiagramInputItem {
    int16_t Variable = 0;      // index in the main program
    bool HasDropDown = false;
    Extended Value = BlankValue;
    std::string ChosenText;    // the drop-down's chosen text
};

// Copies the Diagram window's input values into their variables and queues the
// equation lines of its drop-down choices (when the Solve options use the diagram's
// inputs). ErrAlreadySpecified for a variable fixed elsewhere already.
void ApplyDiagramInputs();

}  // namespace qel
