/*
 * Turns error ids and I/O result codes into finished message text, shows it in modal boxes, and
 * keeps the global error state. Text flows from the sorted message table through placeholder
 * filling with MessageParams, so a caller sets the parameters before it loads a message. I/O codes
 * first pass through PrepareIOError, which picks the message id and sets its parameters, or
 * returns 0 for a disk-full text composed here. ReportEquationError builds on ErrorBoxText,
 * selects the faulty text in the equations editor and then opens the box. TErrorStateAside saves
 * and restores the shared globals around a sub-task.
 */
#include "core/errors/ErrorState.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include "core/base/WholeFiles.h"
#include "core/errors/Fault.h"
#include "core/errors/MessageTable.h"
#include "core/errors/NotSolvingMessages.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "platform/Platform.h"

namespace qel {

int32_t ErrorCode = 0;
std::string MessageText;
// Five slots, so that the digit of %%1 to %%4 is the index itself; SetMessageParam never writes
// slot 0.
std::array<std::string, 5> MessageParams;
// Holds the bits of an unsigned tick count; 0 means that no beep has sounded yet.
int32_t LastBeepTick = 0;
uint8_t CompilingDiagramInput = 0;

// Binary search, so kMessageTable must stay sorted by ascending id; an entry out of order can
// become unfindable. An id that is not in the table gives nullptr.
const char* FindMessage(int32_t id) {
    const MessageEntry* begin = kMessageTable;
    const MessageEntry* end = kMessageTable + kMessageTableSize;
    auto it = std::lower_bound(begin, end, id, [](const MessageEntry& e, int32_t v) { return e.id < v; });
    return (it != end && it->id == id) ? it->text : nullptr;
}

void LoadMessageText(int32_t /*group*/, int32_t id, std::string& text) { text = LoadMessageText(id, MessageParams); }

// An unknown id gives an empty text, not an error. The raw text is cut before filling and the
// result is cut again, since parameters can lengthen it.
std::string LoadMessageText(int32_t id, const std::array<std::string, 5>& params) {
    const char* raw = FindMessage(id);
    std::string source = raw ? raw : "";
    CutText(source);
    return FillMessagePlaceholders(source, params);
}

std::string FillMessagePlaceholders(const std::string& source) { return FillMessagePlaceholders(source, MessageParams); }

std::string FillMessagePlaceholders(const std::string& source, const std::array<std::string, 5>& params) {
    // One left-to-right pass: inserted parameter text is never scanned again, so a
    // parameter that itself holds "%%1" cannot make the fill loop forever.
    std::string out;
    std::size_t i = 0;
    while (i < source.size()) {
        // The bound i + 2 < size keeps the digit inside the text. Anything else, such as %%5 or a
        // lone %, is copied one character at a time: with parameter 1 set to "x", "%%%1" gives
        // "%x", because the match starts at the second %.
        if (source[i] == '%' && i + 2 < source.size() && source[i + 1] == '%' &&
            source[i + 2] >= '1' && source[i + 2] <= '4') {
            out += params[source[i + 2] - '0'];
            i += 3;
        } else {
            out += source[i++];
        }
    }
    CutText(out);
    return out;
}

std::string LoadMessageText(int32_t id) {
    std::string text;
    LoadMessageText(0, id, text);
    return text;
}

void SetMessageParam(int n, const std::string& text) {
    // A number outside 1 to 4 is ignored without an error.
    if (n >= 1 && n <= 4) MessageParams[n] = CutCopy(text, MessageParamMax);
}

int32_t ShowMessageDialog(const std::string& text, TMessageKind kind, bool beep) {
    return ShowMessageDialogFor(0, text, kind, beep, {});
}

int32_t ShowMessageDialog(const std::string& text, TMessageKind kind, bool beep, const std::string& helpTopic) {
    return ShowMessageDialogFor(0, text, kind, beep, helpTopic);
}

// All the dialog overloads end here. The kind fixes both icon and buttons, and the return value is
// the button result of the platform's box.
int32_t ShowMessageDialogFor(int32_t messageId, const std::string& text, TMessageKind kind, bool beep,
                             const std::string& helpTopic) {
    using namespace platform;
    if (beep) ThrottledBeep();
    MessageBoxRequest request;
    request.text = CutCopy(text);
    request.messageId = messageId;
    if (IsNotSolvingMessage(messageId)) request.helpNote = FindMessage(MsgNotSolvingHelpNote);
    request.helpTopic = helpTopic;
    switch (kind) {
        case mkError: request.icon = MessageIcon::Error; request.buttons = MessageButtons::OK; break;
        case mkInformation: request.icon = MessageIcon::Information; request.buttons = MessageButtons::OK; break;
        case mkWarningOKCancel: request.icon = MessageIcon::Warning; request.buttons = MessageButtons::OKCancel; break;
        case mkErrorYesNo: request.icon = MessageIcon::Error; request.buttons = MessageButtons::YesNo; break;
        case mkWarning: request.icon = MessageIcon::Warning; request.buttons = MessageButtons::OK; break;
        case mkQuestion: request.icon = MessageIcon::Information; request.buttons = MessageButtons::YesNo; break;
        case mkWarningYesNo: request.icon = MessageIcon::Warning; request.buttons = MessageButtons::YesNo; break;
        case mkYesNoAll: request.icon = MessageIcon::Information; request.buttons = MessageButtons::YesNoAll; break;
        default: request.icon = MessageIcon::Information; request.buttons = MessageButtons::OK; break;
    }
    // Runs before ActiveChildWindow is saved, so a change made by a pending message is the one
    // restored after the box.
    Messages().ProcessPendingMessages();
    // No child window counts as active while the box is open.
    void* savedActive = ActiveChildWindow;
    ActiveChildWindow = nullptr;
    int32_t result = Messages().ShowMessageBox(request);
    ActiveChildWindow = savedActive;
    return result;
}

// PrepareIOError undoes this mapping. The offset of 100 keeps other errno values apart from the
// small DOS-style numbers: EIO, errno 5, becomes 105, while a plain 5 means access denied.
int32_t IOErrorNumber(int err) {
    switch (err) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EMFILE: return 4;
        case EACCES: case EPERM: case EISDIR: return 5;
        case EFBIG: return IoFileTooLarge;
        case 0: return 0;
        default: return 100 + err;
    }
}

namespace {

// A path refused because it names no file (a link is followed): the message says
// what it is instead, for "access denied" would send the user after permissions.
bool NotAFile(const std::string& path) {
    struct stat info {};
    // Because stat follows links, a link to a folder counts as a folder. An empty path, a failed
    // stat or a regular file gives false and leaves the message parameters untouched.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
    const char* kind = S_ISDIR(info.st_mode)                          ? "a folder"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISFIFO(info.st_mode)                       ? "a pipe"
                       : S_ISSOCK(info.st_mode)                       ? "a socket"
                                                                      : "a special file";
    SetMessageParam(1, path);
    SetMessageParam(2, kind);
    return true;
}

// A code of "no such file" for a path: a link whose target is missing, or a folder
// that does not exist, named; 0 when the path tells nothing more.
int32_t PrepareMissingPath(int32_t code, const std::string& path) {
    struct stat info {};
    // A path that can be reached after all has nothing missing to name.
    if (path.empty() || ::stat(path.c_str(), &info) == 0) return 0;
    std::error_code ec;
    // The stat above followed the link and failed; is_symlink looks at the link itself, so true
    // here means that its target cannot be reached.
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        SetMessageParam(1, path);
        SetMessageParam(2, ec ? std::string("a file") : target.string());
        SetMessageParam(3, std::to_string(code));
        return ErrLinkTargetMissing;
    }
    // For /a/b/c.txt with no /a/b, the message names /a/b. A bare file name has an empty parent
    // and falls through to 0.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        SetMessageParam(1, folder.string());
        SetMessageParam(2, std::to_string(code));
        return ErrFolderMissing;
    }
    return 0;
}

// The message id of an I/O result code with its placeholders set; 0 for a full disk,
// whose text is composed.
int32_t PrepareIOError(int32_t code, const std::string& path) {
    // The code is the default for parameter 1, which DiskFullText and the ErrUnexpectedIO message
    // rely on; the other branches overwrite it where their message needs a name instead.
    SetMessageParam(1, CutCopy(std::to_string(code), 15));
    // Must come before the plain access-denied case, which would otherwise hide what the path
    // really is.
    if (code == 5 && NotAFile(path)) return ErrNotAFile;
    if (code == 5) return ErrAccessDenied;
    if (code == 0 || code == 101) return 0;
    if (code == IoFolderNotWritable) {
        const std::size_t slash = path.find_last_of('/');
        // The folder part of the path: "/a/x.txt" gives "/a", "/x.txt" keeps the root "/", and a
        // name without a slash gives ".".
        SetMessageParam(1, slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash));
        return ErrFolderNotWritable;
    }
    if (code == IoFileTooLarge || code == IoBeyondReadLimit) {
        SetMessageParam(1, path.empty() ? std::string("The file") : path);
        // The shift by 20 turns bytes into whole mebibytes.
        SetMessageParam(2, std::to_string(MaxFileReadBytes >> 20));
        return code == IoFileTooLarge ? ErrFileTooLarge : ErrFileBeyondReadLimit;
    }
    if (code == IoFileSizeLimit) {
        SetMessageParam(1, path.empty() ? std::string("The file") : path);
        return ErrFileSizeLimit;
    }
    // Only a more exact message ends the search here; on 0 the code goes on to the system's words
    // below.
    if (code == 2 || code == 3)
        if (const int32_t id = PrepareMissingPath(code, path)) return id;
    // The other codes are the system's error numbers (plus 100): named by its words.
    const int err = code == 2   ? ENOENT
                    : code == 3 ? ENOTDIR
                    : code == 4 ? EMFILE
                    : code > 100 && code < 1000 ? code - 100
                                                : 0;
    if (err == 0) return ErrUnexpectedIO;
    // Parameter 1 changes from the code to its words, and the code moves to parameter 2. Code 105,
    // for example, gives the text of errno 5.
    SetMessageParam(1, std::strerror(err));
    SetMessageParam(2, std::to_string(code));
    return ErrIOReason;
}

// Valid only right after PrepareIOError has returned 0, while parameter 1 still holds the code.
std::string DiskFullText() { return "The file could not be written (I/O error " + MessageParams[1] + "):  Disk full"; }

}  // namespace

std::string IOErrorText(int32_t code, const std::string& path) {
    const int32_t id = PrepareIOError(code, path);
    return id != 0 ? LoadMessageText(id) : DiskFullText();
}

std::string FileWriteErrorText(const std::string& name, int32_t code, const std::string& path) {
    return "The file " + name + " cannot be written: " + IOErrorText(code, path.empty() ? name : path);
}

void ShowIOErrorMessage(int32_t code, const std::string& path) {
    ShowMessageDialog(IOErrorText(code, path), mkError, true);
}

// Disk full has no message id, so its text goes into MessageText under ErrComposedText, the code
// for which ErrorBoxText shows MessageText as it stands.
void SetIOError(int32_t code, const std::string& path) {
    if (const int32_t id = PrepareIOError(code, path)) return SetError(id);
    MessageText = DiskFullText();
    ErrorCode = ErrComposedText;
}

void ThrottledBeep() {
    uint32_t now = platform::Ticks().TickCount();
    // Both ticks are widened as unsigned values, so a stored tick that looks negative still
    // compares correctly. After a beep at 5000, a call at 5800 stays silent and one at 6001
    // sounds. When the counter wraps, the difference is negative and its size is used.
    int64_t elapsed = static_cast<int64_t>(now) - static_cast<int64_t>(static_cast<uint32_t>(LastBeepTick));
    if (elapsed < 0) elapsed = -elapsed;
    if (LastBeepTick == 0 || elapsed > 1000) {
        platform::SoundOut().MessageBeep(25);
        LastBeepTick = static_cast<int32_t>(now);
    }
}

// Turns a pending abort request into ErrCancelled, which ReportEquationError passes over without a
// box. AbortRequested itself is left set.
void CheckUserAbort() {
    if (AbortRequested) {
        ErrorCode = ErrCancelled;
        if (CurrentModule) CurrentModule->LastEquation = nullptr;
    }
}

namespace {

// There is one slot for a detail: a new one replaces the last, whatever its code.
int32_t detailCode = 0;
std::string detailText;

}  // namespace

// ErrorBoxText asks with the absolute value of its code, so the detail has to be stored under the
// positive id.
void SetErrorDetail(int32_t code, const std::string& detail) {
    detailCode = code;
    detailText = detail;
}

std::string ErrorDetailOf(int32_t code) { return code == detailCode ? detailText : std::string(); }

std::string WithoutClosingQuestion(const std::string& text) {
    if (text.empty() || text.back() != '?') return text;
    // The question is taken to start after the last period followed by two spaces: "Units differ.
    // Continue?" becomes "Units differ.". Without that separator the whole text stays, question
    // included.
    const std::size_t end = text.rfind(".  ");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

std::string ErrorBoxText(int32_t code) {
    const int32_t id = code < 0 ? -code : code;
    std::string text = (id == ErrComposedText || id == -WarnComposed) ? MessageText : LoadMessageText(id);
    if (CompilingDiagramInput && id != ErrComposedText) text = CutCopy(MessageText + ".  " + text);
    // Has to precede the detail, since the question is recognised only when the question mark ends
    // the text.
    if (AutomationRun) text = WithoutClosingQuestion(text);
    // Added after the cutting, so the detail does not use up the message's length.
    if (const std::string detail = ErrorDetailOf(id); !detail.empty()) text += "\n" + detail;
    return text;
}

void ReportEquationError(int32_t id, int32_t start, int32_t end, int32_t line) {
    EquationWindowServices& equations = EquationWindow();
    equations.KeepSelectionVisible();
    if (id < 0) id = -id;
    TMessageKind kind = mkError;
    // A composed warning takes its position from ErrorEquation, not from the arguments; without
    // such an equation no position is shown.
    if (id == -WarnComposed) {
        if (!Preferences.ShowWarnings) return;
        kind = mkInformation;
        if (ErrorEquation) {
            start = ErrorEquation->TextStart;
            end = ErrorEquation->TextEnd;
            line = ErrorEquation->Line;
        } else {
            line = 0;
        }
    }
    if (id == ErrCancelled) return;
    std::string text = ErrorBoxText(id);
    // Out of memory shows its box at once and leaves the editor alone.
    if (id == ErrOutOfMemory) {
        if (!AutomationRun) ShowMessageDialog(text, mkError, true);
        return;
    }
    // Also clears the -4 of the Parametric table, so no window is brought forward after the box.
    if (LoadingFile || Distributable) line = 0;
    // The text is selected before the box opens, so the user sees the place while reading the
    // message. This also happens in an unattended run, where only the box and the focus changes
    // after it are left out.
    if (line > 0 && !LoadingFile && !CompilingDiagramInput && equations.Exists()) {
        if (!equations.IsActiveChild()) equations.ShowAndBringToFront();
        equations.ReleaseUpdateLock();
        equations.MakeEditorVisibleAndFocus();
        equations.SelectAndCenter(start, end, line);
    }
    bool sound = id != -WarnComposed;
    if (id == ErrConstrained) kind = mkInformation;
    if (!AutomationRun) {
        ShowMessageDialogFor(id, text, kind, sound);
        if (line > 0 && !CompilingDiagramInput) {
            equations.ShowAndFocus();
        } else if (line == -4) {
            MainWindow().ShowAndFocusParametricTable();
        }
    }
}

void SetError(int32_t id) { RaiseFault(TFault(id)); }

// The members copy the globals before the body clears the code. MessageText and the parameters
// keep their values until the sub-task changes them.
TErrorStateAside::TErrorStateAside() : code_(ErrorCode), text_(MessageText), params_(MessageParams) {
    ErrorCode = 0;
}

// Whatever error the sub-task left is dropped here, so Code() has to be read before the scope
// ends.
TErrorStateAside::~TErrorStateAside() {
    ErrorCode = code_;
    MessageText = std::move(text_);
    MessageParams = std::move(params_);
}

int32_t TErrorStateAside::Code() const { return ErrorCode; }

void ClearErrorState() {
    ErrorCode = 0;
    MessageText.clear();
    for (auto& p : MessageParams) p.clear();
    // Code 0 with an empty text stands for no detail, so one from an earlier command cannot be
    // added to a later message.
    SetErrorDetail(0, {});
}

}  // namespace qel
