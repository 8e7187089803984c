#include "shell/macros/MacroDocumentFiles.h"

#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/FileNames.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/FileCommands.h"
#include "shell/macros/CapturedMessages.h"

namespace qel {

bool MacroDocumentFiles::Run(const std::string& file, const std::function<bool()>& command) {
    CapturedMessages boxes;
    ErrorCode = 0;
    const bool done = command();
    if (done && ErrorCode <= 0) {
        problems_.insert(problems_.end(), boxes.Texts().begin(), boxes.Texts().end());
        return true;
    }
    std::string text;
    for (const std::string& shown : boxes.Texts()) text += (text.empty() ? "" : "  ") + shown;
    if (text.empty() && ErrorCode > 0) text = ErrorBoxText(ErrorCode);
    if (text.empty()) text = "The file cannot be used here.";
    // The text names the file, which a message about writing does not always do.
    if (!file.empty() && text.find(file) == std::string::npos) text += "  " + file;
    return Failed(text);
}

bool MacroDocumentFiles::Failed(const std::string& text) {
    MessageText = CutCopy(text);
    ErrorCode = ErrComposedText;
    return false;
}

std::vector<std::string> MacroDocumentFiles::TakeProblems() {
    std::vector<std::string> problems;
    problems.swap(problems_);
    return problems;
}

bool MacroDocumentFiles::KeepBefore(const std::string& command) {
    if (!keepsChangedWork_ || DocumentSaved) return true;
    const TKeptDocument kept = KeepChangedDocument(windows_);
    if (!kept.ok) {
        return Failed(kept.failure + "  Nothing was done: " + command);
    }
    // The document kept is one nobody asked about: NEW and OPEN drop it unasked.
    DocumentSaved = 1;
    const std::string document = windows_.DocumentFile();
    SetMessageParam(1, kept.kept);
    SetMessageParam(2, command);
    SetMessageParam(3, document.empty() ? kept.kept : document);
    notes_.push_back(LoadMessageText(MsgChangedDocumentKept));
    return true;
}

std::vector<std::string> MacroDocumentFiles::TakeNotes() {
    std::vector<std::string> notes;
    notes.swap(notes_);
    return notes;
}

bool MacroDocumentFiles::Open(const std::string& path) {
    // The document takes the file's real name, whatever case the macro wrote.
    const std::string resolved = platform::ResolveFileName(path);
    const uint8_t saved = DocumentSaved;
    if (!KeepBefore("OPEN " + path)) return false;
    const bool opened = Run(resolved, [&] {
        SolutionAvailable = 0;
        return ReadaFile(windows_, resolved);
    });
    // Still open, the document holds the changes the auto-save kept.
    if (!opened) DocumentSaved = saved;
    return opened;
}

bool MacroDocumentFiles::Save(const std::string& path) {
    // What the form the name asks for leaves out, named before the save: the file is
    // written as asked (a recorded Save As of the equations text replays), and the
    // log says what it does not keep, so the run's status tells of it.
    const std::string kind = DocumentKind(path);
    const std::string leftOut = SaveFormLeavesOut(kind);
    if (!Run(path, [&] { return SaveDocumentFile(path, false, false); })) return false;
    if (!leftOut.empty()) {
        SetMessageParam(1, path);
        SetMessageParam(2, kind == ".XPT"   ? "the equations and tables"
                           : kind == ".LIB" ? "the equations, functions, procedures and modules"
                                            : "the equations");
        SetMessageParam(3, leftOut);
        SetMessageParam(4, ChangeFileExtension(path, ".QEL"));
        problems_.push_back(LoadMessageText(MsgMacroSaveLeavesOut));
    }
    return true;
}

bool MacroDocumentFiles::Merge(const std::string& path, int32_t position) {
    return Run(path, [&] {
        EquationWindowServices& editor = EquationWindow();
        editor.SetSelection(position < 0 || position > editor.TextLength() ? 0 : position, 0);
        return MergeFile(windows_, path);
    });
}

bool MacroDocumentFiles::New() {
    if (!KeepBefore("NEW")) return false;
    return Run({}, [&] {
        NewCommand(windows_);
        return true;
    });
}

bool MacroDocumentFiles::LoadLibrary(const std::string& path) {
    return Run(path, [&] { return LoadLibraryFiles(windows_, {platform::ResolveFileName(path)}); });
}

}  // namespace qel
