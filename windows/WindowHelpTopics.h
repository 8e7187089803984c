// The help topic of each kind of child window: F1 in a window opens the page of its
// topic (shell/help/ProgramHelp.h), a window without one the help index.
#pragma once
#include <cstdint>
#include "core/help/HelpTopics.h"
#include "windows/ChildWindow.h"

namespace qel {

inline constexpr HelpTopic HelpTopicOfWindowKind(int32_t kind) {
    if (IsPlotKind(kind)) return HelpTopic::PlotWindow;
    switch (kind) {
        case wkEquations: return HelpTopic::EquationsWindow;
        case wkSolution: return HelpTopic::SolutionWindow;
        case wkArrays: return HelpTopic::ArraysWindow;
        case wkResiduals: return HelpTopic::ResidualsWindow;
        case wkParametric: return HelpTopic::ParametricTableWindow;
        case wkLookup: return HelpTopic::LookupTableWindow;
        case wkFormatted: return HelpTopic::FormattedEquationsWindow;
        case wkDebug: return HelpTopic::DebugWindow;
        case wkIntegral: return HelpTopic::IntegralTableWindow;
        case wkDiagram: return HelpTopic::DiagramWindow;
        default: return HelpTopic::None;  // F1 opens the help index
    }
}

}  // namespace qel
