// The Solution window (kind 2): the values of the model's variables drawn by their
// display codes, with selection, the format dialog, Copy (text and picture), Select
// All, Undo of the last format change and Save Solution. Its content and rules are
// in windows/SolutionContent and windows/FormatSelection; this draws them.
#pragma once
#include <QRect>
#include <functional>
#include <string>
#include <vector>
#include "windows/FormatSelection.h"
#include "windows/SolutionContent.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class ReportView;
class FormatSolnDlg;

class SolutionForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit SolutionForm(QWidget* parent = nullptr);

    ReportView* View() const { return view_; }
    void SetCaption(const std::string& caption);
    const std::string& CurrentCaption() const { return caption_; }
    void SetElapsed(uint32_t ms) { elapsedMs_ = ms; }

    // Lays the content out again and repaints.
    void Refresh();
    const TSolutionLayout& Layout() const { return layout_; }
    // Where each item of the layout was drawn last (content coordinates).
    QRect ItemRect(std::size_t item) const;

    // Edit menu operations. Undo takes back the last format change (there may be none);
    // Select All selects the items in view; Copy gives the text and the picture.
    bool CanUndo() const override { return true; }
    void Undo() override;
    bool CanCopy() const override { return true; }
    void Copy() override { CopyToClipboard(); }
    bool CanSelectAll() const override { return true; }
    void SelectAll() override;
    // Paste means nothing here: its item keeps the state it had.
    bool KeepsStateOf(WindowCommand command) const override { return command == WindowCommand::Paste; }
    std::string CommandCaption(WindowCommand command) const override;
    void CopyToClipboard();
    void Unselect();
    TFormatUndoList& UndoList() { return undo_; }

    // Opens the format dialog on a variable (selected first); tests replace
    // runDialog to drive it instead of showing it modally.
    void OpenFormatDialog(int32_t module, int32_t variable);
    std::function<int(FormatSolnDlg&)> runDialog;

protected:
    void OnActivated() override;

private:
    void Paint(QPainter& p);
    void Pressed(const QPoint& point, Qt::MouseButton button, bool doubleClick);
    int ItemAt(const QPoint& point) const;
    int WidthChars() const;

    ReportView* view_ = nullptr;
    TSolutionLayout layout_;
    std::vector<QRect> rects_;
    TFormatUndoList undo_;
    std::string caption_ = "Solution";
    uint32_t elapsedMs_ = 0;
    bool measuring_ = false;
    int32_t focusModule_ = -1;
    int32_t focusVar_ = 0;
};

}  // namespace qel
