// The Windows menu's Plot Windows submenu on the real main window: highlighting a
// plot window's entry brings it up, the next entry hides it again, and closing the
// menu without a choice leaves the windows as they were.
#include <gtest/gtest.h>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include "plots/PlotTestSurface.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotForm.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class PlotWindowPreviewUiTest : public DesktopUiTest {
protected:
    QWidget* Form(int32_t n) { return dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(n))); }
    QMenu* Menu(const char* name) { return Frame().menuBar()->findChild<QMenu*>(name); }
    void Highlight(QMenu* menu, const char* item) { emit menu->hovered(Frame().Action(item)); }
};

TEST_F(PlotWindowPreviewUiTest, HighlightedPlotWindowsComeUpAndGoWhenTheMenuCloses) {
    FillSimpleWindow(*PlotWindow(1));
    FillSimpleWindow(*PlotWindow(2));
    Frame().ShowChildWindow(wkEquations);
    ASSERT_FALSE(Form(1)->isVisible());
    QMenu* windows = Menu("Window1");
    QMenu* plots = Menu("PlotWindows1");
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(plots, nullptr);
    Frame().RefreshMenus();
    emit windows->aboutToShow();
    emit plots->aboutToShow();

    Highlight(plots, "PlotWindow11");
    EXPECT_TRUE(Form(1)->isVisible());
    Highlight(plots, "PlotWindow21");
    EXPECT_FALSE(Form(1)->isVisible());
    EXPECT_TRUE(Form(2)->isVisible());
    EXPECT_EQ(Frame().Area()->activeSubWindow(), Form(2));
    // Window 3 holds no plot: its entry is disabled and previews nothing.
    Highlight(plots, "PlotWindow31");
    EXPECT_FALSE(Form(2)->isVisible());
    EXPECT_FALSE(Form(3)->isVisible());
    Highlight(plots, "PlotWindow11");
    emit windows->aboutToHide();
    EXPECT_FALSE(Form(1)->isVisible());
    EXPECT_FALSE(PlotWindow(1)->Shown());
    EXPECT_TRUE(WindowOfKind(wkEquations)->Shown());
    EXPECT_EQ(Frame().Area()->activeSubWindow(), dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkEquations)));

    // Choosing an entry shows that window for good.
    emit windows->aboutToShow();
    emit plots->aboutToShow();
    Highlight(plots, "PlotWindow21");
    emit windows->aboutToHide();
    Frame().Action("PlotWindow21")->trigger();
    EXPECT_TRUE(Form(2)->isVisible());
    EXPECT_EQ(CurrentPlotWindow, 2);
}

}  // namespace
}  // namespace qel::test
