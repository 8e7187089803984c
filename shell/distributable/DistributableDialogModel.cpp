/*
 * Keeps the dialog's choices in step while they are edited and turns them into a header in two
 * ways. For a built program the used pages are packed into consecutive slots and the model names
 * lose their folders; for the settings file all five pages keep their places, used or not.
 * DecodeSettingsFile takes the second form back. Both ways start from CommonHeader and store the
 * switches through PutFlags, and FlagArray ties switch numbers to header arrays for writing and
 * reading alike.
 */
#include "shell/distributable/DistributableDialogModel.h"

#include <filesystem>
#include "core/base/BinaryCodec.h"
#include "core/errors/MessageIds.h"
#include "core/text/TextCase.h"
#include "core/text/TextTrim.h"
#include "shell/distributable/HelpPath.h"
#include "shell/macros/MacroText.h"

namespace qel {

// Indexed by DistributableFlag, so the order must follow the enum. With a caption left out the
// array would still compile and end in a null pointer.
const std::array<const char*, DistributableFlagCount> DistributableFlagCaptions = {
    "Equations Window visible",          "Equations Window read-only",  "Formatted Equations Window visible",
    "Diagram Window foremost at startup", "Maximize windows",            "Allow access to Table menu",
    "Allow access to Plot menu",         "Allow access to Lookup table", "Adjust Diagram Windows to Fit Screen",
};

const std::array<const char*, 3> DefaultSplashLines = {
    "This is a special purpose version of QEL",
    "that has been developed to run specific problems.",
    "This program may be freely distributed.",
};

const char* const DefaultStartupMessage =
    "Enter here a message of up to 1024 characters that is shown when the program starts. "
    "A help file can be given for each model: it is offered in the Help menu, and F1 opens "
    "the program's own help.";

namespace {

constexpr std::size_t ModelNameChars = 80;
constexpr std::size_t MenuTextChars = 128;
constexpr std::size_t HelpFileChars = 80;

// Accepts both kinds of slash, so a Windows path works too: "C:\models\pump.QEL" gives "pump.QEL".
// A path that ends in a slash gives an empty name, which TargetFile refuses.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result points into h and lives no longer than it. The default case takes dfFitDiagram and
// any unlisted number, so the result is never null and callers use it untested.
std::array<uint8_t, DistributableSlots>* FlagArray(TDistributableHeader& h, int32_t flag) {
    switch (flag) {
        case dfShowEquations: return &h.ShowEquations;
        case dfEquationsReadOnly: return &h.EquationsReadOnly;
        case dfShowFormatted: return &h.ShowFormatted;
        case dfDiagramForemost: return &h.DiagramForemost;
        case dfMaximizeWindows: return &h.MaximizeWindows;
        case dfAllowTables: return &h.AllowTables;
        case dfAllowPlots: return &h.AllowPlots;
        case dfAllowLookup: return &h.AllowLookup;
        default: return &h.FitDiagram;
    }
}

void PutFlags(TDistributableHeader& h, std::size_t slot, const TDistributablePage& page) {
    for (int32_t f = 0; f < DistributableFlagCount; ++f) (*FlagArray(h, f))[slot] = page.Flags[f] ? 1 : 0;
}

}  // namespace

// The search runs on an upper-case copy while the cut is made in the original, so the typed case
// survives: "Pump.qel" gives "Pump". The first match counts, and a name without ".QEL", such as
// "pump.txt", is returned whole.
std::string ModelMenuText(const std::string& path) {
    std::string name = FileNameOf(path);
    const std::size_t qel = UpperCaseAscii(name).find(".QEL");
    return qel == std::string::npos ? name : name.substr(0, qel);
}

// The message is assigned directly and not through StartupMessageChange, which would turn
// ShowMessage on before the user has typed anything.
DistributableDialogModel::DistributableDialogModel() {
    for (std::size_t i = 0; i < Splash.size(); ++i) Splash[i] = DefaultSplashLines[i];
    StartupMessage = DefaultStartupMessage;
}

// For "/work/pump.QEL" the program becomes "/work/pump" and the first menu text "pump". An
// untitled document leaves all fields alone, and a named one leaves the first page's switches and
// the other pages as they were.
void DistributableDialogModel::FormActivate(const std::string& documentFile) {
    if (documentFile.empty()) return;
    const std::filesystem::path doc(documentFile);
    // Programs here carry no extension: the document's name without its own.
    EXEName = (doc.parent_path() / doc.stem()).string();
    Pages[0].FileName = documentFile;
    Pages[0].HelpFile.clear();
    Pages[0].MenuText = ModelMenuText(documentFile);
}

// Any call turns the message on, even one with empty text; nothing here turns it off again.
void DistributableDialogModel::StartupMessageChange(const std::string& text) {
    StartupMessage = text;
    ShowMessage = true;
}

// A request that FlagEnabled refuses is dropped silently. Clearing dfMaximizeWindows must clear
// dfFitDiagram in the same call, because afterwards FlagEnabled would refuse to change it.
void DistributableDialogModel::SetFlag(int32_t page, DistributableFlag flag, bool on) {
    if (page < 0 || page >= DistributablePages || !FlagEnabled(page, flag)) return;
    auto& flags = Pages[page].Flags;
    flags[flag] = on;
    if (flag == dfMaximizeWindows && !on) flags[dfFitDiagram] = false;
}

bool DistributableDialogModel::FlagEnabled(int32_t page, DistributableFlag flag) const {
    if (page < 0 || page >= DistributablePages) return false;
    return flag != dfFitDiagram || Pages[page].Flags[dfMaximizeWindows];
}

// Replaces a menu text the user has typed, but keeps the page's help file and switches.
void DistributableDialogModel::ChooseModelFile(int32_t page, const std::string& path) {
    if (page < 0 || page >= DistributablePages) return;
    Pages[page].FileName = path;
    Pages[page].MenuText = ModelMenuText(path);
}

void DistributableDialogModel::ChooseHelpFile(int32_t page, const std::string& path) {
    if (page < 0 || page >= DistributablePages) return;
    Pages[page].HelpFile = RelativeHelpPath(path, true);
}

// The extension is looked for in the file name alone, so a dot in a folder does not count:
// "/out.d/pump" passes. "pump.exe" passes and keeps its ending, while "pump.bin" and "pump." are
// refused. On refusal target is left untouched.
int32_t DistributableDialogModel::TargetFile(std::string& target) const {
    const std::string name = TrimmedText(EXEName, " ");
    const std::string file = FileNameOf(name);
    const std::size_t dot = file.rfind('.');
    if (file.empty() || (dot != std::string::npos && UpperCaseAscii(file.substr(dot)) != ".EXE"))
        return ErrDistributableExtension;
    target = name;
    return 0;
}

// A name made only of spaces counts as unused. With files on pages 0 and 3 the result is 0, 3, and
// these become slots 0 and 1 of a built program.
std::vector<int32_t> DistributableDialogModel::UsedPages() const {
    std::vector<int32_t> used;
    for (int32_t p = 0; p < DistributablePages; ++p) {
        if (Pages[p].FileName.find_first_not_of(' ') != std::string::npos) used.push_back(p);
    }
    return used;
}

TDistributableHeader DistributableDialogModel::CommonHeader() const {
    TDistributableHeader h;
    // Version 2 tells DecodeSettingsFile that the fit-to-screen switches are stored as well.
    h.HeaderVersion = 2;
    h.ShowMessageAtStart = ShowMessage ? 1 : 0;
    // Cuts by bytes, at 1023; a shorter message is taken whole.
    h.StartupText = StartupMessage.substr(0, StartupMessageMax);
    for (std::size_t i = 0; i < Splash.size(); ++i) h.SplashLines[i] = CutCopy(Splash[i], 80);
    return h;
}

TDistributableHeader DistributableDialogModel::ProgramHeader() const {
    TDistributableHeader h = CommonHeader();
    std::size_t slot = 0;
    // slot advances only for used pages, so gaps between pages vanish in the header. Its final
    // value is the model count, and the slots after it keep their initial values.
    for (int32_t p : UsedPages()) {
        const TDistributablePage& page = Pages[p];
        // The folder is dropped here, unlike in the settings file, because the model itself
        // travels inside the program.
        h.ModelName[slot] = CutCopy(FileNameOf(page.FileName), ModelNameChars);
        h.MenuText[slot] = CutCopy(TrimLeftBlanks(page.MenuText), MenuTextChars);
        h.HelpFile[slot] = CutCopy(RelativeHelpPath(page.HelpFile), HelpFileChars);
        PutFlags(h, slot, page);
        ++slot;
    }
    h.ModelCount = static_cast<int16_t>(slot);
    return h;
}

std::vector<uint8_t> DistributableDialogModel::EncodeSettingsFile() const {
    TDistributableHeader h = CommonHeader();
    // The count is five even when pages are empty, because the slot number has to stay the page
    // number for the file to be read back in place.
    h.ModelCount = DistributablePages;
    for (int32_t p = 0; p < DistributablePages; ++p) {
        h.ModelName[p] = CutCopy(Pages[p].FileName, ModelNameChars);
        h.HelpFile[p] = CutCopy(Pages[p].HelpFile, HelpFileChars);
        h.MenuText[p] = CutCopy(Pages[p].MenuText, MenuTextChars);
        PutFlags(h, p, Pages[p]);
    }
    ByteWriter w;
    // The name comes first and the header follows directly; DecodeSettingsFile reads them in the
    // same order and expects exactly MdiFileSize bytes in all.
    w.ShortString(EXEName, MdiNameSize - 1);
    EncodeDistributableHeader(w, h);
    return w.Data();
}

// Everything is read into locals first. The members are assigned only after the size and version
// tests, which is what leaves the dialog unchanged when a file is refused.
bool DistributableDialogModel::DecodeSettingsFile(const std::vector<uint8_t>& bytes, std::string& reason) {
    if (bytes.size() != MdiFileSize) {
        reason = "it holds " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(MdiFileSize);
        return false;
    }
    ByteReader r(bytes);
    const std::string name = r.ShortString(MdiNameSize - 1);
    const TDistributableHeader h = DecodeDistributableHeader(r);
    if (r.Failed() || h.HeaderVersion < 1 || h.HeaderVersion > 2) {
        reason = "its version " + std::to_string(h.HeaderVersion) + " is not known";
        return false;
    }
    EXEName = name;
    StartupMessage = h.StartupText;
    ShowMessage = h.ShowMessageAtStart != 0;
    for (std::size_t i = 0; i < Splash.size(); ++i) Splash[i] = h.SplashLines[i];
    // The first version's dialog had no fit-to-screen switches: those stay as they are.
    const int32_t flagsStored = h.HeaderVersion > 1 ? DistributableFlagCount : dfFitDiagram;
    // FlagArray takes a header it may change, so the constant h is copied for it.
    TDistributableHeader copy = h;
    for (int32_t p = 0; p < DistributablePages; ++p) {
        Pages[p].FileName = h.ModelName[p];
        Pages[p].MenuText = h.MenuText[p];
        Pages[p].HelpFile = h.HelpFile[p];
        // For version 1 flagsStored is dfFitDiagram, which is 8, so f runs from 0 to 7 and the
        // last switch is skipped. This works only while dfFitDiagram stays last in the enum.
        for (int32_t f = 0; f < flagsStored; ++f) Pages[p].Flags[f] = (*FlagArray(copy, f))[p] != 0;
    }
    return true;
}

}  // namespace qel
