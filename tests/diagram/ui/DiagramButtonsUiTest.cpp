// The diagram's buttons and their dialogs on the real windows: Calculate with skipped
// confirmations and no table, links to child windows and back, the Help button without
// its file, and the hot-area, plot, Help and link dialogs as a user fills them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QTimer>
#include <QToolButton>
#include "core/base/RunState.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/ui/DiagramButtonDlgs.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/ui/DiagramScrollArea.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/ui/DiagramNavigation.h"
#include "diagram/view/DiagramButtons.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class DiagramButtonsUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        Frame().Equations()->Model().SetText("x = 2\r\n");
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        for (const char* name : {"Pump", "Valve"}) {
            diagram::THotArea a;
            a.Name = name;
            a.Bounds = {10, 10, 110, 60};
            a.Window.WindowNumber = static_cast<int32_t>(d.HotAreas.size()) + 1;
            d.HotAreas.push_back(a);
        }
        d.HotAreas[1].Bounds = {200, 10, 300, 60};
        Frame().Action("DiagramWindow1")->trigger();
        form_ = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
        ASSERT_NE(form_, nullptr);
        canvas_ = form_->Canvas();
    }
    void TearDown() override {
        ForgetDiagramChildWindows();
        DesktopUiTest::TearDown();
    }
    QPushButton* Button(const std::string& caption) {
        canvas_->Sync();
        for (QPushButton* b : canvas_->findChildren<QPushButton*>())
            if (b->text().toStdString() == caption && b->isVisible()) return b;
        return nullptr;
    }
    DiagramForm* form_ = nullptr;
    DiagramCanvas* canvas_ = nullptr;
};

TEST_F(DiagramButtonsUiTest, StartUpInstallsWhatTheButtonsNeed) {
    const diagram::TDiagramButtonHooks& h = diagram::DiagramButtonHooks;
    EXPECT_TRUE(h.Calculate && h.PlotHasCurves && h.ShowPlot && h.OpenModel && h.OpenDistributableModel &&
                h.PlayMacro && h.ShowHelp && h.RunProgram && h.ShowWindow && h.HideWindow && h.PrintWindow &&
                h.SaveInputs && h.LoadInputs && h.ClientArea);
}

TEST_F(DiagramButtonsUiTest, SkippedConfirmationsWithoutATableFallBackToTheCommandThatSaysSo) {
    diagram::TDiagramWindow& w = diagram::Diagram().Main;
    w.Calculate.Visible = true;
    w.Calculate.Bounds = {300, 100, 380, 125};
    w.Calculate.Tag = diagram::CalcSolveTable;
    w.SecondButtonFlag = 1;
    canvas_->Sync();
    platform_.shownBoxes.clear();
    QTest::mouseClick(canvas_->CalculateButton(), Qt::LeftButton);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("Parametric"), std::string::npos) << platform_.shownBoxes[0].text;
    EXPECT_EQ(CalcFromDiagram, 0);
}

TEST_F(DiagramButtonsUiTest, ALinkOpensAChildWindowAndItsWayBackLeadsHome) {
    diagram::TPlotButton link;
    link.ButtonKind = diagram::ButtonLink;
    link.LinkKind = diagram::LinkChildWindow;
    link.Target = "2";
    link.Caption = "Valve details";
    link.Bounds = {20, 150, 120, 175};
    diagram::Diagram().Buttons.push_back(link);
    QPushButton* b = Button("Valve details");
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    DiagramForm* child = DiagramChildWindow(2);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->windowTitle().toStdString(), "Valve");
    EXPECT_EQ(child->Canvas()->WindowNumber(), 2);
    diagram::GoToMainWindow(2);
    EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(form_->isVisible());
    // A click in a hot area of the main window opens its window.
    QTest::mouseClick(canvas_, Qt::LeftButton, {}, QPoint(50, 30));
    ASSERT_NE(DiagramChildWindow(1), nullptr);
    EXPECT_TRUE(DiagramChildWindow(1)->isVisible());
}

// A child window's own buttons, at the bottom-right corner of its client area: back to
// the main window, and up to the window its hot area lies on when that is another
// child window. Each closes the window it stands on.
TEST_F(DiagramButtonsUiTest, AChildWindowsButtonsLeadHomeAndUpOneLevel) {
    diagram::TDiagramModel& d = diagram::Diagram();
    d.HotAreas[1].HostWindow = 1;  // Valve lies on Pump's window
    d.HotAreas[1].Window.ParentWindowNumber = 1;
    EXPECT_EQ(form_->Navigation(), nullptr) << "the main window has no way back";
    diagram::DiagramButtonHooks.ShowWindow(2);
    DiagramForm* valve = DiagramChildWindow(2);
    ASSERT_NE(valve, nullptr);
    ASSERT_NE(valve->Navigation(), nullptr);
    QApplication::processEvents();
    QToolButton* home = valve->Navigation()->MainButton();
    QToolButton* up = valve->Navigation()->UpButton();
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(up->isVisible());
    // Each shows its hint when the mouse rests on it.
    for (const auto& [button, hint] : {std::pair{home, QStringLiteral("Main Diagram Window")},
                                       std::pair{up, QStringLiteral("Up One Level")}}) {
        QHelpEvent rest(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &rest);
        EXPECT_TRUE(QToolTip::isVisible()) << hint.toStdString();
        EXPECT_EQ(QToolTip::text(), hint);
        QToolTip::hideText();
    }
    // In the corner of the client area, the up button just left of the other.
    const QRect client = valve->ScrollArea()->viewport()->geometry();
    EXPECT_EQ(home->geometry().bottomRight(), client.bottomRight());
    EXPECT_EQ(up->geometry().right() + 1, home->geometry().left());
    EXPECT_EQ(up->y(), home->y());
    // They stay in the corner when the window grows.
    valve->resize(valve->width() + 120, valve->height() + 80);
    QApplication::processEvents();
    EXPECT_EQ(home->geometry().bottomRight(), valve->ScrollArea()->viewport()->geometry().bottomRight());

    QTest::mouseClick(up, Qt::LeftButton);
    DiagramForm* pump = DiagramChildWindow(1);
    ASSERT_NE(pump, nullptr);
    EXPECT_FALSE(valve->isVisible());
    EXPECT_TRUE(pump->isVisible());
    QApplication::processEvents();
    // Pump lies on the main window: only the way home.
    EXPECT_TRUE(pump->Navigation()->MainButton()->isVisible());
    EXPECT_FALSE(pump->Navigation()->UpButton()->isVisible());
    QTest::mouseClick(pump->Navigation()->MainButton(), Qt::LeftButton);
    EXPECT_FALSE(pump->isVisible());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ActiveChild(), form_);
}

// Ctrl+Shift+D (the Windows menu's hidden item) shows the tool bars of the main window
// and of the windows on it, or hides them all, as the main window's is hidden or shown.
TEST_F(DiagramButtonsUiTest, CtrlShiftDShowsOrHidesEveryToolBarTogether) {
    diagram::TDiagramModel& d = diagram::Diagram();
    d.HotAreas[1].HostWindow = 1;  // Valve lies on Pump's window, not on the main one
    d.HotAreas[1].Window.ParentWindowNumber = 1;
    diagram::DiagramButtonHooks.ShowWindow(1);
    diagram::DiagramButtonHooks.ShowWindow(2);
    DiagramForm* pump = DiagramChildWindow(1);
    DiagramForm* valve = DiagramChildWindow(2);
    ASSERT_TRUE(pump && valve);
    QAction* item = Frame().Action("ShowHideToolbars1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    for (QMenu* menu : Frame().menuBar()->findChildren<QMenu*>()) EXPECT_FALSE(menu->actions().contains(item));

    // Pressed in the Valve window: the main window's bar decides.
    valve->Canvas()->setFocus();
    QTest::keyClick(valve->Canvas(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form_->ToolBarShown());
    EXPECT_TRUE(pump->ToolBarShown());
    EXPECT_FALSE(valve->ToolBarShown()) << "Valve's area lies on Pump's window";
    EXPECT_TRUE(canvas_->EditHost()->ToolBar()->isVisible());
    EXPECT_TRUE(pump->Canvas()->EditHost()->ToolBar()->isVisible());
    EXPECT_EQ(DocumentSaved, 0);

    QTest::keyClick(valve->Canvas(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form_->ToolBarShown());
    EXPECT_FALSE(pump->ToolBarShown());
    EXPECT_FALSE(pump->Canvas()->EditHost()->ToolBar()->isVisible());

    // A distributable program never shows them.
    Distributable = 1;
    QTest::keyClick(valve->Canvas(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    Distributable = 0;
    EXPECT_FALSE(form_->ToolBarShown());
    EXPECT_FALSE(pump->ToolBarShown());
}

// In edit mode the tool bar's button tools show and hide the window's buttons.
TEST_F(DiagramButtonsUiTest, TheToolBarsButtonToolsShowAndHideTheWindowsButtons) {
    form_->ToggleToolBar();
    DiagramToolBar* bar = canvas_->EditHost()->ToolBar();
    ASSERT_TRUE(bar->isVisible());
    for (const char* name : {"MakeCalcButton", "MakeSaveButton", "MakeLoadButton"}) {
        ASSERT_TRUE(bar->Button(name)->isEnabled()) << name;
        bar->Button(name)->click();
    }
    diagram::TDiagramModel& d = diagram::Diagram();
    EXPECT_TRUE(d.Main.Calculate.Visible);
    EXPECT_TRUE(d.Save.Visible);
    EXPECT_TRUE(d.Load.Visible);
    bar->Button("MakeSaveButton")->click();
    EXPECT_FALSE(d.Save.Visible);
    form_->ToggleToolBar();
}

TEST_F(DiagramButtonsUiTest, AHelpButtonWithoutItsFileSaysSo) {
    diagram::TDiagramWindow& w = diagram::Diagram().Main;
    w.Help.Visible = true;
    w.Help.Caption = "Help";
    w.Help.HelpFile = "/no/such/help.txt";
    w.Help.Bounds = {20, 200, 80, 225};
    QPushButton* b = Button("Help");
    ASSERT_NE(b, nullptr);
    platform_.shownBoxes.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File /no/such/help.txt was not found.");
}

TEST_F(DiagramButtonsUiTest, TheHotAreaDialogRefusesABadBoxAndDeletesWithItsTree) {
    diagram::TDiagramModel& d = diagram::Diagram();
    d.HotAreas[1].HostWindow = 1;  // Valve lies on Pump's window
    ModifyHotAreaDlg dialog(d, 1);
    dialog.show();
    EXPECT_EQ(dialog.AccessedFromBox()->count(), 2);  // the main window and Valve, never Pump itself
    dialog.PositionBox(2)->setText("wide");
    dialog.NameBox()->setText("Big pump");
    platform_.shownBoxes.clear();
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Width must be a whole number.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(d.HotAreas[0].Name, "Pump");
    dialog.PositionBox(2)->setText("40");
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.HotAreas[0].Name, "Big pump");
    EXPECT_EQ(d.HotAreas[0].Bounds.Right, 50);
    ModifyHotAreaDlg again(d, 1);
    again.show();
    QTest::mouseClick(again.findChild<QPushButton*>("Delete"), Qt::LeftButton);
    EXPECT_TRUE(d.HotAreas.empty());
}

TEST_F(DiagramButtonsUiTest, ANewPlotButtonChecksPlotOneEvenWhenItIsEmpty) {
    diagram::TPlotButtonDialogModel state;
    state.Open([](int32_t) { return false; });
    DiagPlotButtonDlg dialog(state);
    EXPECT_TRUE(dialog.PlotRadio(1)->isChecked());
    EXPECT_FALSE(dialog.PlotRadio(1)->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("DeleteBtn")->isVisibleTo(&dialog));
    EXPECT_EQ(state.PlotNumber, 1);
    EXPECT_EQ(state.Caption, "Show plot");
}

TEST_F(DiagramButtonsUiTest, TheHelpDialogNeedsAFileAndItsDeleteEmptiesBoth) {
    std::string caption = "Help", file;
    bool bitmap = true;
    HelpButtonInfoDlg dialog(caption, file, bitmap);
    dialog.show();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.FileBox()->setText("pump.txt");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.findChild<QPushButton*>("DeleteBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(caption.empty());
    EXPECT_TRUE(file.empty());
}

TEST_F(DiagramButtonsUiTest, ANewLinkIsAProgramLinkAndChildWindowsNeedHotAreas) {
    diagram::TLinkButtonDialogModel state;
    state.Open(diagram::Diagram());
    DiagLinkButtonDlg dialog(state);
    EXPECT_TRUE(dialog.KindRadio(diagram::LinkProgram)->isChecked());
    EXPECT_TRUE(dialog.KindRadio(diagram::LinkChildWindow)->isEnabled());
    QTest::mouseClick(dialog.KindRadio(diagram::LinkChildWindow), Qt::LeftButton);
    dialog.findChild<QComboBox*>("ChildNameList")->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    EXPECT_EQ(state.LinkKind, diagram::LinkChildWindow);
    EXPECT_EQ(state.Target, "2");
    EXPECT_EQ(state.Caption, "Link");
    diagram::TDiagramModel empty;
    diagram::TLinkButtonDialogModel none;
    none.Open(empty);
    DiagLinkButtonDlg without(none);
    EXPECT_FALSE(without.KindRadio(diagram::LinkChildWindow)->isEnabled());
}

// While a set-up dialog is open something else changes the buttons or windows; OK
// must then leave whatever now stands in the old place alone (and touch no freed
// element): the changed caption lands nowhere.
TEST_F(DiagramButtonsUiTest, ASetUpDialogWhoseButtonWentMeanwhileChangesNothingElse) {
    struct Case {
        const char* name;
        std::function<void()> open;    // runs the dialog on the first button or on window 2
        std::function<void()> change;  // what happens while it is open
    };
    diagram::TDiagramModel& d = diagram::Diagram();
    for (const char* caption : {"Pump plot", "Valve plot"}) {
        diagram::TPlotButton b;
        b.ButtonKind = diagram::ButtonPlot;
        b.Tag = 1;
        b.Caption = caption;
        b.Bounds = {20, 150, 120, 175};
        d.Buttons.push_back(b);
    }
    d.Buttons[1].ButtonKind = diagram::ButtonLink;
    d.Buttons[1].LinkKind = diagram::LinkModelFile;
    for (diagram::THotArea& a : d.HotAreas) {
        a.Window.Calculate.Caption = a.Name;
        a.Window.Help.HelpFile = a.Name + ".txt";
    }
    const diagram::TDiagramModel before = d;
    const Case cases[] = {
        {"plot button removed", [&] { PlotOrLinkButtonSetup(canvas_, 0); },
         [&] { d.Buttons.erase(d.Buttons.begin()); }},
        {"link button pushed along", [&] { PlotOrLinkButtonSetup(canvas_, 1); },
         [&] { d.Buttons.insert(d.Buttons.begin(), d.Buttons[0]); }},
        {"Calculate's window gone", [&] { CalcButtonSetup(canvas_, 2); },
         [&] { d.HotAreas.erase(d.HotAreas.begin() + 1); }},
        {"Help's window renumbered", [&] { HelpButtonSetup(canvas_, 2); },
         [&] { d.HotAreas.erase(d.HotAreas.begin()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d = before;
        c.change();
        const diagram::TDiagramModel expected = d;
        d = before;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            c.change();
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            answered = true;
            for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) e->setText("Changed");
            if (auto* ok = dialog->findChild<QPushButton*>("OKBtn")) ok->click();
        });
        c.open();
        EXPECT_TRUE(answered);
        EXPECT_EQ(d.Buttons, expected.Buttons);
        EXPECT_EQ(d.HotAreas, expected.HotAreas);
        EXPECT_EQ(d.Main, expected.Main);
    }
}

}  // namespace
}  // namespace qel::test
