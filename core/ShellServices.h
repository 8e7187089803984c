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
};

// The main window and the child windows that the model reset touches.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    virtual bool ParametricTableOpen() { return false; }
    virtual void ShowAndFocusParametricTable() {}
    // The Help menu: its first six items are the program's, later ones library help entries.
    virtual int32_t HelpMenuItemCount() { return 0; }
    virtual void DeleteLastHelpMenuItem() {}
    // Library help entries: delete the last Help menu item while there are more than 6.
    // Counted once, so a menu that does not shrink cannot keep the loop going.
    virtual void TrimHelpMenu() {
        for (int32_t n = HelpMenuItemCount(); n > 6; --n) DeleteLastHelpMenuItem();
    }
    virtual void ResetDiagramWindow() {}
    // Input items of the Diagram window; 0 when it does not exist or has no inputs.
    virtual int32_t DiagramInputCount() { return 0; }
    // Start-up: every entry of the window table (kinds 1 to 19) is emptied.
    virtual void ClearWindowTable() {}
    virtual void SetSaveMenuCaption(const std::string& /*caption*/) {}
    virtual void SetDocumentCaption(const std::string& /*name*/) {}
    virtual void FreeTableWindows() {}
    virtual void DisposePlotWindows() {}
    // Solution, Residuals, Formatted windows hidden; plots closed; Debug window released.
    virtual void ResetResultWindows() {}
    virtual void FreeDebugWindow() {}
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
