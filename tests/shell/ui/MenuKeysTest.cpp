// The menus' keys pressed in the main window's windows offscreen, as a user presses
// them: the Windows menu's keys bring their windows to the front (and a macro being
// recorded gets the line that does it again), F10 to F12 search, Ctrl+C and Ctrl+A
// act in the Solution window, a text field keeps its own editing keys, and the
// About box names the version, also as the splash at start-up.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "shell/ToolBarButtons.h"
#include "shell/ui/AboutBox.h"
#include "support/DesktopUiTest.h"
#include "tables/OpenTables.h"
#include "tables/ui/TableWindow.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/ReportView.h"
#include "windows/ui/SearchDialogs.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

class MenuKeysTest : public DesktopUiTest {
protected:
    void Solve(const char* text) {
        Frame().Equations()->Model().SetText(text);
        Frame().Action("Solve1")->trigger();
        Frame().RefreshCommandState();
    }
    // The key as it reaches the widget with the focus in the active window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Frame().Equations()->Editor();
        if (QMdiSubWindow* active = Frame().Area()->activeSubWindow(); active && active != Frame().Equations())
            target = active->widget();
        QTest::keyClick(target, key, modifiers);
        Frame().RefreshCommandState();
    }
    int32_t ActiveKind() { return ActiveChild() ? ActiveChild()->Kind() : 0; }
};

TEST_F(MenuKeysTest, TheWindowsMenusKeysBringTheirWindowsAndRecordTheirLines) {
    std::vector<std::string> recorded;
    MacroLineSink = [&](const std::string& line) { recorded.push_back(line); };
    // Before a solve the result windows have nothing to show.
    MacroRecording = 1;
    Press(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(ActiveKind(), wkEquations);
    EXPECT_TRUE(recorded.empty());
    Solve("x = 3\r\ny = 2*x");
    struct Case {
        Qt::Key key;
        int32_t kind;
        const char* line;  // empty: none recorded
    };
    const Case cases[] = {
        {Qt::Key_E, wkEquations, "Show EquationWindow"},
        {Qt::Key_U, wkSolution, "Show Solution"},
        {Qt::Key_R, wkResiduals, "Show Residuals"},
        // Formatted Equations comes to the front and records no line.
        {Qt::Key_F, wkFormatted, ""},
        // The plot windows hold no plot: nothing moves.
        {Qt::Key_1, wkFormatted, ""},
        {Qt::Key_D, wkDiagram, ""},
        // There is no Debug window.
        {Qt::Key_B, wkDiagram, ""},
        {Qt::Key_E, wkEquations, "Show EquationWindow"},
    };
    for (const Case& c : cases) {
        recorded.clear();
        Press(c.key, Qt::ControlModifier);
        EXPECT_EQ(ActiveKind(), c.kind) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(recorded, *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << QKeySequence(c.key).toString().toStdString();
    }
    // Ctrl+E typed into the editor is not the editor's end of line.
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 3\r\ny = 2*x");
    MacroRecording = 0;
}

TEST_F(MenuKeysTest, F10F11AndF12SearchTheEquations) {
    Frame().Search().runModally = true;
    Frame().Equations()->Model().SetText("a = 1\r\nb = a");
    Frame().Equations()->Model().ShowAndFocus();
    Frame().RefreshCommandState();
    // Which dialog each key brings up (closed again at once).
    auto dialogFor = [&](Qt::Key key) {
        std::string shown = "none";
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            shown = qobject_cast<FindDialog*>(modal) ? "Find" : qobject_cast<ReplaceDialog*>(modal) ? "Replace" : "other";
            static_cast<QDialog*>(modal)->reject();
        });
        poll.start();
        Press(key);
        return shown;
    };
    EXPECT_EQ(dialogFor(Qt::Key_F10), "Find");
    EXPECT_EQ(dialogFor(Qt::Key_F11), "Replace");
    // F12 repeats the search without a dialog: the next "a" after the caret.
    Frame().Equations()->Model().SetSelection(0, 0);
    SearchTexts.Find = "a";
    Frame().Action("Find1")->setEnabled(true);
    EXPECT_EQ(dialogFor(Qt::Key_F10), "Find");
    EXPECT_EQ(dialogFor(Qt::Key_F12), "none");
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "a");
    // While a calculation runs the keys do nothing.
    CalculationScope running;
    Frame().RefreshCommandState();
    EXPECT_EQ(dialogFor(Qt::Key_F10), "none");
    EXPECT_EQ(dialogFor(Qt::Key_F11), "none");
}

TEST_F(MenuKeysTest, CtrlAAndCtrlCActInTheSolutionWindow) {
    Solve("p = 1\r\nq = 2");
    Press(Qt::Key_U, Qt::ControlModifier);
    auto* solution = dynamic_cast<SolutionForm*>(WindowOfKind(wkSolution));
    ASSERT_EQ(ActiveChild(), solution);
    Press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(solution->Layout().Items.empty());
    for (const TSolutionItem& item : solution->Layout().Items) EXPECT_TRUE(item.Selected) << item.Name;
    platform_.clipboard.reset();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform_.clipboard.value_or(""), "p=1\r\nq=2\r\n");
}

TEST_F(MenuKeysTest, ATextFieldKeepsItsOwnEditingKeys) {
    Frame().Equations()->Model().SetText("x = 1");
    Frame().Equations()->Model().ShowAndFocus();
    platform_.clipboard = "y = 2";
    Frame().RefreshCommandState();
    ASSERT_TRUE(Frame().Action("Paste1")->isEnabled());
    // A field inside the frame, as a table's cell editor is.
    auto* field = new QLineEdit;
    QMdiSubWindow* sub = Frame().Area()->addSubWindow(field);
    sub->show();
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("42"));
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 1");
    // A key of the Windows menu still reaches the menu.
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(ActiveChild(), Frame().Equations());
    Frame().Area()->removeSubWindow(field);
    delete sub;
}

TEST_F(MenuKeysTest, EachToolButtonRunsItsMenuItemAndFollowsItsState) {
    Frame().RefreshCommandState();
    for (const ToolButtonRow& row : ToolBarButtons()) {
        ASSERT_NE(Frame().Action(row.name), nullptr) << row.name;
        EXPECT_EQ(Frame().Action(row.name)->isEnabled(), Frame().Action(row.item)->isEnabled()) << row.name;
    }
    EXPECT_FALSE(Frame().Action("SolnWindowButton1")->isEnabled());
    Solve("x = 3");
    Frame().Action("EqnWindowButton1")->trigger();
    ASSERT_EQ(ActiveChild(), Frame().Equations());
    ASSERT_TRUE(Frame().Action("SolnWindowButton1")->isEnabled());
    Frame().Action("SolnWindowButton1")->trigger();
    EXPECT_EQ(ActiveChild(), WindowOfKind(wkSolution));
}

TEST_F(MenuKeysTest, AHiddenTableWindowTakesNoCommands) {
    // A document with a Parametric table; its window closed (hidden).
    Frame().openDocument(TestDataFolder() + "/../../examples/heating.QEL");
    TableWindow* table = TableWindowOfKind(ParametricTableKind);
    ASSERT_NE(table, nullptr);
    table->Hide();
    Frame().ShowChildWindow(wkEquations);
    // The area hands the activation to the hidden window, as it may when the frame
    // becomes active again.
    // (its focus widget kept by the frame, the area activates its window) while the
    // frame is not the active window.
    Frame().Area()->setActiveSubWindow(nullptr);
    emit Frame().Area()->subWindowActivated(table);
    Frame().RefreshCommandState();
    EXPECT_EQ(ActiveChild(), Frame().Equations());
    EXPECT_EQ(Frame().Action("Copy1")->text().toStdString(), "&Copy");
    EXPECT_EQ(Frame().Action("Cut1")->text().toStdString(), "C&ut");
}

// The About box as a user meets it: the name and version, then OK.
std::string AboutText(AboutBox* box) {
    std::string text;
    for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible()) text += label->text().toStdString() + "|";
    return text;
}

TEST_F(MenuKeysTest, HelpAboutNamesTheVersion) {
    std::string text;
    ASSERT_TRUE(TriggerDialog<AboutBox>("AboutQEL1", [&](AboutBox* box) {
        text = AboutText(box);
        EXPECT_TRUE(box->OkButton()->isVisible());
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        EXPECT_FALSE(box->isVisible());
    }));
    EXPECT_NE(text.find("Version " + VersionString + "|"), std::string::npos) << text;
    EXPECT_EQ(text.find("Loading"), std::string::npos) << text;
}

// Start-up that waits on its splash: Ctrl keeps it up, another key lets the program go on.
class AboutSplashTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
    }
};

TEST_F(AboutSplashTest, StartUpWaitsOnTheAboutBoxForAKeyWithoutCtrl) {
    std::vector<std::string> steps;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        // Up while the libraries load, then waiting with its OK button.
        if (!box || box->LoadingLabel()->isVisible()) return;
        steps.push_back(box->OkButton()->isVisible() ? "waiting" : "no OK button");
        if (steps.size() == 1) {
            QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        } else {
            poll.stop();
            QTest::keyClick(box, Qt::Key_Space);
        }
    });
    poll.start();
    DesktopSession session;
    session.SetSplashWait(true);
    ASSERT_TRUE(session.Start({"/MULT"}, MakeTempFolder()));
    EXPECT_TRUE(session.ShowedAboutBox());
    // Ctrl kept the box up; the next key ended the wait.
    EXPECT_EQ(steps, (std::vector<std::string>{"waiting", "waiting"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qel::test
