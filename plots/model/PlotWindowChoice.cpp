/*
 * Finds the plot windows a command or list can offer, words their list entries and empties the
 * ones picked. A window counts as holding a plot by its curves alone, so one with just texts or
 * drawing objects is left out of the list of plots.
 */
#include "plots/model/PlotWindowChoice.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"

namespace qel {

std::vector<int32_t> WindowsWithPlots() {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= PlotWindowCount; ++n)
        if (const TPlotWindow* w = PlotWindow(n); w && w->HasPlot()) out.push_back(n);
    return out;
}

std::string PlotListEntry(const TPlotWindow& w, bool deleteList) {
    std::string entry = (deleteList ? " " : "") + LoadMessageText(MsgPlotWindowCaption) + std::to_string(w.Number());
    if (!w.HasPlot()) return entry;
    const TPlotCurve& first = w.Curves.front();
    const int32_t substance = w.Settings.PropertySubstance;
    // A first line with a positive table kind names its axes; otherwise a valid substance number
    // supplies the wording, and with neither the entry ends after the window number.
    if (first.TableKind > 0) {
        entry += ":  " + first.AxisName[1] + " vs " + first.AxisName[0];
    } else if (substance > 0 && substance <= SubstanceCount &&
               static_cast<std::size_t>(substance) < Substances.size()) {
        entry += ": " + Substances[static_cast<std::size_t>(substance)].Name + " property plot";
    }
    return entry;
}

int32_t ChoosePlotWithoutDialog(int32_t activePlotWindow) {
    // The only window with curves is taken even when another, empty plot window is
    // active: a command on an empty window would have nothing to work on.
    int32_t chosen = 0;
    if (const std::vector<int32_t> plots = WindowsWithPlots(); plots.size() == 1) {
        chosen = plots.front();
    } else if (PlotWindow(activePlotWindow)) {
        chosen = activePlotWindow;
    }
    // With 0 the earlier CurrentPlotWindow stays in force.
    if (chosen) CurrentPlotWindow = chosen;
    return chosen;
}

void DeletePlotWindows(const std::vector<int32_t>& numbers) {
    for (int32_t n : numbers) {
        TPlotWindow* w = PlotWindow(n);
        // Numbers without a window are skipped and leave no macro line.
        if (!w) continue;
        w->DisposeAll();
        RecordMacroLine("DeletePlot " + std::to_string(n));
    }
    DocumentSaved = 0;
}

}  // namespace qel
