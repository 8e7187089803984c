// The Windows menu's plot-window preview: each highlighted plot window comes up, the
// next highlight or the menu's closing brings the earlier view back.
#include <gtest/gtest.h>
#include <memory>
#include "shell/PlotWindowPreview.h"
#include "windows/ChildWindow.h"

namespace qel {
namespace {

class FakeFrame : public PreviewFrame {
public:
    FakeFrame() {
        for (int32_t kind : {int32_t{wkEquations}, int32_t{wkSolution}, PlotWindowKind(1), PlotWindowKind(2),
                             PlotWindowKind(3)})
            windows.push_back(std::make_unique<ChildWindow>(kind, "w"));
    }
    ChildWindow* Of(int32_t kind) {
        for (auto& w : windows)
            if (w->Kind() == kind) return w.get();
        return nullptr;
    }
    std::vector<ChildWindow*> ShownChildren() const override {
        std::vector<ChildWindow*> shown;
        for (const auto& w : windows)
            if (w->Shown()) shown.push_back(w.get());
        return shown;
    }
    ChildWindow* ActiveChildWindow() const override { return active; }
    void BringToFront(ChildWindow* w) override { active = w; }
    void HideChild(ChildWindow* w) override {
        w->Hide();
        if (active == w) active = nullptr;
    }
    void ShowPlotWindow(int32_t n) override {
        Of(PlotWindowKind(n))->Show();
        active = Of(PlotWindowKind(n));
        ++plotsShown;
    }
    std::vector<std::unique_ptr<ChildWindow>> windows;
    ChildWindow* active = nullptr;
    int32_t plotsShown = 0;
};

TEST(PlotWindowPreviewTest, HighlightedPlotWindowsComeUpInTurnAndTheViewComesBack) {
    FakeFrame frame;
    frame.Of(wkEquations)->Show();
    frame.Of(PlotWindowKind(3))->Show();  // a plot already on screen
    frame.active = frame.Of(wkEquations);
    TPlotWindowPreview preview;
    // Before the submenu opens nothing is previewed.
    preview.Highlighted(frame, 1, true, false);
    EXPECT_FALSE(frame.Of(PlotWindowKind(1))->Shown());

    preview.Opened(frame);
    struct Step {
        int32_t plot;
        bool enabled, ctrl;
        bool shown1, shown2;
        int32_t activeKind;
    };
    const Step steps[] = {
        {1, true, false, true, false, PlotWindowKind(1)},
        {2, true, false, false, true, PlotWindowKind(2)},   // the one before is hidden again
        {0, true, false, false, false, wkEquations},        // another item: the view as it was
        {2, false, false, false, false, wkEquations},       // a disabled entry previews nothing
        {1, true, true, false, false, wkEquations},         // nor does one with Ctrl held
        {3, true, false, false, false, PlotWindowKind(3)},  // one already shown only comes to the front
    };
    for (const Step& s : steps) {
        preview.Highlighted(frame, s.plot, s.enabled, s.ctrl);
        EXPECT_EQ(frame.Of(PlotWindowKind(1))->Shown(), s.shown1) << s.plot;
        EXPECT_EQ(frame.Of(PlotWindowKind(2))->Shown(), s.shown2) << s.plot;
        ASSERT_NE(frame.active, nullptr);
        EXPECT_EQ(frame.active->Kind(), s.activeKind) << s.plot;
    }
    EXPECT_TRUE(frame.Of(PlotWindowKind(3))->Shown());
    preview.Highlighted(frame, 1, true, false);
    preview.Closed(frame);
    EXPECT_FALSE(frame.Of(PlotWindowKind(1))->Shown());
    EXPECT_TRUE(frame.Of(wkEquations)->Shown());
    EXPECT_TRUE(frame.Of(PlotWindowKind(3))->Shown());
    EXPECT_EQ(frame.active, frame.Of(wkEquations));
    // After the menu closed, highlights preview nothing.
    const int32_t shownBefore = frame.plotsShown;
    preview.Highlighted(frame, 2, true, false);
    EXPECT_EQ(frame.plotsShown, shownBefore);
    EXPECT_FALSE(preview.Previewing());
}

}  // namespace
}  // namespace qel
