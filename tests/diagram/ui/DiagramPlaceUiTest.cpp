// The diagram window as a newcomer uses it: buttons made from the tool bar land where
// nothing stands, buttons are dragged in edit mode (and clicked in run mode), the
// window scrolls over a diagram larger than itself, the Windows menu lists the diagram
// windows as a tree, a plot shown by a plot button leads back to the diagram, and a
// distributable model fits its diagram to a maximised window.
#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <optional>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "diagram/ui/DiagramButtonDlgs.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/ui/DiagramScrollArea.h"
#include "diagram/view/DiagramButtons.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotForm.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

QRect RectOf(const TSmallRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

class DiagramPlaceUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        Frame().Equations()->Model().SetText("x = 2\r\n");
        diagram::Diagram().Reset();
        Frame().Action("DiagramWindow1")->trigger();
        form_ = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
        ASSERT_NE(form_, nullptr);
        canvas_ = form_->Canvas();
        form_->resize(520, 380);
    }
    void TearDown() override {
        EndDistributable();
        ForgetDiagramChildWindows();
        diagram::Diagram().Reset();
        DesktopUiTest::TearDown();
    }
    QPushButton* Button(const std::string& caption) {
        canvas_->Sync();
        for (QPushButton* b : canvas_->findChildren<QPushButton*>())
            if (b->text().toStdString() == caption && !b->isHidden()) return b;
        return nullptr;
    }
    // A press, a move and a release on a widget, given in global coordinates.
    static void DragOn(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        auto send = [w](QEvent::Type type, QPoint global, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), b, held, {});
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, from, button, button);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        send(QEvent::MouseMove, to, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // A distributable program whose first model asks for its diagram fitted.
    void RunAsFittingDistributable() {
        savedHeader_ = DistributableHeader;
        DistributableHeader.FitDiagram[0] = 1;
        DistributableModel = 1;
        Distributable = 1;
    }
    void EndDistributable() {
        if (!savedHeader_) return;
        Distributable = 0;
        DistributableModel = 0;
        DistributableHeader = *savedHeader_;
        savedHeader_.reset();
    }
    DiagramForm* form_ = nullptr;
    DiagramCanvas* canvas_ = nullptr;
    std::optional<TDistributableHeader> savedHeader_;
};

// Under the tool bar at the window's corner, one on top of the other, is where new
// buttons used to land; each now finds its own free place in view.
TEST_F(DiagramPlaceUiTest, ButtonsMadeWithTheToolBarLandWhereNothingStands) {
    form_->ToggleToolBar();
    DiagramToolBar* bar = canvas_->EditHost()->ToolBar();
    ASSERT_TRUE(bar->isVisible());
    for (const char* name : {"MakeSaveButton", "MakeLoadButton", "MakeCalcButton", "MakePrintButton"})
        bar->Button(name)->click();
    ASSERT_TRUE(OnModalDialog<DiagPlotButtonDlg>([&] { bar->Button("PlotButton")->click(); },
                                                [](DiagPlotButtonDlg* d) { d->findChild<QPushButton*>("OKBtn")->click(); }));
    ASSERT_TRUE(OnModalDialog<DiagLinkButtonDlg>([&] { bar->Button("QELLink")->click(); },
                                                [](DiagLinkButtonDlg* d) { d->findChild<QPushButton*>("OKBtn")->click(); }));
    const diagram::TDiagramModel& d = diagram::Diagram();
    std::vector<std::pair<std::string, QRect>> placed = {
        {"Save", RectOf(d.Save.Bounds)}, {"Load", RectOf(d.Load.Bounds)}, {"Calculate", RectOf(d.Main.Calculate.Bounds)}};
    ASSERT_EQ(d.Buttons.size(), 3u);  // Print, plot and link
    for (const diagram::TPlotButton& b : d.Buttons) placed.push_back({b.Caption, RectOf(b.Bounds)});
    const QRect view = canvas_->ViewRect();
    const QRect barOnCanvas(canvas_->mapFrom(bar->parentWidget(), bar->pos()), bar->size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, r] = placed[i];
        EXPECT_GT(r.width(), 20) << name;
        EXPECT_TRUE(view.contains(r)) << name << " lies out of view";
        EXPECT_FALSE(r.intersects(barOnCanvas)) << name << " lies under the tool bar";
        for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(r.intersects(placed[k].second)) << name << " on " << placed[k].first;
        // The window shows each button where the diagram keeps it.
        QPushButton* shown = name == "Calculate" ? canvas_->CalculateButton() : Button(name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(shown->pos(), r.topLeft()) << name;
    }
}

TEST_F(DiagramPlaceUiTest, ButtonsAreDraggedInEditModeAndClickedInRunMode) {
    diagram::TDiagramModel& d = diagram::Diagram();
    diagram::TPlotButton plot;
    plot.Caption = "Show plot";
    plot.Tag = 1;
    SetSmallRect(plot.Bounds, 50, 100, 130, 125);
    d.Buttons.push_back(plot);
    d.Main.Calculate.Visible = true;
    SetSmallRect(d.Main.Calculate.Bounds, 200, 150, 280, 175);
    form_->ToggleToolBar();
    canvas_->Sync();
    DocumentSaved = 1;

    QPushButton* b = Button("Show plot");
    ASSERT_NE(b, nullptr);
    const QPoint grab = b->mapToGlobal(QPoint(10, 10));
    DragOn(b, grab, grab + QPoint(40, 30));
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 90);
    EXPECT_EQ(d.Buttons[0].Bounds.Top, 130);
    EXPECT_EQ(d.Buttons[0].Bounds.Right - d.Buttons[0].Bounds.Left, 80) << "a drag keeps the size";
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_EQ(Button("Show plot")->pos(), QPoint(90, 130));
    // The arrow keys move a focused button a unit at a time.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(Button("Show plot"), key);
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 91);
    EXPECT_EQ(d.Buttons[0].Bounds.Top, 133);

    QPushButton* calc = canvas_->CalculateButton();
    const QPoint c = calc->mapToGlobal(QPoint(5, 5));
    DragOn(calc, c, c + QPoint(-20, 10));
    EXPECT_EQ(d.Main.Calculate.Bounds.Left, 180);
    EXPECT_EQ(d.Main.Calculate.Bounds.Top, 160);
    // The right button sets the Calculate button up.
    EXPECT_TRUE(OnModalDialog<CalcButtonDlg>([&] { QTest::mousePress(calc, Qt::RightButton); },
                                                [](CalcButtonDlg* dlg) { dlg->reject(); }));

    // In run mode the same gesture is a press of the button: nothing moves.
    form_->ToggleToolBar();
    platform_.shownBoxes.clear();
    b = Button("Show plot");
    const QPoint again = b->mapToGlobal(QPoint(10, 10));
    DragOn(b, again, again + QPoint(40, 30));
    EXPECT_EQ(d.Buttons[0].Bounds.Left, 91);
    EXPECT_EQ(d.Buttons[0].Bounds.Top, 133);
    // Enter on the focused Calculate button calculates; the arrows move nothing.
    calc->setFocus();
    QTest::keyClick(calc, Qt::Key_Down);
    EXPECT_EQ(d.Main.Calculate.Bounds.Top, 160);
    SolutionAvailable = 0;
    QTest::keyClick(calc, Qt::Key_Return);
    EXPECT_EQ(SolutionAvailable, 1);
}

TEST_F(DiagramPlaceUiTest, TheWindowScrollsOverADiagramLargerThanItself) {
    diagram::TDiagramModel& d = diagram::Diagram();
    diagram::TDiagramTextItem near, far;
    near.Text = "Pump";
    near.Bounds = {40, 40, diagram::NotMeasured, diagram::NotMeasured};
    far = near;
    far.Text = "Far tank";
    far.Bounds = {900, 700, diagram::NotMeasured, diagram::NotMeasured};
    d.TextItems = {near, far};
    d.DropPlaceholder();
    canvas_->Sync();
    canvas_->grab();
    QApplication::processEvents();
    QScrollArea* area = form_->ScrollArea();
    EXPECT_GE(canvas_->width(), 940);
    EXPECT_GE(canvas_->height(), 716);
    EXPECT_LT(canvas_->ClientSize().width(), 600) << "the client area stays the window's";
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect view = canvas_->ViewRect();
    EXPECT_TRUE(view.contains(QPoint(905, 705))) << view.x() << "," << view.y();
    EXPECT_FALSE(view.contains(QPoint(45, 45)));
    // Positions stay in the diagram's own coordinates: a press on the far item in
    // edit mode selects it, and the items keep their places.
    form_->ToggleToolBar();
    // The tool bar comes up in view, in its strip above the scrolled diagram.
    DiagramToolBar* bar = canvas_->EditHost()->ToolBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())
                     .intersects(QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size())));
    DragOn(canvas_, canvas_->mapToGlobal(QPoint(905, 705)), canvas_->mapToGlobal(QPoint(905, 705)));
    EXPECT_EQ(d.TextItems[1].Selected, 1);
    EXPECT_EQ(d.TextItems[0].Selected, 0);
    EXPECT_EQ(d.TextItems[1].Bounds.Left, 900);
    EXPECT_EQ(d.TextItems[0].Bounds.Left, 40);
    // A button made now goes into the part in view.
    canvas_->EditHost()->ToolBar()->Button("MakeSaveButton")->click();
    EXPECT_TRUE(view.contains(RectOf(d.Save.Bounds))) << d.Save.Bounds.Left << "," << d.Save.Bounds.Top;
    form_->ToggleToolBar();
    // A new model starts at the diagram's top-left corner.
    RaiseModelEvent(ModelEvent::NewModel);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST_F(DiagramPlaceUiTest, TheWindowsMenuListsTheDiagramWindowsAsATree) {
    diagram::TDiagramModel& d = diagram::Diagram();
    for (auto [name, host] : {std::pair{"A", 0}, {"B", 0}, {"C", 1}}) {
        diagram::THotArea a;
        a.Name = name;
        a.HostWindow = host;
        a.Bounds = {10, 10, 60, 60};
        d.HotAreas.push_back(a);
    }
    Frame().RefreshMenus();
    QAction* item = Frame().Action("DiagramWindow1");
    QMenu* menu = item->menu<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Main Diagram Window", "    A", "        C", "    B"}));
    EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D)) << "Ctrl+D shown at the main entry";

    menu->actions()[2]->trigger();
    ASSERT_NE(DiagramChildWindow(3), nullptr);
    EXPECT_TRUE(DiagramChildWindow(3)->isVisible());
    EXPECT_EQ(ActiveChild(), dynamic_cast<ChildWindow*>(DiagramChildWindow(3)));
    // The entry of the window already active toggles its tool bar.
    menu->actions()[2]->trigger();
    EXPECT_TRUE(DiagramChildWindow(3)->ToolBarShown());
    DiagramChildWindow(3)->ToggleToolBar();
    // Ctrl+D brings the main diagram window as its entry does.
    Frame().ShowChildWindow(wkEquations);
    ASSERT_NE(ActiveChild(), dynamic_cast<ChildWindow*>(form_));
    QTest::keyClick(Frame().Equations()->Editor(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ActiveChild(), dynamic_cast<ChildWindow*>(form_));

    d.HotAreas.clear();
    ForgetDiagramChildWindows();
    Frame().RefreshMenus();
    EXPECT_EQ(item->menu<QMenu*>(), nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

TEST_F(DiagramPlaceUiTest, APlotShownByAPlotButtonLeadsBackToTheDiagram) {
    TPlotWindow* plot = PlotWindow(2);
    ASSERT_NE(plot, nullptr);
    TPlotCurve curve;
    curve.PointCount = 2;
    curve.XData = {0, 1};
    curve.YData = {0, 1};
    plot->Curves.push_back(curve);
    diagram::TPlotButton b;
    b.Caption = "Show plot";
    b.Tag = 2;
    SetSmallRect(b.Bounds, 20, 20, 100, 45);
    diagram::Diagram().Buttons.push_back(b);
    QPushButton* shown = Button("Show plot");
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown, Qt::LeftButton);
    auto* plotForm = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(2)));
    ASSERT_NE(plotForm, nullptr);
    ASSERT_TRUE(plotForm->isVisible());
    QToolButton* back = plotForm->ReturnButton();
    ASSERT_TRUE(back->isVisible());
    // It stands in the client area's bottom-right corner, also after a resize.
    plotForm->resize(500, 400);
    QApplication::processEvents();
    const QWidget* client = back->parentWidget();
    EXPECT_EQ(back->geometry().bottomRight(), QPoint(client->width() - 1, client->height() - 1));

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_FALSE(plotForm->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ActiveChild(), dynamic_cast<ChildWindow*>(form_));
    plot->Curves.clear();
}

TEST_F(DiagramPlaceUiTest, ADistributableModelFitsItsDiagramToTheMaximisedWindow) {
    diagram::TDiagramModel& d = diagram::Diagram();
    diagram::TDiagramTextItem pump, boiler;
    pump.Text = "Pump";
    pump.Bounds = {100, 80, diagram::NotMeasured, diagram::NotMeasured};
    boiler.Text = "Boiler";
    boiler.FontSize = 24;
    boiler.Bounds = {3000, 2000, diagram::NotMeasured, diagram::NotMeasured};
    d.TextItems = {pump, boiler};
    d.DropPlaceholder();
    RunAsFittingDistributable();
    form_->showMaximized();
    if (QMdiArea* area = form_->mdiArea()) area->setActiveSubWindow(form_);
    canvas_->grab();
    const std::vector<diagram::TDiagramTextItem> fitted = d.TextItems;
    // Fitted once: what the user does afterwards stays as it is.
    d.TextItems[1].Bounds.Left = 4000;
    canvas_->grab();
    const int16_t afterwards = d.TextItems[1].Bounds.Left;
    EndDistributable();
    const QSize client = canvas_->ClientSize();
    EXPECT_EQ(fitted[0].Bounds.Left, 0) << "the content begins at the window's corner";
    EXPECT_EQ(fitted[0].Bounds.Top, 0);
    EXPECT_GT(fitted[1].Bounds.Left, 0);
    EXPECT_LT(fitted[1].Bounds.Left, client.width());
    EXPECT_LT(fitted[1].Bounds.Top, client.height());
    EXPECT_LT(fitted[1].FontSize, 24);
    EXPECT_EQ(afterwards, 4000);
}

TEST_F(DiagramPlaceUiTest, AWindowThatIsNotMaximisedIsNotFitted) {
    diagram::TDiagramModel& d = diagram::Diagram();
    diagram::TDiagramTextItem far;
    far.Text = "Boiler";
    far.Bounds = {3000, 2000, diagram::NotMeasured, diagram::NotMeasured};
    d.TextItems = {far};
    d.DropPlaceholder();
    RunAsFittingDistributable();
    form_->showNormal();
    canvas_->grab();
    const int16_t left = d.TextItems[0].Bounds.Left;
    EndDistributable();
    EXPECT_EQ(left, 3000);
}

}  // namespace
}  // namespace qel::test
