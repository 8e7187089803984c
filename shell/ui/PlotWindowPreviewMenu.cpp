/*
 * Drives the plot-window preview from the menus. Opening the Plot Windows submenu, highlighting an
 * item in either menu and closing the Windows menu each call one shared TPlotWindowPreview. It
 * reaches the windows through FramePreview, which turns its requests into calls on the frame's MDI
 * area and on the plot models. The connections are made only when both menus are found by name, so
 * the menus must be built first.
 */
#include "shell/ui/PlotWindowPreviewMenu.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include "plots/model/PlotWindowModel.h"
#include "shell/PlotWindowPreview.h"
#include "shell/ui/MainFrame.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

namespace {

class FramePreview : public PreviewFrame {
public:
    explicit FramePreview(MainFrame& frame) : frame_(frame) {}
    std::vector<ChildWindow*> ShownChildren() const override {
        std::vector<ChildWindow*> shown;
        for (QMdiSubWindow* sub : frame_.Area()->subWindowList())
            if (auto* child = dynamic_cast<ChildSubWindow*>(sub); child && child->isVisible()) shown.push_back(child);
        return shown;
    }
    ChildWindow* ActiveChildWindow() const override {
        return dynamic_cast<ChildSubWindow*>(frame_.Area()->activeSubWindow());
    }
    void BringToFront(ChildWindow* window) override {
        auto* sub = dynamic_cast<ChildSubWindow*>(window);
        if (!sub) return;
        frame_.Area()->setActiveSubWindow(sub);
        sub->raise();
    }
    void HideChild(ChildWindow* window) override {
        // A plot window hides through its model, which its view follows.
        if (IsPlotKind(window->Kind())) {
            // PlotWindowKind(0) is the base of the plot kinds, so the difference is the plot
            // number: the kind of window 3 gives 3.
            if (TPlotWindow* plot = PlotWindow(window->Kind() - PlotWindowKind(0))) plot->Hide();
        }
        window->Hide();
    }
    void ShowPlotWindow(int32_t number) override {
        if (TPlotWindow* plot = PlotWindow(number)) plot->Show();
        frame_.ShowChildWindow(PlotWindowKind(number));
    }

private:
    MainFrame& frame_;
};

// The plot window of a Plot Window item ("PlotWindow31" is window 3); 0 for others.
int32_t PlotNumberOf(const QAction* action) {
    // The whole name is compared, fixed final 1 included, so PlotWindow11 is window 1 and not
    // window 11.
    for (int32_t n = 1; n <= PlotWindowCount; ++n)
        if (action->objectName() == QStringLiteral("PlotWindow%1%2").arg(n).arg(1)) return n;
    return 0;
}

}  // namespace

void InstallPlotWindowPreview(MainFrame& frame) {
    auto* windows = frame.menuBar()->findChild<QMenu*>(QStringLiteral("Window1"));
    auto* plots = frame.menuBar()->findChild<QMenu*>(QStringLiteral("PlotWindows1"));
    if (!windows || !plots) return;
    // The lambdas share ownership of these two objects, which therefore live as long as the
    // connections do.
    auto preview = std::make_shared<TPlotWindowPreview>();
    auto view = std::make_shared<FramePreview>(frame);
    QObject::connect(plots, &QMenu::aboutToShow, &frame, [preview, view] { preview->Opened(*view); });
    auto highlighted = [preview, view](QAction* action) {
        const bool ctrl = (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
        preview->Highlighted(*view, PlotNumberOf(action), action->isEnabled(), ctrl);
    };
    QObject::connect(windows, &QMenu::hovered, &frame, highlighted);
    QObject::connect(plots, &QMenu::hovered, &frame, highlighted);
    // Only the Windows menu ends the preview; closing just the submenu does not.
    QObject::connect(windows, &QMenu::aboutToHide, &frame, [preview, view] { preview->Closed(*view); });
}

}  // namespace qel
