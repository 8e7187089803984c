#include "shell/AutoSaveFiles.h"

#include <sys/stat.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>
#include <algorithm>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/HelpTopics.h"
#include "core/text/DateTimeText.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/UnattendedMode.h"
#include "shell/DocumentFile.h"
#include "shell/MainFrameState.h"
#include "solver/CalculationGlobals.h"

namespace qel {

namespace {

// Work kept under a name of its own: UNTITLED~.QEL then UNTITLED~2.QEL, or
// ~pump (2).QEL then ~pump (3).QEL, up to this number.
constexpr int LastKeptNumber = 99;

// Last-write time of a file in nanoseconds; 0 when it cannot be had.
int64_t WriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}


// The first of the names nameOf(1), nameOf(2) ... that takes no file (in any letter
// case), in full; empty when none up to LastKeptNumber is free.
std::string FreeKeptName(const std::function<std::string(int)>& nameOf) {
    for (int n = 1; n <= LastKeptNumber; ++n) {
        std::error_code ec;
        const std::string path = std::filesystem::absolute(platform::WriteFileName(nameOf(n)), ec).string();
        if (!ec && !platform::PathExists(path) && platform::CaseVariants(path).empty()) return path;
    }
    return {};
}

// Untitled work kept earlier is never written over: UNTITLED~.QEL in folder, else
// UNTITLED~2.QEL ... the first name that is free. No "~" before it: every auto-save of
// a document starts with one, so no document's auto-save has this name, and it is
// never offered as one's work.
std::string FreeUntitledAutoSave(const std::string& folder) {
    return FreeKeptName([&folder](int n) {
        return platform::JoinPath(folder, "UNTITLED~" + (n == 1 ? std::string() : std::to_string(n)) + ".QEL");
    });
}

// Where untitled work goes when the current folder takes no file (read-only): the
// user's home, else $XDG_DATA_HOME; empty when neither is named.
std::string FallbackFolder() {
    for (const char* variable : {"HOME", "XDG_DATA_HOME"})
        if (const char* folder = std::getenv(variable); folder && folder[0] == '/') return folder;
    return {};
}

// The document written whole to path, quietly; on failure why in said.
bool WriteQuietly(const std::string& path, std::string& said) {
    said.clear();
    // Nobody is there to answer a box about the write: its text is the failure.
    const TErrorStateAside aside;
    const platform::UnattendedMode quiet([&said](const std::string& text) { said += (said.empty() ? "" : "  ") + text; });
    const bool written = SaveDocumentFile(path, false, true) && aside.Code() <= 0;
    if (!written && said.empty() && aside.Code() > 0) said = ErrorBoxText(aside.Code());
    if (!written && said.empty()) said = "The changed document could not be saved to " + path;
    return written;
}

// Beside an auto-save that awaits a choice: ~pump (2).QEL, ~pump (3).QEL ... the first
// name that is free.
std::string FreeNameBeside(const std::string& autoSave) {
    const std::string stem = autoSave.substr(0, autoSave.size() - 4);  // without ".QEL"
    return FreeKeptName([&](int n) { return stem + " (" + std::to_string(n + 1) + ").QEL"; });
}

// Whether candidate is one of the names beside autoSave (~pump (2).QEL ...).
bool IsNameBeside(const std::string& candidate, const std::string& autoSave) {
    if (candidate.empty() || autoSave.size() < 4) return false;
    std::error_code ec;
    const std::string whole = std::filesystem::absolute(candidate, ec).string();
    const std::string stem = std::filesystem::absolute(autoSave, ec).string();
    const std::string head = stem.substr(0, stem.size() - 4) + " (", tail = ").QEL";
    if (whole.size() <= head.size() + tail.size() || whole.rfind(head, 0) != 0 || !whole.ends_with(tail)) return false;
    const std::string number = whole.substr(head.size(), whole.size() - head.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

// Where this session keeps its work when the auto-save awaits a choice: the file
// beside it the session wrote already, else the first free name beside it.
std::string SessionFileBeside(FileCommandWindows& windows, const std::string& autoSave) {
    if (IsNameBeside(windows.AutoSaveFile(), autoSave)) return windows.AutoSaveFile();
    return FreeNameBeside(autoSave);
}

// Every auto-save of document this session did not write, the newest first: its
// auto-save and the work kept beside it (~pump (2).QEL ...).
std::vector<std::string> AwaitingAutoSaves(FileCommandWindows& windows, const std::string& document) {
    const std::string autoSave = AutoSaveOf(document);
    const std::string stem = autoSave.substr(0, autoSave.size() - 4);
    std::vector<std::string> found;
    for (int n = 1; n <= LastKeptNumber; ++n) {
        const std::string name = n == 1 ? autoSave : stem + " (" + std::to_string(n) + ").QEL";
        if (name != windows.AutoSaveFile() && platform::PathExists(name)) found.push_back(name);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const std::string& a, const std::string& b) { return WriteTime(a) > WriteTime(b); });
    return found;
}

}  // namespace

std::string AutoSaveOf(const std::string& document) {
    return platform::WriteFileName(AutoSaveFileName(platform::ResolveFileName(document)));
}

TAutoSaveOffer ChooseAutoSave(FileCommandWindows& windows, const std::string& document) {
    TAutoSaveOffer offer;
    if (Distributable) return offer;
    const std::vector<std::string> awaiting = AwaitingAutoSaves(windows, document);
    if (AutomationRun || MacroExecuting) {
        for (const std::string& autoSave : awaiting) {
            SetMessageParam(1, autoSave);
            ShowMessageDialog(LoadMessageText(MsgAutoSaveLeft), mkWarning, false, HelpTopicName(HelpTopic::AutoSave));
        }
        return offer;
    }
    // Each is offered in turn, the newest first, until one is opened or the user
    // cancels; one let go is deleted only once the document has opened.
    const std::string real = platform::ResolveFileName(document);
    for (const std::string& autoSave : awaiting) {
        // Names alone keep the question whole under any folder: the files lie side by side.
        SetMessageParam(1, std::filesystem::path(real).filename().string());
        SetMessageParam(2, std::filesystem::path(autoSave).filename().string());
        SetMessageParam(3, LocalDateTimeText(static_cast<std::time_t>(WriteTime(autoSave) / 1000000000)));
        SetMessageParam(4, LocalDateTimeText(static_cast<std::time_t>(WriteTime(real) / 1000000000)));
        // The document saved since (by a macro, another program or another editor)
        // holds none of that work: the question says so.
        const bool newer = WriteTime(autoSave) > WriteTime(real);
        switch (AskYesNoCancel(LoadMessageText(newer ? MsgAutoSaveNewer : MsgAutoSaveOlder),
                               LoadMessageText(MsgAutoSaveCaption), platform::MessageIcon::Question,
                               HelpTopicName(HelpTopic::AutoSave))) {
            case platform::mrYes:
                offer.choice = TAutoSaveChoice::AutoSaved;
                offer.chosen = autoSave;
                return offer;
            case platform::mrNo:
                offer.choice = TAutoSaveChoice::LetGo;
                offer.letGo.push_back(autoSave);
                break;
            default:
                offer.choice = TAutoSaveChoice::Neither;
                offer.letGo.clear();
                return offer;
        }
    }
    return offer;
}

bool AutoSaveAwaitsChoice(FileCommandWindows& windows, const std::string& document) {
    const std::string autoSave = AutoSaveOf(document);
    // Not by its time: a save of the document since (a macro's SAVE, Ctrl+S after a
    // RUN from another program) holds none of the work and chose nothing.
    return autoSave != windows.AutoSaveFile() && platform::PathExists(autoSave);
}

bool WriteAutoSaveFile(FileCommandWindows& windows, const std::string& path) {
    std::string target = platform::WriteFileName(path);
    const std::string document = windows.DocumentFile();
    // Work awaiting a choice is never written over: this session's goes beside it
    // (and stays there once it went there, or was recovered from there).
    if (!document.empty() && target == AutoSaveOf(document) &&
        (AutoSaveAwaitsChoice(windows, document) || IsNameBeside(windows.AutoSaveFile(), target))) {
        target = SessionFileBeside(windows, target);
        if (target.empty()) return false;
    }
    if (!SaveDocumentFile(target, false, true)) return false;
    windows.AutoSaveFile() = target;
    return true;
}

TKeptDocument KeepChangedDocument(FileCommandWindows& windows, bool besideWhenTaken) {
    TKeptDocument result;
    if (DocumentSaved) return result;
    const std::string document = windows.DocumentFile();
    std::string path;
    if (document.empty()) {
        // Untitled work has no folder of its own: a current folder that takes no file
        // (read-only, or gone) is no reason to lose it.
        // The current folder (no folder: the name alone), then the fallback.
        for (const std::string& folder : {std::string(), FallbackFolder()}) {
            if (!result.failure.empty() && folder.empty()) continue;
            const std::string candidate = FreeUntitledAutoSave(folder);
            std::string why;
            if (candidate.empty()) why = "The document could not be kept: the names for it in " +
                                         (folder.empty() ? std::string("the current folder") : folder) +
                                         " (UNTITLED~.QEL and the names after it) are taken or cannot be made.";
            else if (WriteQuietly(candidate, why)) {
                path = candidate;
                break;
            }
            if (result.failure.empty()) result.failure = why;
        }
        if (path.empty()) {
            result.ok = false;
            return result;
        }
        result.failure.clear();
    } else {
        path = AutoSaveOf(document);
        if (besideWhenTaken && (AutoSaveAwaitsChoice(windows, document) || IsNameBeside(windows.AutoSaveFile(), path)))
            path = SessionFileBeside(windows, path);
        if (path.empty()) {
            result.ok = false;
            result.failure = "The document could not be kept: the names for it (~name (2).QEL and the names after "
                             "it) are taken.";
            return result;
        }
        if (path == AutoSaveOf(document) && AutoSaveAwaitsChoice(windows, document)) {
            SetMessageParam(1, path);
            SetMessageParam(2, std::filesystem::path(document).filename().string());
            result.ok = false;
            result.failure = LoadMessageText(ErrAutoSaveAwaitsChoice);
            return result;
        }
        if (!WriteQuietly(path, result.failure)) {
            result.ok = false;
            return result;
        }
        result.failure.clear();
    }
    // Kept for the user to recover: no longer the file the session may delete.
    if (windows.AutoSaveFile() == path) windows.AutoSaveFile().clear();
    // Named in full: a log or a terminal read later is read from anywhere.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    result.kept = ec ? path : full.string();
    return result;
}

}  // namespace qel
