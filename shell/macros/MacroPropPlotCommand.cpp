#include "shell/macros/MacroPropPlotCommand.h"
#include <sstream>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/text/TextNumbers.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

constexpr std::size_t KeptTextChars = 30;
constexpr int32_t ListValues = 10;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

void PropPlotMacroCommand(TMacroRun& run, const std::string& line) {
    const std::vector<std::string> w = Words(line);
    std::size_t at = 1;
    auto next = [&](std::string& word) {
        if (at >= w.size()) return false;
        word = w[at++];
        return true;
    };
    std::string substance, type, count;
    if (!next(substance) || !next(type)) return;
    PropPlotKeptChecks = {};
    static const char* const types[] = {"TS", "TV", "PV", "PH", "PSY", "HS", "TH"};
    for (uint8_t k = 0; k < 7; ++k)
        if (MacroUpper(type) == types[k]) PropPlotOption = k;
    std::string log = "PROPPLOT " + type + " ";
    // The two lists: slots 1, 2, ... and 11, 12, ...
    for (int32_t base : {0, 10}) {
        if (!next(count)) return;
        int32_t n = 0;
        bool ok = false;
        ParseIntegerText(count, n, ok);
        if (!ok) return;
        log += count + " ";
        for (int32_t k = 1; k <= n; ++k) {
            std::string value;
            if (!next(value)) return;
            log += value + " ";
            if (k > ListValues) continue;
            PropPlotKeptTexts[static_cast<std::size_t>(base + k)] = value.substr(0, KeptTextChars);
            PropPlotKeptChecks[static_cast<std::size_t>(base + k)] = 1;
        }
    }
    std::string rest;
    const bool quality = next(rest) && MacroUpper(rest) == "DOQLINES";
    PropPlotQualityLines = quality ? 1 : 0;
    if (quality) log += "DOQLines";
    const int32_t index = FindSubstance(substance);
    if (index > 0) PropPlotLastSubstance = Substances[index].AlphaPosition - 1;
    run.Log(log);
    TPropPlotDialogModel dialog;
    dialog.Activate();
    dialog.Ok();
}

}  // namespace qel
