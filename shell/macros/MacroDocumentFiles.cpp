#include "shell/macros/MacroDocumentFiles.h"

#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "shell/DocumentFile.h"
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
    MessageText = CutCopy(text);
    ErrorCode = ErrComposedText;
    return false;
}

std::vector<std::string> MacroDocumentFiles::TakeProblems() {
    std::vector<std::string> problems;
    problems.swap(problems_);
    return problems;
}

bool MacroDocumentFiles::Open(const std::string& path) {
    // The document takes the file's real name, whatever case the macro wrote.
    const std::string resolved = platform::ResolveFileName(path);
    return Run(resolved, [&] {
        SolutionAvailable = 0;
        return ReadaFile(windows_, resolved);
    });
}

bool MacroDocumentFiles::Save(const std::string& path) {
    // A save under another name writes that file; the document keeps its own name.
    return Run(path, [&] { return SaveDocumentFile(path, false, false); });
}

bool MacroDocumentFiles::Merge(const std::string& path, int32_t position) {
    return Run(path, [&] {
        EquationWindowServices& editor = EquationWindow();
        editor.SetSelection(position < 0 || position > editor.TextLength() ? 0 : position, 0);
        return MergeFile(windows_, path);
    });
}

bool MacroDocumentFiles::New() {
    return Run({}, [&] {
        NewCommand(windows_);
        return true;
    });
}

bool MacroDocumentFiles::LoadLibrary(const std::string& path) {
    return Run(path, [&] { return LoadLibraryFiles(windows_, {platform::ResolveFileName(path)}); });
}

}  // namespace qel
