// The Equations window (kind 1): its editor inside an MDI child window, the
// services through which the compile driver reads the text, styles comments and
// selects an error, and the Edit and Search commands on the editor.
#pragma once
#include <QTextCursor>
#include "windows/EquationTextBuffer.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class EquationEditor;
class EquationForm;
class SearchDialogs;

// The text buffer behind the editor: every change the program makes to it is
// shown in the widget as well.
class EquationFormModel : public EquationTextBuffer {
public:
    explicit EquationFormModel(EquationForm& window) : window_(window) {}

    bool IsActiveChild() override;
    void ShowAndBringToFront() override;
    void ShowAndFocus() override;
    void MakeEditorVisibleAndFocus() override;
    void SelectAndCenter(int32_t start, int32_t end, int32_t line) override;
    void ClearForNewModel() override;
    void SetText(const std::string& text) override;
    void ReplaceRange(int32_t start, int32_t length, const std::string& text) override;
    void SetSelection(int32_t start, int32_t length) override;
    void SetSelectionHidden(bool hidden) override;
    void KeepSelectionVisible() override;
    void SetEditorVisible(bool visible) override;
    void LockUpdates() override;
    void ReleaseUpdateLock() override;
    int32_t FirstVisibleLine() override;
    void ScrollToLine(int32_t line) override;
    void FocusEditor() override;
    void Repaint() override;
    void BeginEditGroup() override;
    void EndEditGroup() override;

private:
    EquationForm& window_;
    QTextCursor editGroup_;
};

class EquationForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit EquationForm(QWidget* parent = nullptr);
    ~EquationForm() override;

    EquationEditor* Editor() const { return editor_; }
    EquationFormModel& Model() { return model_; }
    // The Find and Replace dialogs the window searches with.
    void SetSearchDialogs(SearchDialogs* dialogs) { search_ = dialogs; }

    bool CanUndo() const override;
    void Undo() override;
    bool CanCut() const override { return HasSelection(); }
    void Cut() override;
    // A distributable program gives its equations neither to the clipboard nor from it.
    bool CanCopy() const override;
    void Copy() override;
    bool CanPaste() const override;
    void Paste() override;
    bool CanClear() const override { return HasSelection(); }
    void Clear() override;
    bool CanSelectAll() const override { return true; }
    void SelectAll() override;
    bool CanFind() const override { return search_ != nullptr; }
    void Find() override;
    bool CanReplace() const override { return search_ != nullptr; }
    void Replace() override;
    bool CanFindNext() const override { return search_ != nullptr; }
    void FindNext() override;
    std::string CommandCaption(WindowCommand command) const override;

protected:
    void OnActivated() override;

private:
    bool HasSelection() const;

    EquationFormModel model_;
    EquationEditor* editor_ = nullptr;
    SearchDialogs* search_ = nullptr;
};

}  // namespace qel
