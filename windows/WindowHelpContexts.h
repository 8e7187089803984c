// The help context of each kind of child window: F1 in a window opens the page of
// its context (shell/help/ProgramHelp.h), a window without one the help index.
#pragma once
#include <cstdint>
#include "windows/ChildWindow.h"

namespace qel {

inline constexpr int32_t HelpContextOfWindowKind(int32_t kind) {
    if (IsPlotKind(kind)) return 7;
    switch (kind) {
        case wkEquations: return 2;
        case wkSolution: return 3;
        case wkArrays: return 4;
        case wkResiduals: return 5;
        case wkParametric: return 6;
        case wkLookup: return 8;
        case wkFormatted: return 10;
        case wkDebug: return 11;
        case wkIntegral: return 319;
        case wkDiagram: return 9;
        default: return 0;  // F1 opens the help index
    }
}

}  // namespace qel
