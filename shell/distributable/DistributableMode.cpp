/*
 * Opens a model stored in the running program's own file and answers for it from the global
 * DistributableHeader. ReadDistributableModel sets DistributableModel once the stored bytes have
 * been decoded; the switches, the caption, the help items and the help file then find their header
 * entries through CurrentSlot. They therefore describe a newly chosen model only after it has been
 * read successfully.
 */
#include "shell/distributable/DistributableMode.h"

#include <algorithm>
#include <filesystem>

#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/settings/DistributableHeader.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "shell/DocumentFile.h"
#include "shell/distributable/HelpPath.h"

namespace qel {

namespace {

// Turns the model number, counted from 1, into an array index from 0. The clamp keeps the index
// inside the five slots: 0 gives index 0, 3 gives 2 and 9 gives 4.
std::size_t CurrentSlot() { return static_cast<std::size_t>(std::clamp<int>(DistributableModel, 1, 5) - 1); }

}  // namespace

bool DistributableFlagSet(DistributableFlag flag) {
    // Tested first, so that the header is not consulted in a program that carries no models.
    if (!Distributable) return true;
    const std::size_t slot = CurrentSlot();
    const TDistributableHeader& h = DistributableHeader;
    switch (flag) {
        case dfShowEquations: return h.ShowEquations[slot] != 0;
        case dfEquationsReadOnly: return h.EquationsReadOnly[slot] != 0;
        case dfShowFormatted: return h.ShowFormatted[slot] != 0;
        case dfDiagramForemost: return h.DiagramForemost[slot] != 0;
        case dfMaximizeWindows: return h.MaximizeWindows[slot] != 0;
        case dfAllowTables: return h.AllowTables[slot] != 0;
        case dfAllowPlots: return h.AllowPlots[slot] != 0;
        case dfAllowLookup: return h.AllowLookup[slot] != 0;
        default: return h.FitDiagram[slot] != 0;
    }
}

bool ReadDistributableModel(int32_t model) {
    const TDistributableHeader& h = DistributableHeader;
    const int32_t slot = DistributableSlot(h, model);
    const std::string program = platform::Location().ProgramFile();
    std::vector<uint8_t> bytes;
    const int64_t start = h.ModelOffset[slot - 1];
    // An offset of 0 or less means there is no model to read, so the file is not touched. An
    // absent and an unreadable model both end in the same message, which names the program file.
    if (start <= 0 || !ReadFileRange(program, start, DistributableModelEnd(h, slot), bytes)) {
        SetMessageParam(1, program);
        ShowMessageDialog(LoadMessageText(ErrErrorInFile), mkError, true);
        return false;
    }
    TDocumentImage image;
    const TDocumentReadResult result = DecodeDocument(bytes, image, VersionTextNumber(VersionString));
    if (result.Message != 0) {
        SetMessageParam(1, program);
        ShowMessageDialog(LoadMessageText(ErrErrorInFile), mkError, true);
        return false;
    }
    // Global state changes only from here on, after both the read and the decoding have succeeded;
    // that is why a failure leaves the open model as it was.
    DistributableModel = static_cast<int16_t>(slot);
    ApplyDocument(image, result.Version);
    // A variable-information file named like the model, in the current folder.
    const std::string name = h.ModelName[slot - 1];
    // A model stored as "pump.QEL" looks for "pump.VAR". One built from an equation text keeps a
    // name such as "pump.txt" and skips this step.
    if (UpperCaseAscii(name).find(".QEL") != std::string::npos) {
        const std::string varFile = platform::ResolveFileName(ModelMenuText(name) + ".VAR");
        if (platform::FileExists(varFile)) {
            MakeMainModuleCurrent();
            ReadVarInfoFile(varFile, true, false);
        }
    }
    // Repeated outside the branch so that the main module is current whether or not a variable
    // file was read.
    MakeMainModuleCurrent();
    // Comes after all the loading, so that a model just opened counts as saved.
    DocumentSaved = 1;
    return true;
}

// For the first model, stored as "pump.QEL" in /opt/pump, the caption is "QEL Distributable
// /opt/pump   1. pump".
std::string DistributableCaption() {
    const std::size_t slot = CurrentSlot();
    return "QEL Distributable  " + platform::Location().ProgramFile() + "   " + std::to_string(slot + 1) + ". " +
           ModelMenuText(DistributableHeader.ModelName[slot]);
}

std::vector<std::string> DistributableModelMenuTexts() {
    std::vector<std::string> texts;
    const TDistributableHeader& h = DistributableHeader;
    // Bounded by the number of slots as well as by the stored count, so a count above five cannot
    // read past the array. Item i belongs to model i + 1, the number ReadDistributableModel takes.
    for (int32_t i = 0; i < h.ModelCount && i < DistributablePages; ++i) texts.push_back(h.MenuText[i]);
    return texts;
}

std::vector<std::string> DistributableHelpItems() {
    std::vector<std::string> items;
    if (!Distributable) return items;
    const std::size_t slot = CurrentSlot();
    const TDistributableHeader& h = DistributableHeader;
    if (!h.HelpFile[slot].empty()) {
        const std::string& menu = h.MenuText[slot];
        // A menu text of "Fluids\Pump" gives "Help for Pump"; without a backslash the whole text
        // is used. The list can hold none, one or both items, so a position alone does not tell
        // which item it is.
        const std::size_t slash = menu.rfind('\\');
        items.push_back("Help for " + (slash == std::string::npos ? menu : menu.substr(slash + 1)));
    }
    if (h.ShowMessageAtStart) items.emplace_back(ViewStartupMessageCaption);
    return items;
}

void ShowStartupMessage(bool evenWhenOff) {
    // evenWhenOff passes over the stored switch only; outside distributable mode nothing is shown
    // in either case.
    if (!Distributable || (!DistributableHeader.ShowMessageAtStart && !evenWhenOff)) return;
    platform::MessageBoxRequest box;
    box.text = DistributableHeader.StartupText;
    box.caption = std::filesystem::path(platform::Location().ProgramFile()).filename().string();
    platform::Messages().ShowMessageBox(box);
}

// The help file is a separate file beside the program, so it is looked for at each call. The
// warning names the resolved path, which shows where it was expected, and callers must take an
// empty result as nothing to open.
std::string ModelHelpFile() {
    const std::string stored = DistributableHeader.HelpFile[CurrentSlot()];
    const std::string path = ResolveModelHelpPath(stored, platform::Location().ProgramFolder());
    if (!platform::FileExists(path)) {
        SetMessageParam(1, path);
        ShowMessageDialog(LoadMessageText(ErrFileNotFound), mkWarning, false);
        return {};
    }
    return path;
}

}  // namespace qel
