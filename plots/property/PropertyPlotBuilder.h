// Turns the choices of the property plot dialog into a plot: the saturation curve
// and every line asked for, each from one PlotData request of the substance's
// property object, become curves of the first free plot window, with scaled axes,
// axis titles, a label on each line and a title. Nothing is put into a window until
// the whole plot is ready, so a failure never leaves a half-built window.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/functions/FluidObject.h"

namespace qel {

// The six slots of one line group as the dialog holds them (index 0 is slot 1).
struct TPropPlotSlots {
    std::array<bool, 6> Checked{};
    std::array<std::string, 6> Texts;
};

struct TPropPlotChoice {
    int32_t Substance = 1;            // index in Substances
    int32_t Kind = 0;                 // pkTs .. pkTh
    TPropPlotSlots First;
    TPropPlotSlots Second;
    bool SecondGroupShown = true;
    bool QualityLines = false;        // asked for and offered (real fluids)
    // The psychrometric chart's temperature range and pressure, and the Mollier form.
    std::string TLow, THigh, Pressure;
    bool Mollier = false;
};

// The entry a failed build points at: slots 1..6 and 11..16, or the chart's edits.
inline constexpr int32_t PropEntryTLow = 21, PropEntryTHigh = 22, PropEntryPressure = 23;

enum class TPropPlotOutcome { Plotted, BadEntry, NothingDrawn, NoFreeWindow, NoModel };

struct TPropPlotResult {
    TPropPlotOutcome Outcome = TPropPlotOutcome::NothingDrawn;
    int32_t BadEntry = 0;
    int32_t Window = 0;
    // The values of lines that the model could not compute (they are not drawn).
    std::vector<std::string> FailedLines;
    // Second-group slots (1..6) a P-h build unchecked because their line was too short.
    std::vector<int32_t> UncheckedSecondSlots;
    std::string MacroLine;
};

// Makes the property object of a substance index; nullptr when it cannot be made.
using TFluidObjectMaker = std::function<std::unique_ptr<TFluidObject>(int32_t index)>;

// Builds the plot. Refuses with NoFreeWindow (message 370 left in ErrorCode) when
// all ten windows hold plots. make defaults to the program's property objects.
TPropPlotResult BuildPropertyPlot(const TPropPlotChoice& choice, const TFluidObjectMaker& make = {});

// The quality of quality line j (1..4) on a diagram kind.
Extended PropQuality(int32_t kind, int32_t j);

}  // namespace qel
