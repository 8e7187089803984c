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
    // Selects the equation drawn on the line in the Equations window.
    bool JumpToEquation(int32_t line);

protected:
    void OnActivated() override;

private:
    void Paint(QPainter& p);

    ReportView* view_ = nullptr;
    TResidualReport report_;
    int32_t foundLine_ = 0;
};

}  // namespace qel
