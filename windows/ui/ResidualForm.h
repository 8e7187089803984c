// The Residuals window (kind 3): every equation by block with its residuals, the
// variables a block finds in bold and integration variables in red; Copy, Find and
// the jump to the equation (right button or double click). The report itself is
// built in windows/ResidualsReport; this draws it.
#pragma once
#include <string>
#include "windows/EquationSearch.h"
#include "windows/ResidualsReport.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class ReportView;
class SearchDialogs;

class ResidualForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit ResidualForm(QWidget* parent = nullptr);

    ReportView* View() const { return view_; }
    void Refresh();
    const TResidualReport& Report() const { return report_; }
    int32_t FoundLine() const { return foundLine_; }

    void CopyToClipboard();
    // Find over the report; continueSearch starts after the last hit.
    bool Find(const std::string& text, bool continueSearch, TSearchOptions options);
    // The Find dialog searches the report while the window is active.
    void SetSearchDialogs(SearchDialogs* dialogs);

    bool CanCopy() const override { return true; }
    void Copy() override { CopyToClipboard(); }
    // Select All is offered as in the Solution window but selects nothing here.
    bool CanSelectAll() const override { return true; }
    bool CanFind() const override { return search_ != nullptr; }
    void Find() override;
    bool CanFindNext() const override { return search_ != nullptr; }
    // Goes on from the last hit with the find dialog's text and options.
    void FindNext() override;
    // Paste means nothing here: its item keeps the state it had.
    bool KeepsStateOf(WindowCommand command) const override { return command == WindowCommand::Paste; }
    std::string CommandCaption(WindowCommand command) const override;
    // Selects the equation drawn on the line in the Equations window.
    bool JumpToEquation(int32_t line);

protected:
    void OnActivated() override;

private:
    void Paint(QPainter& p);

    ReportView* view_ = nullptr;
    TResidualReport report_;
    int32_t foundLine_ = 0;
    SearchDialogs* search_ = nullptr;
};

}  // namespace qel
