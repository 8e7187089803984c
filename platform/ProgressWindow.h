// The window a long calculation shows while it runs. The progress logic
// (solver/CalculationProgress.h) decides every text and every shown or hidden part;
// a window only displays them, pumps the message queue and reports the clicks and
// activation changes it saw. A headless window shows nothing, the Qt dialog lives
// under solver/ui and tests use a scripted one of their own.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::platform {

// The parts of the window, by the component names of the form.
enum class ProgressItem : int {
    Summary,
    SubProgram,
    BlockL,
    BlockV,
    IterLabel,
    LabelRight,
    TimeV,
    Seconds,
    Residual,
    ResidualV,
    VarChange,
    VarChangeV,
    MinMaxVar,
    MinMaxVal,
    FuncCalls,
    FuncCallsV,
    Bevel,
    Abort,
    Continue,
    Grid,
    GridLabel1,
    GridLabel2,
    Count
};
inline constexpr int ProgressItemCount = static_cast<int>(ProgressItem::Count);

// What happened in the window since the last TakeEvents.
struct ProgressEvents {
    bool abortClicked = false;
    bool continueClicked = false;
    bool activated = false;
    bool deactivated = false;
    bool any() const { return abortClicked || continueClicked || activated || deactivated; }
};

// One grid row: the name and the value column.
using ProgressGridRow = std::array<std::string, 2>;

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // False for a window nobody can see or click (the wait for Continue is then pointless).
    virtual bool Displays() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Texts are Windows-1252.
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetText(ProgressItem item, const std::string& text) = 0;
    virtual void SetItemVisible(ProgressItem item, bool visible) = 0;
    // The rows of the grid, shown and sized for them (the grid's visibility stays
    // SetItemVisible's business).
    virtual void SetGridRows(const std::vector<ProgressGridRow>& rows) = 0;
    virtual void BringToFront(bool takeFocus) = 0;
    // Hourglass while the calculation runs, arrow while the summary waits.
    virtual void SetBusyCursor(bool busy) = 0;
    // Lets pending window messages run; clicks seen are kept for TakeEvents.
    virtual void ProcessMessages() = 0;
    // Waits for window messages (processing them) at most maxMs milliseconds; returns
    // early when Abort or Continue is clicked. A window that cannot wait returns at once.
    virtual void WaitForMessages(uint32_t maxMs) = 0;
    // The clicks and activation changes since the last call.
    virtual ProgressEvents TakeEvents() = 0;
};

// Shows nothing and never reports a click.
class HeadlessProgressWindow : public ProgressWindow {
public:
    bool Displays() const override { return false; }
    void Show() override {}
    void Hide() override {}
    void SetCaption(const std::string&) override {}
    void SetText(ProgressItem, const std::string&) override {}
    void SetItemVisible(ProgressItem, bool) override {}
    void SetGridRows(const std::vector<ProgressGridRow>&) override {}
    void BringToFront(bool) override {}
    void SetBusyCursor(bool) override {}
    void ProcessMessages() override {}
    void WaitForMessages(uint32_t) override {}
    ProgressEvents TakeEvents() override { return {}; }
};

// How the calculation gets its window: headless until the user interface (or a test)
// installs a factory.
using ProgressWindowFactory = std::function<std::unique_ptr<ProgressWindow>()>;
void InstallProgressWindowFactory(ProgressWindowFactory factory);  // empty: headless
std::unique_ptr<ProgressWindow> CreateProgressWindow();

}  // namespace qel::platform
