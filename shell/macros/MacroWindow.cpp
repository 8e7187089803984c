/*
 * Holds the one macro window and its lines, which the recorder appends to, the view's edits
 * replace, and playing and saving read. Opening a window turns recording on and dropping it turns
 * recording off. Playing hands a copy of the lines to RunMacro with recording off for that time.
 * The lines kept here are what is played and saved; a view is optional and is told of appended
 * lines and of the line to select.
 */
#include "shell/macros/MacroWindow.h"

#include <cerrno>
#include <filesystem>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "shell/MainWindowState.h"
#include "shell/TextOutputFile.h"
#include "shell/macros/MacroRun.h"
#include "solver/CalculationGlobals.h"

namespace qel {

// Set once a macro file has been opened; DropMacroWindow leaves it, so the name outlasts the
// window.
std::string MacroFileName;

namespace {

// Owns the window. The pointers that MacroWindow and OpenMacroWindow return are borrowed and end
// when another window is opened or this one is dropped.
std::unique_ptr<TMacroWindow> TheWindow;

constexpr const char* MacroFilter = "QEL Macro Files (*.vuv)|*.vuv|Text Files (*.txt)|*.txt|All Files (*.*)|*";

// The macro file's text: one line each, ended as the program's text files are.
std::string MacroFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Recording is off while the memo plays and on again afterwards (the window records
// while it is open), and the run has ended, whatever it did.
class PlayScope {
public:
    PlayScope() : recording_(MacroRecording, 0) {}
    // RunMacro sets MacroExecuting to 1 for the window's lines and leaves it so; it is cleared
    // here, even when an exception ends the run. This body runs before recording_ is destroyed, so
    // the run counts as ended before recording comes back.
    ~PlayScope() { MacroExecuting = 0; }
    PlayScope(const PlayScope&) = delete;
    PlayScope& operator=(const PlayScope&) = delete;

private:
    TRunFlagScope recording_;
};

}  // namespace

TMacroWindow::TMacroWindow(std::string fileName, std::vector<std::string> lines)
    : fileName_(std::move(fileName)), lines_(std::move(lines)) {}

std::string TMacroWindow::Caption() const {
    SetMessageParam(1, fileName_);
    return LoadMessageText(MsgMacroWindowCaption);
}

std::string TMacroWindow::Text() const {
    std::string text;
    // The line feed stands between lines, with none after the last. SelectLine counts its
    // positions by this layout, so the two must change together.
    for (std::size_t k = 0; k < lines_.size(); ++k) text += (k ? "\n" : "") + lines_[k];
    return text;
}

void TMacroWindow::Append(const std::string& line) {
    lines_.push_back(line);
    modified_ = true;
    if (view_) view_->LineAppended(line);
}

void TMacroWindow::TextEdited(const std::string& text) {
    lines_.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines_.push_back(text.substr(start, end - start));
    // What follows the last line feed is a line only when it is not empty: "a\nb" and "a\nb\n"
    // both give two lines.
    if (start < text.size()) lines_.push_back(text.substr(start));
    // A carriage return left from a CR LF is removed, as MacroFileText adds its own line end on
    // saving.
    for (std::string& line : lines_)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    modified_ = true;
}

void TMacroWindow::SelectLine(int32_t n) {
    if (!view_ || n < 0 || n >= static_cast<int32_t>(lines_.size())) return;
    int32_t start = 0;
    for (int32_t k = 0; k < n; ++k) start += static_cast<int32_t>(lines_[static_cast<std::size_t>(k)].size()) + 1;
    view_->SelectText(start, static_cast<int32_t>(lines_[static_cast<std::size_t>(n)].size()));
}

void TMacroWindow::Play(MacroHost& host) {
    TMacroRequest request;
    request.name = MacroWindowName;
    // The run may change the memo's lines (a recorder of a dialog it opens): it plays
    // the lines as they were when Play was pressed.
    request.windowLines = lines_;
    request.logPath = platform::JoinPath(ProgramDir, "QELMacro.log");
    request.showFailedLine = [this](int32_t line) { SelectLine(line); };
    // Needs a name to last until RunMacro returns; an unnamed object would end at once and turn
    // recording on again during the run.
    const PlayScope playing;
    RunMacro(host, request);
}

// True means that the window may close, not that the file was written: any answer but Yes also
// gives true and leaves modified_ set. Only a failed write gives false.
bool TMacroWindow::SaveIfChanged() {
    if (!modified_) return true;
    platform::MessageBoxRequest question;
    question.text = "Save macro in file " + fileName_ + "?";
    question.icon = platform::MessageIcon::Question;
    question.buttons = platform::MessageButtons::YesNo;
    question.helpTopic = HelpTopicName(HelpTopic::MacroWindow);
    if (platform::Messages().ShowMessageBox(question) != platform::mrYes) return true;
    if (!WriteOrAppendTextFile(platform::WriteFileName(fileName_), MacroFileText(lines_), false)) return false;
    modified_ = false;
    return true;
}

TMacroWindow* MacroWindow() { return TheWindow.get(); }

// "run1" becomes "run1.vuv", while "run1.txt" keeps its name.
std::string MacroFileWithExtension(const std::string& name) {
    return platform::UpperExtension(name).empty() ? name + ".vuv" : name;
}

// The file is read into a local list before anything shared changes, so a failed read leaves the
// earlier window, its file name and the recording as they were. A name without a file opens an
// empty memo.
TMacroWindow* OpenMacroWindow(const std::string& fileName) {
    const std::string name = MacroFileWithExtension(fileName);
    const std::string resolved = platform::ResolveFileName(name);
    std::vector<std::string> lines;
    std::error_code ec;
    if (std::filesystem::exists(resolved, ec)) {
        // A file that is there but cannot be read would be replaced by the empty memo.
        if (const TFileRead read = ReadMacroFile(resolved, lines); read != TFileRead::Read) {
            // The read error is only shown, not left for callers in the error state, so the
            // message must be displayed while aside exists.
            const TErrorStateAside aside;
            SetMacroReadError(read, name, resolved);
            ShowMessageDialog(MessageText, mkError, true);
            return nullptr;
        }
    }
    MacroFileName = name;
    // Replaces a window that is still open without asking about its changes; CloseMacroWindow has
    // to come first where they matter.
    TheWindow = std::make_unique<TMacroWindow>(name, std::move(lines));
    MacroRecording = 1;
    return TheWindow.get();
}

// After a failed save the window stays open and recording goes on, so the lines are not lost.
bool CloseMacroWindow() {
    if (TheWindow && !TheWindow->SaveIfChanged()) return false;
    DropMacroWindow();
    return true;
}

void DropMacroWindow() {
    TheWindow.reset();
    MacroRecording = 0;
}

std::string ChooseMacroFile() {
    platform::FileDialogRequest request;
    request.title = "Enter filename of new or existing macro file";
    request.filter = MacroFilter;
    request.defaultExtension = "vuv";
    request.initialFolder = DirectoryList[2];
    const auto chosen = platform::Files().OpenFiles(request);
    // An empty result means that nothing was chosen. Callers must test for it, as OpenMacroWindow
    // would add the extension to the empty name.
    if (!chosen || chosen->files.empty()) return {};
    return MacroFileWithExtension(chosen->files.front());
}

std::string MacroMenuCaption() {
    return LoadMessageText(MacroRecording ? MsgCloseMacroCaption : MsgOpenMacroCaption);
}

void InstallMacroRecorder() {
    // The sink looks up TheWindow for each line instead of holding a pointer, so it can stay
    // installed while windows come and go; without a window the line is dropped.
    MacroLineSink = [](const std::string& line) {
        if (TheWindow) TheWindow->Append(line);
    };
}

}  // namespace qel
