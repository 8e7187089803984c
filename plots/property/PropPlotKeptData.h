// What the property plot dialog keeps from one plot to the next while the program
// runs (never written to a file): the last diagram kind, substance, line texts and
// checks, and whether quality lines are wanted.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qel {

extern uint8_t PropPlotOption;                        // diagram kind of the last plot
extern std::array<std::string, 21> PropPlotKeptTexts; // slots 1-6 and 11-16
extern std::array<uint8_t, 21> PropPlotKeptChecks;
// List position of the last plotted substance; -1 at start and after the unit
// system changed, so that the dialog proposes defaults in the new units.
extern int32_t PropPlotLastSubstance;
extern uint8_t PropPlotQualityLines;

// The values at program start.
void ResetPropPlotKeptData();

}  // namespace qel
