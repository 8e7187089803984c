// What the model core needs of the windows and the main window. The shell installs
// its implementation; without one (runs without a display) nothing is shown and
// each request is a no-op.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The Equations window and its editor.
class EquationWindowServices {
public:
    virtual ~EquationWindowServices() = default;
    virtual bool Exists() { return false; }
    // The editor goes on showing its selection when it loses the focus.
    virtual void KeepSelectionVisible() {}
    virtual bool IsActiveChild() { return false; }
    virtual void ShowAndBringToFront() {}
    virtual void ReleaseUpdateLock() {}
    virtual void MakeEditorVisibleAndFocus() {}
    // Selects characters start..end and scrolls so the line stands mid-window.
    virtual void SelectAndCenter(int32_t /*start*/, int32_t /*end*/, int32_t /*line*/) {}
    virtual void ShowAndFocus() {}
    // Empties the editor, re-applies the font settings, caret at 0, no selection.
    virtual void ClearForNewModel() {}
    // Line access for rewriting a name in place. Lines are 0-based; positions are
    // offsets into the text with CR LF line ends. -1: no line holds the position.
    virtual int32_t LineFromPosition(int32_t /*position*/) { return -1; }
    virtual int32_t LineStartPosition(int32_t /*line*/) { return 0; }
    virtual std::string LineText(int32_t /*line*/) { return {}; }
    virtual void SetLineText(int32_t /*line*/, const std::string& /*text*/) {}

    // What the compile driver reads and restores. Text is Windows-1252 with CR LF
    // line ends; positions are 0-based offsets into it.
    virtual std::string Text() { return {}; }
    virtual int32_t TextLength() { return 0; }
    virtual void SetText(const std::string& /*text*/) {}
    // Replaces length characters from start (the rest keeps its styles).
    virtual void ReplaceRange(int32_t /*start*/, int32_t /*length*/, const std::string& /*text*/) {}
    virtual int32_t SelectionStart() { return 0; }
    virtual int32_t SelectionLength() { return 0; }
    virtual void SetSelection(int32_t /*start*/, int32_t /*length*/) {}
    // While hidden the selection is not drawn.
    virtual void SetSelectionHidden(bool /*hidden*/) {}
    virtual void SetEditorVisible(bool /*visible*/) {}
    // No repaint until ReleaseUpdateLock.
    virtual void LockUpdates() {}
    virtual int32_t LineCount() { return 0; }
    virtual int32_t FirstVisibleLine() { return 0; }
    // Scrolls so that line stands at the top.
    virtual void ScrollToLine(int32_t /*line*/) {}
    virtual int32_t HorizontalScrollPosition() { return 0; }
    virtual int32_t VerticalScrollPosition() { return 0; }
    virtual void SetScrollPositions(int32_t /*horizontal*/, int32_t /*vertical*/) {}
    virtual void FocusEditor() {}
    virtual void Repaint() {}
    // The edits made between these two calls are undone as one (Replace All).
    virtual void BeginEditGroup() {}
    virtual void EndEditGroup() {}
    // The line-position table: physical line (0-based) begins at position, as the
    // compile driver counted it (line length + 2 for the CR LF).
    virtual void SetLineStart(int32_t /*line*/, int32_t /*position*/) {}
    // Characters first up to (not including) last back to plain black text; last < 0:
    // to the end. The selection is kept.
    virtual void PlainRange(int32_t /*first*/, int32_t /*last*/) {}
    // Characters first up to (not including) last take the colour and style of a
    // comment category (0 plain comment, 1 comment beginning with "!").
    virtual void StyleRange(int32_t /*first*/, int32_t /*last*/, int32_t /*category*/) {}
};

// The main window's menus and captions, and the Debug window it keeps.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Brings the Parametric table to the front with the focus; nothing when it is not
    // open (an error of a table run points at it).
    virtual void ShowAndFocusParametricTable() {}
    // The Help menu: its first six items are the program's, later ones library help entries.
    virtual int32_t HelpMenuItemCount() { return 0; }
    virtual void DeleteLastHelpMenuItem() {}
    // Library help entries: delete the last Help menu item while there are more than 6.
    // Counted once, so a menu that does not shrink cannot keep the loop going.
    virtual void TrimHelpMenu() {
        for (int32_t n = HelpMenuItemCount(); n > 6; --n) DeleteLastHelpMenuItem();
    }
    // Input items of the Diagram window; 0 when it does not exist or has no inputs.
    virtual int32_t DiagramInputCount() { return 0; }
    // Start-up: every entry of the window table (kinds 1 to 19) is emptied.
    virtual void ClearWindowTable() {}
    virtual void SetSaveMenuCaption(const std::string& /*caption*/) {}
    virtual void SetDocumentCaption(const std::string& /*name*/) {}
    // The document's path (empty: untitled), as page headers and saved files name it.
    virtual std::string DocumentFile() { return {}; }
    virtual void FreeDebugWindow() {}
    // The Formatted Equations window (kind 5) is closed when it is open.
    virtual void CloseFormattedWindow() {}
    // The Debug window (kind 19): created when not open and entered in the window
    // table, put in mode (0 under- and overspecified equation sets, 1 constrained
    // variables, 2 Check Units) for the module at moduleIndex in ModuleList (0 = the
    // main program), shown, brought to the front and repainted.
    virtual void ShowDebugWindow(int32_t /*mode*/, int32_t /*moduleIndex*/) {}
    virtual bool DebugWindowOpen() { return false; }
    virtual void BringDebugWindowToFront() {}
};

EquationWindowServices& EquationWindow();
MainWindowServices& MainWindow();
// nullptr restores the display-less behaviour.
void InstallEquationWindowServices(EquationWindowServices* services);
void InstallMainWindowServices(MainWindowServices* services);

// The child window activated last; opaque to the model core. Message boxes clear it
// while they are open.
extern void* ActiveChildWindow;

}  // namespace qel
