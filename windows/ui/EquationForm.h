// The Equations window (kind 1): its editor inside an MDI child window, and the
// services through which the compile driver reads the text, styles comments and
// selects an error.
#pragma once
#include <QTextCursor>
#include "windows/EquationTextBuffer.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class EquationEditor;
class EquationForm;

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

protected:
    void OnActivated() override;

private:
    EquationFormModel model_;
    EquationEditor* editor_ = nullptr;
};

}  // namespace qel
