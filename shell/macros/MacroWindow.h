// The Macro window without its display: the lines of the macro being written, which
// every command appends to while recording is on, the user's own edits, Play, and
// the file the macro is saved to when the window closes. File > "Open or Create
// Macro File" opens it (recording starts) and, used again, closes it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class MacroHost;

// The file the Macro window saves to.
extern std::string MacroFileName;

// What the display does for the model.
class MacroWindowView {
public:
    virtual ~MacroWindowView() = default;
    // A line was added at the end of the memo.
    virtual void LineAppended(const std::string& line) = 0;
    // Selects characters of the memo's text (lines joined by one line end each).
    virtual void SelectText(int32_t start, int32_t length) = 0;
};

class TMacroWindow {
public:
    TMacroWindow(std::string fileName, std::vector<std::string> lines);

    void SetView(MacroWindowView* view) { view_ = view; }
    const std::string& FileName() const { return fileName_; }
    // Message 538 with the file name.
    std::string Caption() const;

    const std::vector<std::string>& Lines() const { return lines_; }
    // The memo's text: its lines joined by "\n".
    std::string Text() const;
    bool Modified() const { return modified_; }

    // A recorded line at the end; the memo counts as changed.
    void Append(const std::string& line);
    // The user typed: the memo now holds text (lines separated by "\n").
    void TextEdited(const std::string& text);
    // Selects line n (0-based) of the memo.
    void SelectLine(int32_t n);

    // Runs the memo's lines as a macro. Nothing is recorded while it plays; recording
    // goes on afterwards. A failing line is selected and its message shown.
    void Play(MacroHost& host);

    // Closing: when the memo changed, asks "Save macro in file ...?"; Yes writes it.
    // False when the file could not be written (the message has been shown): the
    // window stays open and keeps its lines.
    bool SaveIfChanged();

private:
    std::string fileName_;
    std::vector<std::string> lines_;
    bool modified_ = false;
    MacroWindowView* view_ = nullptr;
};

// The one Macro window, or nullptr.
TMacroWindow* MacroWindow();

// A name without extension gets ".vuv".
std::string MacroFileWithExtension(const std::string& name);

// Creates the Macro window for a file (its lines loaded when it exists; a file that
// exists and cannot be read is reported and nothing is created: nullptr) and turns
// recording on. A window before it is dropped without a question: callers close it
// first.
TMacroWindow* OpenMacroWindow(const std::string& fileName);
// Ends recording: asks to save a changed memo, then frees the window. False when the
// window stays (its file could not be written).
bool CloseMacroWindow();

// Ends recording at once, the memo's lines dropped: the program ends, its question
// about them answered.
void DropMacroWindow();

// The File menu's command while no macro is recorded asks for the file (the macro
// folder first): its name with ".vuv" when it has no extension; empty when cancelled.
std::string ChooseMacroFile();

// The menu item's caption: "Close Macro" while recording, else "Open or Create Macro".
std::string MacroMenuCaption();

// Puts the Macro window in MacroLineSink, so that every recorded line reaches it.
void InstallMacroRecorder();

}  // namespace qel
