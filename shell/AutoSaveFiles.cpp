#include "shell/AutoSaveFiles.h"

#include <sys/stat.h>
#include <ctime>
#include <filesystem>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/HelpTopics.h"
#include "core/text/DateTimeText.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "shell/DocumentFile.h"
#include "shell/MainFrameState.h"
#include "solver/CalculationGlobals.h"

namespace qel {

namespace {

// Last-write time of a file in nanoseconds; 0 when it cannot be had.
int64_t WriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}


}  // namespace

std::string AutoSaveOf(const std::string& document) {
    return platform::WriteFileName(AutoSaveFileName(platform::ResolveFileName(document)));
}

TAutoSaveChoice ChooseAutoSave(FileCommandWindows& windows, const std::string& document, const std::string& autoSave) {
    if (Distributable || !AutoSaveAwaitsChoice(windows, document)) return TAutoSaveChoice::Saved;
    if (AutomationRun || MacroExecuting) {
        SetMessageParam(1, autoSave);
        ShowMessageDialog(LoadMessageText(MsgAutoSaveLeft), mkWarning, false, HelpTopicName(HelpTopic::AutoSave));
        return TAutoSaveChoice::Saved;
    }
    // Names alone keep the question whole under any folder: both files lie side by side.
    SetMessageParam(1, std::filesystem::path(document).filename().string());
    SetMessageParam(2, std::filesystem::path(autoSave).filename().string());
    SetMessageParam(3, LocalDateTimeText(static_cast<std::time_t>(WriteTime(autoSave) / 1000000000)));
    switch (AskYesNoCancel(LoadMessageText(MsgAutoSaveNewer), LoadMessageText(MsgAutoSaveCaption),
                           platform::MessageIcon::Question, HelpTopicName(HelpTopic::AutoSave))) {
        case platform::mrYes: return TAutoSaveChoice::AutoSaved;
        case platform::mrNo: return TAutoSaveChoice::LetGo;
        default: return TAutoSaveChoice::Neither;
    }
}

bool AutoSaveAwaitsChoice(FileCommandWindows& windows, const std::string& document) {
    const std::string autoSave = AutoSaveOf(document);
    if (autoSave == windows.AutoSaveFile() || !platform::FileExists(autoSave)) return false;
    return WriteTime(autoSave) > WriteTime(platform::ResolveFileName(document));
}

bool WriteAutoSaveFile(FileCommandWindows& windows, const std::string& path) {
    const std::string target = platform::WriteFileName(path);
    const std::string document = windows.DocumentFile();
    if (!document.empty() && target == AutoSaveOf(document) && AutoSaveAwaitsChoice(windows, document)) return false;
    if (!SaveDocumentFile(target, false, true)) return false;
    windows.AutoSaveFile() = target;
    return true;
}

}  // namespace qel
