// The Debug window (kind 19): made when a model cannot be solved as it stands and
// freed when closed. Its report is built in windows/DebugReport; a click on a listed
// variable finds it in the Equations window, on an equation selects it there, and on
// "Residuals" shows the Residuals window.
#pragma once
#include <functional>
#include "windows/DebugReport.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class ReportView;

class DebugForm : public ChildSubWindow {
    Q_OBJECT
public:
    DebugForm(int32_t mode, int32_t moduleIndex, QWidget* parent = nullptr);

    int32_t Mode() const { return mode_; }
    ReportView* View() const { return view_; }
    const TDebugReport& Report() const { return report_; }
    void Refresh();
    // What a click on a report line does; false when the line leads nowhere.
    bool ClickLine(int32_t line, int column, Qt::MouseButton button);

    std::function<void()> showResiduals;
    std::function<void()> released;

    // The window takes no part in editing: the Edit items and buttons stay as the
    // window before left them.
    bool KeepsStateOf(WindowCommand command) const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The work area places a new child window where it overlaps least; this one
    // opens at its own place and size when first shown.
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
    ReportView* view_ = nullptr;
    int32_t mode_;
    int32_t module_;
    TDebugReport report_;
};

}  // namespace qel
