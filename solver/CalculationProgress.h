// The calculation progress dialog without its display: what it shows while the
// solver runs (block, iteration, largest residual and change, elapsed time, run
// number, the min/max objective and independent variables, the integration
// variables), its throttled redraw, the Abort button and the closing summary with
// the wait for Continue. The window itself is a platform::ProgressWindow.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/ProgressWindow.h"
#include "solver/SolveObserver.h"

namespace qel {

struct TModuleRecord;

// Redraws closer together than this are skipped unless forced.
inline constexpr int32_t ProgressRedrawIntervalMs = 250;
// The summary waits this long for Continue before it goes on by itself.
inline constexpr int32_t ProgressContinueWaitMs = 10000;

class TProgressDlg {
public:
    // Builds the form (FormCreate) in the given window, which the dialog owns.
    explicit TProgressDlg(std::unique_ptr<platform::ProgressWindow> window);
    ~TProgressDlg();
    TProgressDlg(const TProgressDlg&) = delete;
    TProgressDlg& operator=(const TProgressDlg&) = delete;

    // The creator's show: displays and activates the form, except in automation runs,
    // which never see it.
    void Show();

    void FormPaint();
    void Draw();
    void WaitEvent();
    // First activation: starts the clock and resets the block figures.
    void FormActivate();
    void AbortClick();
    void ContinueClick();
    void FormDeactivate();
    void FormCreate();
    // The text of one grid cell (column 0 the name, 1 the value); empty when there is
    // nothing to draw.
    std::string GridDrawCell(int32_t column, int32_t row) const;

    platform::ProgressWindow& Window() { return *window_; }
    // Rows of the grid; 0 while it is hidden.
    int32_t GridRowCount() const { return gridRows_; }

    uint32_t NowTick = 0;       // tick count of the current redraw
    uint8_t ContinuePressed = 0;
    std::string Title;          // min/max caption, empty otherwise
    uint8_t Activated = 0;
    uint8_t ForceDraw = 0;      // the next Draw redraws regardless of time
    uint8_t Finished = 0;       // the time shown stops at CalcStopTick
    uint8_t Integrating = 0;    // kept for the block driver; not read here

private:
    enum class GridKind { None, MinMax, Integration };

    // Pumps the window's messages and handles the clicks and activation changes.
    void ProcessMessages();
    void HandleEvents();
    void RedrawGrid();
    void ShowFigures(const TModuleRecord& module);
    void SetText(platform::ProgressItem item, const std::string& text);
    void SetVisible(platform::ProgressItem item, bool visible);

    std::unique_ptr<platform::ProgressWindow> window_;
    GridKind gridKind_ = GridKind::None;
    int32_t gridRows_ = 0;
};

// The dialog of the running calculation; nil when none is shown.
extern TProgressDlg* ProgressDlg;

// Creates the dialog into ProgressDlg in a window of the installed kind (a previous
// one is released first). The caller shows it.
TProgressDlg* CreateProgressDialog();
// Frees the dialog and sets ProgressDlg to nil; nothing when there is none.
void ReleaseProgressDialog();

// The calculation progress dialog as the observer of a solve. A solve of the main
// program outside a table (Solve, Min/Max, Uncertainty Propagation) makes the dialog
// when it starts and releases it when it ends, after the closing summary with
// Continue when it succeeded; Solve Table keeps one up over all its runs, which this
// observer only draws in. It draws what the solver reports (at most every 250 ms
// unless forced), takes the Abort button through the abort question, and asks whether
// to go on after too many iterations.
class TProgressObserver : public TSolveObserver {
public:
    ~TProgressObserver() override;
    void Progress(const TSolveProgress& progress) override;
    bool ContinueAfterNotConverged(const TSolveSummary& attempt) override;
    void Finished(const TSolveSummary& summary) override;
    void MemoryShort() override;

private:
    // Ends the dialog this observer made: the closing summary after a success.
    void Release(bool succeeded);

    bool owns_ = false;
};

// "12.3 sec" for 123 tenths of a second, ".5 sec" for 5, with the program's decimal
// separator.
std::string ElapsedTimeText(int32_t tenths);
// "n equations in m blocks" for the module's chain, as the closing summary shows it.
std::string ProgressSummaryText(const TModuleRecord* module);

}  // namespace qel
