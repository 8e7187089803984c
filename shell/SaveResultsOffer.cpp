/*
 * Writes the results of a calculation to a text file and, while a macro is being recorded, adds
 * the line that repeats the save. The offer asks for a file and hands the choice to SaveResultsTo,
 * which writes first and records only after the write succeeded. ErrorCode is the state shared
 * with the solution writer, while the table writer returns its code directly.
 */
#include "shell/SaveResultsOffer.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "platform/Platform.h"
#include "tables/TableTextFiles.h"
#include "windows/SolutionContent.h"

namespace qel {

std::string SaveResultsCaption(TSavedResults what) {
    switch (what) {
        case TSavedResults::Solution: return LoadMessageText(MsgSaveSolutionCaption);
        case TSavedResults::ParametricTable: return "Save Parametric Table Results in File";
        case TSavedResults::ArraysTable: return "Save Arrays Table Results in File";
    }
    return {};
}

// The file name goes in as given, without quotes. For ParametricTable, out.txt and append set, the
// line is "SaveTable out.txt  /APPEND", with two spaces before the switch.
std::string SaveResultsMacroLine(TSavedResults what, const std::string& file, bool append) {
    const char* keyword = what == TSavedResults::Solution          ? "SaveSolution "
                          : what == TSavedResults::ParametricTable ? "SaveTable "
                                                                   : "SaveArrays ";
    return keyword + file + (append ? "  /APPEND" : "");
}

namespace {

// The I/O message alone may not say which file it is about.
void ReportUnwritable(const std::string& path, const std::string& reason) {
    ShowMessageDialog("The file " + path + " cannot be written: " + reason, mkError, true);
}

bool WriteResults(TSavedResults what, const std::string& path, bool append) {
    // Cleared first, so that a code left by an earlier operation is not reported as the reason for
    // this failure.
    ErrorCode = 0;
    if (what == TSavedResults::Solution) {
        if (SaveSolution(path, append)) return true;
        ReportUnwritable(path, ErrorBoxText(ErrorCode));
        ErrorCode = 0;
        return false;
    }
    TTableForm* table = TableFormOf(what == TSavedResults::ParametricTable ? ParametricTableKind : ArraysTableKind);
    // With no such table open nothing is written and no message appears; the caller only sees
    // false.
    if (!table) return false;
    if (const int32_t code = SaveTable(*table, path, append)) {
        ReportUnwritable(path, IOErrorText(code, path));
        return false;
    }
    return true;
}

}  // namespace

bool SaveResultsTo(TSavedResults what, const std::string& file, bool append) {
    if (!WriteResults(what, file, append)) return false;
    RecordMacroLine(SaveResultsMacroLine(what, file, append));
    return true;
}

bool OfferToSaveResults(TSavedResults what) {
    // Outside a recording there is no macro to extend, and an automation run must not stop at a
    // dialog.
    if (!MacroRecording || AutomationRun) return false;
    platform::FileDialogRequest request;
    request.title = SaveResultsCaption(what);
    request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
    request.defaultExtension = "txt";
    request.checkBox = "Append to existing file";
    const auto chosen = platform::Files().SaveFile(request);
    if (!chosen || chosen->files.empty() || chosen->files.front().empty()) return false;
    return SaveResultsTo(what, chosen->files.front(), chosen->checked);
}

}  // namespace qel
