#include "shell/macros/MacroPropPlotCommand.h"
#include <array>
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
// The dialog has six slots in each group: a value beyond them would never be drawn.
constexpr int32_t GroupSlots = 6;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

void Refuse(int32_t id, const std::string& p1, const std::string& p2 = {}) {
    SetMessageParam(1, p1);
    SetMessageParam(2, p2);
    SetError(id);
}

// What a PROPPLOT line asks for, read whole before anything of the dialog changes.
struct TPropPlotWords {
    int32_t substance = 0;
    int32_t kind = -1;  // -1: a type not in the list keeps the previous one
    std::array<std::vector<std::string>, 2> lists;
    bool quality = false;
};

// False with ErrorCode set when the line is not complete, names no substance, or a
// count or a value is not one a plot can take.
bool ReadPropPlotWords(const std::string& line, TPropPlotWords& out, std::string& log) {
    const std::vector<std::string> w = Words(line);
    const std::string shown = TrimBlanks(line);
    std::size_t at = 1;
    auto next = [&](std::string& word) {
        if (at >= w.size()) return false;
        word = w[at++];
        return true;
    };
    std::string substance, type;
    if (!next(substance) || !next(type)) return Refuse(ErrPropPlotLine, shown), false;
    out.substance = FindSubstance(substance);
    if (out.substance <= 0) return Refuse(ErrUnknownSubstance, substance), false;
    static const char* const types[] = {"TS", "TV", "PV", "PH", "PSY", "HS", "TH"};
    for (int32_t k = 0; k < 7; ++k)
        if (MacroUpper(type) == types[k]) out.kind = k;
    log = "PROPPLOT " + type + " ";
    for (std::vector<std::string>& list : out.lists) {
        std::string count;
        int32_t n = 0;
        bool ok = false;
        if (next(count)) ParseIntegerText(count, n, ok);
        if (!ok || n < 0 || n > GroupSlots || count.find_first_not_of("0123456789") != std::string::npos)
            return Refuse(ErrPropPlotLine, shown), false;
        log += count + " ";
        for (int32_t k = 1; k <= n; ++k) {
            std::string value;
            if (!next(value)) return Refuse(ErrPropPlotLine, shown), false;
            bool number = false;
            ParseValueText(value, number);
            if (!number || value.size() > KeptTextChars) return Refuse(ErrPropPlotValue, value, shown), false;
            list.push_back(value);
            log += value + " ";
        }
    }
    std::string rest;
    out.quality = next(rest);
    if (out.quality) log += "DOQLines";
    // DOQLINES is the only word after the lists.
    if (out.quality && MacroUpper(rest) != "DOQLINES") return RefuseMacroWord(rest, "PROPPLOT", shown), false;
    if (next(rest)) return RefuseMacroWord(rest, "PROPPLOT", shown), false;
    return true;
}

}  // namespace

void PropPlotMacroCommand(TMacroRun& run, const std::string& line) {
    TPropPlotWords words;
    std::string log;
    if (!ReadPropPlotWords(line, words, log)) return;
    if (words.kind >= 0) PropPlotOption = static_cast<uint8_t>(words.kind);
    PropPlotKeptChecks = {};
    for (int32_t group = 0; group < 2; ++group)
        for (std::size_t k = 0; k < words.lists[group].size(); ++k) {
            const std::size_t slot = static_cast<std::size_t>(10 * group) + k + 1;
            PropPlotKeptTexts[slot] = words.lists[group][k];
            PropPlotKeptChecks[slot] = 1;
        }
    PropPlotQualityLines = words.quality ? 1 : 0;
    PropPlotLastSubstance = Substances[words.substance].AlphaPosition - 1;
    run.Log(log);
    TPropPlotDialogModel dialog;
    dialog.Activate();
    const TPropPlotResult result = dialog.Plot();
    const std::string& name = Substances[words.substance].Name;
    switch (result.Outcome) {
        case TPropPlotOutcome::Plotted:
            // Lines the model could not compute are missing from the plot: said, and
            // the run goes on with the plot it has.
            if (!result.FailedLines.empty()) run.ReportMessage(PropPlotFailedLinesText(result));
            return;
        case TPropPlotOutcome::NoFreeWindow:
            return SetError(ErrAllPlotWindowsAllocated);
        case TPropPlotOutcome::BadEntry:
            // Only the chart's own range can be bad here: the values were checked above.
            return Refuse(ErrPropPlotChartRange, dialog.TLow + " to " + dialog.THigh + dialog.TempUnits,
                          dialog.Pressure + dialog.PressureUnits);
        case TPropPlotOutcome::NoModel:
        case TPropPlotOutcome::NothingDrawn:
            return Refuse(ErrPropPlotNothingDrawn, name, TrimBlanks(line));
    }
}

}  // namespace qel
