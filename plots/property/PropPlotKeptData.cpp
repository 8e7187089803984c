/*
 * Defines the dialog's kept globals; their initial values and those in the reset must stay the
 * same.
 */
#include "plots/property/PropPlotKeptData.h"

namespace qel {

uint8_t PropPlotOption = 0;
std::array<std::string, 21> PropPlotKeptTexts;
std::array<uint8_t, 21> PropPlotKeptChecks{};
int32_t PropPlotLastSubstance = -1;
uint8_t PropPlotQualityLines = 1;

void ResetPropPlotKeptData() {
    PropPlotOption = 0;
    PropPlotKeptTexts = {};
    PropPlotKeptChecks = {};
    PropPlotLastSubstance = -1;
    PropPlotQualityLines = 1;
}

}  // namespace qel
