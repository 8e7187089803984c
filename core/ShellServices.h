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
};

// The main window and the child windows that the model reset touches.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    virtual bool ParametricTableOpen() { return false; }
    virtual void ShowAndFocusParametricTable() {}
    // Library help entries: delete the last Help menu item while there are more than 6.
    virtual void TrimHelpMenu() {}
    virtual void ResetDiagramWindow() {}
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
