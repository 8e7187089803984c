// The global error state, the message table lookup and the message boxes through
// which every error is shown.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/errors/MessageIds.h"

namespace qel {

// 0 = no error; > 0 the id of the message that describes the error; < 0 a warning.
extern int32_t ErrorCode;
// The composed text of the current message (at most 255 characters).
extern std::string MessageText;
// Texts for %%1 to %%4 (index 1..4; at most 120 characters each).
extern std::array<std::string, 5> MessageParams;
extern int32_t LastBeepTick;
// 1 while the line being compiled comes from the diagram's input values.
extern uint8_t CompilingDiagramInput;

// The kind of a message box: icon and buttons.
enum TMessageKind : int32_t {
    mkError = 0,           // error, OK
    mkInformation = 1,     // information, OK
    mkWarningOKCancel = 2, // warning, OK Cancel
    mkErrorYesNo = 3,      // error, Yes No
    mkWarning = 4,         // warning, OK
    mkQuestion = 5,        // information, Yes No
    mkWarningYesNo = 6,    // warning, Yes No
    mkYesNoAll = 7         // information, Yes No All
};

// Loads message id and fills %%1..%%4 in one left-to-right pass; group is ignored.
void LoadMessageText(int32_t group, int32_t id, std::string& text);
std::string LoadMessageText(int32_t id);
// Replaces %%1..%%4 of a text by MessageParams, left to right; the result is cut to 255.
std::string FillMessagePlaceholders(const std::string& source);
// The most characters a message parameter keeps.
inline constexpr std::size_t MessageParamMax = 120;
// Sets MessageParams[n] (cut to MessageParamMax characters).
void SetMessageParam(int n, const std::string& text);
// Modal box; returns the button result (OK 1, Cancel 2, Yes 6, No 7, All 8).
int32_t ShowMessageDialog(const std::string& text, TMessageKind kind, bool beep);
// The same for a question about a subject of its own: F1 in the box opens the help
// topic named (HelpTopicName), not the page of the window that asked.
int32_t ShowMessageDialog(const std::string& text, TMessageKind kind, bool beep, const std::string& helpTopic);
// The text of an I/O result code of a file written or read: access denied (for a
// path that names a folder, device, pipe or socket: what it is instead), disk
// full, a folder that takes no new files (naming the folder of path), a file too large
// to be read (naming path), a link to nothing or a missing folder (named), or the
// system's words for the error with the code.
std::string IOErrorText(int32_t code, const std::string& path = {});
void ShowIOErrorMessage(int32_t code, const std::string& path = {});
// "The file NAME cannot be written: " and the text of the I/O code of a save (path:
// the file as found, when the name was written otherwise).
std::string FileWriteErrorText(const std::string& name, int32_t code, const std::string& path = {});
// The same message left in ErrorCode instead of shown.
void SetIOError(int32_t code, const std::string& path);
// The I/O error number shown in messages for a host errno value when a file is read:
// the DOS-style ones (2 file not found, 3 path not found, 4 too many open files, 5
// access denied), so that a message reads the same on every system; any other value
// plus 100, as the writers give it (core/base/WholeFiles.h).
int32_t IOErrorNumber(int err);
void ThrottledBeep();
void CheckUserAbort();
// The text the box for an error or warning code shows: the composed MessageText for
// ErrComposedText and WarnComposed, else the message of the code's absolute value;
// while diagram input is compiled, the input line comes first. The detail set for
// the code follows. In an unattended run, where nobody answers, a closing question
// of the message is left out.
std::string ErrorBoxText(int32_t code);
// A detail for the message of code (which block of equations failed, and how): what
// ErrorBoxText adds to that message until ClearErrorState or another detail.
void SetErrorDetail(int32_t code, const std::string& detail);
// The detail set for code; empty when there is none.
std::string ErrorDetailOf(int32_t code);
// The message text without a closing question ("... continue?").
std::string WithoutClosingQuestion(const std::string& text);
// Shows message id (its absolute value) for an error located at start..end on line
// of the Equations text; line <= 0: no position; -4: in the Parametric table.
void ReportEquationError(int32_t id, int32_t start, int32_t end, int32_t line);

// Sets an error state aside for a quiet sub-task (a conversion, a probe of the
// model): it starts with no error, Code() is what the sub-task left, and the error
// state as it was, code, text and parameters, comes back when the scope ends.
class TErrorStateAside {
public:
    TErrorStateAside();
    ~TErrorStateAside();
    TErrorStateAside(const TErrorStateAside&) = delete;
    TErrorStateAside& operator=(const TErrorStateAside&) = delete;
    // The error the sub-task left so far (0 none).
    int32_t Code() const;

private:
    int32_t code_;
    std::string text_;
    std::array<std::string, 5> params_;
};

// Sets ErrorCode and MessageText to message id (a common shorthand of callers).
void SetError(int32_t id);
// Clears the error state (tests and commands starting).
void ClearErrorState();

}  // namespace qel
