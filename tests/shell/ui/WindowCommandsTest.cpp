// The Edit and Search commands of the main window on each kind of child window,
// through the real widgets offscreen: what each window offers, and a window of a
// new kind taking part without the main window knowing of it.
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <functional>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "windows/EquationSearch.h"
#include "solver/SolveDispatcher.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/ChildSubWindow.h"
#include "windows/ui/DebugForm.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/ResidualForm.h"

namespace qel::test {
namespace {

// The items in this order; a state string has one character for each: 1 on, 0 off.
const char* const kItems[] = {"Undo1", "Cut1", "Copy1", "Paste1", "Clear1", "SelectAll1", "Find1", "Replace1", "Next1"};

class WindowCommandsTest : public DesktopUiTest {
protected:
    // The Equations window with typed text, all of it selected and text on the
    // clipboard: every Edit and Search item on, the usual captions.
    void EverythingOn() {
        EquationEditor* editor = Frame().Equations()->Editor();
        Activate(Frame().Equations());
        QTest::keyClicks(editor, QStringLiteral("x = 1"));
        editor->selectAll();
        platform_.clipboard = "y = 2";
        Frame().RefreshCommandState();
        ASSERT_EQ(States(), "111111111");
    }
    void Activate(ChildSubWindow* window) {
        window->Show();
        Frame().Area()->setActiveSubWindow(window);
        Frame().RefreshCommandState();
    }
    std::string States() {
        std::string s;
        for (const char* name : kItems) s += Frame().Action(name)->isEnabled() ? '1' : '0';
        return s;
    }
    std::string Buttons() {
        std::string s;
        for (const char* name : {"Cutbutton1", "CopyButton1", "PasteButton1"})
            s += Frame().Action(name)->isEnabled() ? '1' : '0';
        return s;
    }
    std::string Caption(const char* item) { return Frame().Action(item)->text().toStdString(); }
};

TEST_F(WindowCommandsTest, EachWindowOffersItsOwnCommands) {
    // A window leaves an item it takes no part in as the Equations window set it (on).
    struct Case {
        const char* window;
        std::function<ChildSubWindow*(MainFrame&)> activate;
        const char* states;  // Undo Cut Copy Paste Delete SelectAll Find Replace Next
        const char* copy;
        const char* paste;
        const char* selectAll;
    };
    auto ofKind = [](int32_t kind) {
        return [kind](MainFrame&) { return dynamic_cast<ChildSubWindow*>(WindowOfKind(kind)); };
    };
    const Case cases[] = {
        {"Equations", ofKind(wkEquations), "111111111", "&Copy", "&Paste", "&Select All"},
        // Undo takes back a format change; Paste means nothing to it.
        {"Solution", ofKind(wkSolution), "101101000", "Copy Solution", "&Paste", "&Select Display"},
        {"Residuals", ofKind(wkResiduals), "001101101", "&Copy Residual Window", "&Paste", "&Select Display"},
        {"Formatted Equations", ofKind(wkFormatted), "000101000", "&Copy", "&Paste", "&Select Display"},
        // The diagram copies itself as a picture; with nothing copied there is nothing to paste.
        {"Diagram", ofKind(wkDiagram), "001000000", "&Copy Diagram", "Paste Items", "&Select All"},
        {"Plot 2", ofKind(PlotWindowKind(2)), "001000000", "&Copy Plot", "&Paste", "&Select All"},
        // The Debug window takes no part in editing: the Edit menu stays as it was.
        {"Debug",
         [](MainFrame& frame) {
             frame.ShowDebugWindow(0, 0);
             return static_cast<ChildSubWindow*>(frame.Debug());
         },
         "111111000", "&Copy", "&Paste", "&Select All"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EverythingOn();
        ChildSubWindow* window = c.activate(Frame());
        ASSERT_NE(window, nullptr);
        Activate(window);
        ASSERT_EQ(ActiveChild(), window);
        EXPECT_EQ(States(), c.states);
        // The tool buttons follow Cut, Copy and Paste.
        EXPECT_EQ(Buttons(), std::string(c.states).substr(1, 3));
        EXPECT_EQ(Caption("Copy1"), c.copy);
        EXPECT_EQ(Caption("Paste1"), c.paste);
        EXPECT_EQ(Caption("SelectAll1"), c.selectAll);
        EXPECT_EQ(Caption("Clear1"), "&Delete");
    }
}

TEST_F(WindowCommandsTest, WithoutAnActiveWindowNothingIsOffered) {
    EverythingOn();
    Frame().Area()->setActiveSubWindow(nullptr);
    SetActiveChild(nullptr);
    Frame().RefreshCommandState();
    EXPECT_EQ(States(), "000000000");
    EXPECT_EQ(Buttons(), "000");
    EXPECT_EQ(Caption("Copy1"), "&Copy");
}

TEST_F(WindowCommandsTest, SearchingWaitsForARunningCalculationAndADistributableProgramPastesNothing) {
    EverythingOn();
    {
        CalculationScope running;
        Frame().RefreshCommandState();
        EXPECT_EQ(States(), "111111000");
    }
    Distributable = 1;
    Frame().RefreshCommandState();
    // The equations stay in the program: no Copy, no Paste.
    EXPECT_EQ(States(), "110011111");
    EXPECT_EQ(Buttons(), "100");
    Distributable = 0;
}

// A window of a kind the main window was never told about.
class TallyWindow : public ChildSubWindow {
public:
    TallyWindow() : ChildSubWindow(wkIntegral, "Integral Table") { SetContent(new QLabel); }
    std::vector<std::string> ran;

    bool CanCopy() const override { return true; }
    void Copy() override { ran.push_back("Copy"); }
    bool CanClear() const override { return true; }
    void Clear() override { ran.push_back("Clear"); }
    bool CanFind() const override { return true; }
    void Find() override { ran.push_back("Find"); }
    void Undo() override { ran.push_back("Undo"); }
    std::string CommandCaption(WindowCommand command) const override {
        if (command == WindowCommand::Copy) return "&Copy Table";
        if (command == WindowCommand::Clear) return "&Delete Rows";
        return {};
    }
    bool KeepsStateOf(WindowCommand command) const override { return command == WindowCommand::Undo; }
};

TEST_F(WindowCommandsTest, ANewKindOfWindowTakesPartThroughItsCommandsAlone) {
    EverythingOn();
    auto* tally = new TallyWindow;
    Frame().Area()->addSubWindow(tally);
    SetWindowOfKind(wkIntegral, tally);
    Activate(tally);
    // Undo is left on, as the Equations window set it.
    EXPECT_EQ(States(), "101010100");
    EXPECT_EQ(Buttons(), "010");
    EXPECT_EQ(Caption("Copy1"), "&Copy Table");
    EXPECT_EQ(Caption("Clear1"), "&Delete Rows");
    for (const char* item : {"Copy1", "Clear1", "Find1", "CopyButton1"}) Frame().Action(item)->trigger();
    // Undo1 is on but the window cannot undo: nothing runs.
    Frame().Action("Undo1")->trigger();
    EXPECT_EQ(tally->ran, (std::vector<std::string>{"Copy", "Clear", "Find", "Copy"}));
    // The Equations window's own text was not touched.
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 1");
}

TEST_F(WindowCommandsTest, TheEditAndSearchCommandsActOnTheActiveWindow) {
    EverythingOn();
    Frame().Action("Copy1")->trigger();
    Frame().Action("Clear1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "");
    Frame().Action("Undo1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 1");

    Frame().Equations()->Model().SetText("x = 3\r\ny = 2*x");
    Frame().Action("Solve1")->trigger();
    Frame().Action("Residuals1")->trigger();
    ResidualForm* residuals = Frame().Residuals();
    ASSERT_EQ(ActiveChild(), residuals);
    Frame().RefreshCommandState();
    platform_.clipboard.reset();
    Frame().Action("Copy1")->trigger();
    ASSERT_TRUE(platform_.clipboard.has_value());
    EXPECT_NE(platform_.clipboard->find("2*x"), std::string::npos);
    // Find Next goes through the report, not through the equations.
    Frame().Equations()->Model().SetSelection(0, 0);
    SearchTexts.Find = "y";
    Frame().Action("Next1")->trigger();
    EXPECT_GT(residuals->FoundLine(), 0);
    EXPECT_EQ(Frame().Equations()->Model().SelectionLength(), 0);
}

// A solve that stopped on a model of too few equations leaves its residuals to look
// at; File New takes them away with the model, and the Windows menu follows.
TEST_F(WindowCommandsTest, FileNewTakesTheResidualsOfTheOldModelAway) {
    Frame().Equations()->Model().SetText("x = 2 * y\r\n");
    Frame().Action("Solve1")->trigger();
    ASSERT_FALSE(SolutionAvailable);
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("Residuals1")->isEnabled());
    platform_.answers.push_back(platform::mrNo);  // the changed document is not saved
    Frame().Action("New1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "");
    EXPECT_EQ(ResidualsAvailable, 0);
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("Residuals1")->isEnabled());
}

}  // namespace
}  // namespace qel::test
