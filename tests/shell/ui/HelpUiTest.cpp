// Function Information, the textbook menu with Select Problem, the help window and F1
// in the child windows, driven as a user drives them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageTable.h"
#include "core/libraries/LibraryLoader.h"
#include "platform/SystemOpener.h"
#include "solver/CalculationProgress.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/TextCodec.h"
#include "shell/CalculateCommands.h"
#include "shell/FileCommands.h"
#include "shell/TableCommands.h"
#include "shell/help/TextbookCommands.h"
#include "shell/ui/HelpBrowser.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/IndexDlg.h"
#include "shell/ui/TextbookMenu.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/FuncInfoDlg.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

class HelpUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        startFolder_ = std::filesystem::current_path();
        FunctionInfoState().Reset();
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder_);
        Textbook = TextbookState{};
        SetHelpWindowRunner(nullptr);
        DesktopUiTest::TearDown();
    }
    QMenu* MenuNamed(const char* name) { return Frame().menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }
    std::filesystem::path startFolder_;
};

int RowStartingWith(QListWidget* list, const QString& prefix) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(prefix)) return i;
    return -1;
}

TEST_F(HelpUiTest, FunctionInfoPastesThePropertyExampleAtTheCaretAndLeavesTheClipboard) {
    EquationFormModel& equations = Frame().Equations()->Model();
    equations.SetText("x = 1\r\nh = \r\n");
    equations.SetSelection(11, 0);  // after "h = "
    platform_.clipboard = "the user's own text";
    const bool shown = TriggerDialog<FuncInfoDlg>("FunctionInfo1", [](FuncInfoDlg* d) {
        EXPECT_TRUE(d->CategoryButton(fcMath)->isChecked());
        EXPECT_FALSE(d->CategoryButton(fcUserLibrary)->isEnabled());
        EXPECT_FALSE(d->SubstanceList()->isVisible());
        d->CategoryButton(fcThermo)->click();
        EXPECT_TRUE(d->SubstanceList()->isVisible());
        EXPECT_TRUE(d->FluidInfoButton()->isVisible());
        d->Functions()->setCurrentRow(RowStartingWith(d->Functions(), QStringLiteral("ENTHALPY ")));
        d->SubstanceList()->setCurrentRow(RowStartingWith(d->SubstanceList(), QStringLiteral("Steam")));
        EXPECT_EQ(d->ExampleEdit()->text(), QStringLiteral("ENTHALPY(Steam,T=T1,P=P1)"));
        // The user edits the example before pasting it.
        d->ExampleEdit()->setText(QStringLiteral("ENTHALPY(Steam,T=200,P=P1)"));
        QTest::mouseClick(d->PasteButton(), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(equations.Text(), "x = 1\r\nh = ENTHALPY(Steam,T=200,P=P1)\r\n");
    EXPECT_EQ(platform_.clipboard, "the user's own text");
    // The dialog shows the category and the choice again next time.
    TriggerDialog<FuncInfoDlg>("FunctionInfo1", [](FuncInfoDlg* d) {
        EXPECT_TRUE(d->CategoryButton(fcThermo)->isChecked());
        EXPECT_EQ(d->ExampleEdit()->text(), QStringLiteral("ENTHALPY(Steam,T=T1,P=P1)"));
    });
}

// A function that does not apply to the substance shows "not applicable", and Paste
// is off: clicked, it put "not applicable" into the equations. It comes back with a
// call, and an example emptied by the user pastes nothing either.
TEST_F(HelpUiTest, FunctionInfoPastesNoExampleThatDoesNotApply) {
    EquationFormModel& equations = Frame().Equations()->Model();
    equations.SetText("x = 1\r\n");
    equations.SetSelection(7, 0);
    const bool shown = TriggerDialog<FuncInfoDlg>("FunctionInfo1", [](FuncInfoDlg* d) {
        d->CategoryButton(fcThermo)->click();
        d->Functions()->setCurrentRow(RowStartingWith(d->Functions(), QStringLiteral("T_CRIT ")));
        const struct {
            const char* substance;
            const char* example;
            bool pastes;
        } cases[] = {{"Air", "not applicable", false}, {"AirH2O", "not applicable", false},
                     {"Steam", "T_CRIT(Steam)", true}, {"Air", "not applicable", false}};
        for (const auto& c : cases) {
            d->SubstanceList()->setCurrentRow(RowStartingWith(d->SubstanceList(), QString::fromLatin1(c.substance)));
            EXPECT_EQ(d->ExampleEdit()->text().toStdString(), c.example) << c.substance;
            EXPECT_EQ(d->PasteButton()->isEnabled(), c.pastes) << c.substance;
        }
        d->PasteButton()->click();
        EXPECT_TRUE(d->isVisible());
        d->ExampleEdit()->setText(QStringLiteral("  "));
        EXPECT_FALSE(d->PasteButton()->isEnabled());
        d->reject();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(equations.Text(), "x = 1\r\n");
}

TEST_F(HelpUiTest, ATextbookAddsItsMenuAndAProblemItsHelpItem) {
    const std::string book = TestDataFolder() + "/textbook/THERMO.TXB";
    TextBookFound(book);
    QMenu* menu = MenuNamed("TextbookMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Thermo Book"));
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Chapter 2 Only one"));

    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<IndexDlg*>(QApplication::activeModalWidget());
        if (!d) return;
        driven = true;
        EXPECT_EQ(d->List()->currentRow(), 0);  // the only entry comes chosen
        EXPECT_TRUE(d->OkButton()->isEnabled());
        EXPECT_TRUE(d->HelpButton()->isEnabled());
        EXPECT_EQ(d->TitleLabel(0)->text(), QStringLiteral("Engineering Thermodynamics"));
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    DocumentSaved = 1;
    menu->actions()[1]->trigger();
    ASSERT_TRUE(driven);
    EXPECT_NE(Frame().Equations()->Model().Text().find("W = m*(h2 - h1)"), std::string::npos);
    QMenu* help = MenuNamed("Help1");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->actions().back()->text(), QStringLiteral("Help for Compressor"));

    // The help item shows the problem's help in the help window.
    static std::string shownText;
    shownText.clear();
    SetHelpWindowRunner([](HelpWindow& w) { shownText = platform::ToWindows1252(w.Memo()->toPlainText()); });
    help->actions().back()->trigger();
    EXPECT_EQ(shownText, "A compressor raises the enthalpy of the gas.\n");

    // Another textbook replaces the menu and takes the problem's help item away.
    const std::string bad = MakeTempFolder() + "/BAD.TXB";
    std::ofstream(bad, std::ios::binary) << "Bad\r\n2\r\n";
    SetTextbookFile(bad);
    EXPECT_EQ(MenuNamed("TextbookMenu"), nullptr);
    EXPECT_NE(help->actions().back()->text(), QStringLiteral("Help for Compressor"));
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().text, "Incorrect textbook file format.");
}

TEST_F(HelpUiTest, SelectProblemEnablesOkAndHelpOnlyForAChosenProblem) {
    IndexDlg dialog(TestDataFolder() + "/textbook/THERMO.TXB", 1, "Chapter 1 Energy");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select problem from Chapter 1 Energy"));
    dialog.show();
    // Focus makes a row current, which is no choice.
    dialog.List()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.HelpButton()->isEnabled());
    const QRect second = dialog.List()->visualItemRect(dialog.List()->item(1));
    QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.HelpButton()->isEnabled());  // Mixing has no help file
    const QRect first = dialog.List()->visualItemRect(dialog.List()->item(0));
    QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(dialog.HelpButton()->isEnabled());
    dialog.reject();
}

TEST_F(HelpUiTest, TheHelpWindowCopiesTheSelectionOnly) {
    HelpWindowContent content;
    content.Caption = "Help for PUMP";
    content.Text = "First line\r\nSecond line";
    content.HasText = true;
    HelpWindow window(content);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help for PUMP"));
    EXPECT_FALSE(window.CopyButton()->isEnabled());
    window.Memo()->selectAll();
    EXPECT_TRUE(window.CopyButton()->isEnabled());
    QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
    EXPECT_EQ(platform_.clipboard, "First line\r\nSecond line");
}

TEST_F(HelpUiTest, FOneInAChildWindowOpensItsPageAndInTheFrameTheIndex) {
    Frame().Equations()->Model().SetText("x + y = 10\r\nx - y = 2\r\n");
    Frame().Action("Solve1")->trigger();
    platform_.shownBoxes.clear();
    struct Case {
        const char* window;
        QWidget* form;
        const char* page;
    };
    const Case cases[] = {
        {"Equations", Frame().Equations(), "equations.html"},
        {"Solution", Frame().Solution(), "solution.html"},
        {"Residuals", Frame().Residuals(), "residuals.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        HelpPageRecorder help;
        c.form->show();
        auto* sub = static_cast<QMdiSubWindow*>(c.form);
        QWidget* inside = sub->widget() ? sub->widget() : c.form;
        inside->setFocus();
        QApplication::processEvents();
        // The key goes to the control inside the window, past the Help Index shortcut.
        QTest::keyClick(inside, Qt::Key_F1);
        EXPECT_EQ(help.pages, std::vector<std::string>{c.page});
    }
    // Outside any child window F1 is the Help menu's Help Index.
    HelpPageRecorder help;
    QTest::keyClick(Frame().menuBar(), Qt::Key_F1);
    EXPECT_EQ(help.pages, std::vector<std::string>{"index.html"});
    for (const auto& box : platform_.shownBoxes) ADD_FAILURE() << "box shown: " << box.text;
}

// Help Index shows the pages in the program's own window, handed to no outside
// program: its links are followed inside it, Back returns, the index is searched by
// the words of a title, and Using Help shows its page in the same window.
// The window's title names the page shown.
TEST_F(HelpUiTest, HelpIndexShowsThePagesInTheProgramsOwnWindow) {
    std::vector<std::string> handedOut;
    platform::InstallSystemOpener([&](const std::string& target) {
        handedOut.push_back(target);
        return true;
    });
    Frame().Action("HelpIndex1")->trigger();
    HelpBrowser* help = CurrentHelpBrowser();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->PageShown(), "index.html");
    EXPECT_EQ(help->windowTitle(), QStringLiteral("QEL Help"));
    EXPECT_FALSE(help->BackButton()->isEnabled());
    EXPECT_EQ(help->IndexList()->count(), static_cast<int>(help->Contents().Index().size()));
    // The index marks the page shown, and no other title.
    auto marked = [help]() -> QString {
        const QListWidgetItem* item = help->IndexList()->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    };
    EXPECT_EQ(marked(), QStringLiteral("QEL Help"));
    // A link followed from the keyboard: Tab to the first one, Enter.
    help->Page()->setFocus();
    QTest::keyClick(help->Page(), Qt::Key_Tab);
    QTest::keyClick(help->Page(), Qt::Key_Return);
    EXPECT_NE(help->PageShown(), "index.html");
    EXPECT_TRUE(help->BackButton()->isEnabled());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("QEL Help - ") + help->Page()->documentTitle());
    EXPECT_NE(help->windowTitle(), QStringLiteral("QEL Help - "));
    QTest::mouseClick(help->BackButton(), Qt::LeftButton);
    EXPECT_EQ(help->PageShown(), "index.html");
    EXPECT_EQ(help->windowTitle(), QStringLiteral("QEL Help"));
    // The index narrowed to the titles holding the words typed; Enter opens the first.
    QTest::keyClicks(help->SearchField(), "Toleran");
    ASSERT_EQ(help->IndexList()->count(), 1);
    EXPECT_EQ(help->IndexList()->item(0)->text(), QStringLiteral("Tolerances  (The Calculate menu)"));
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    EXPECT_EQ(help->PageShown(), "solve.html");
    EXPECT_EQ(help->Page()->source().fragment(), QStringLiteral("tolerances"));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("QEL Help - The Calculate menu"));
    EXPECT_TRUE(help->Page()->toPlainText().contains(QStringLiteral("Tolerances")));
    // A title clicked in the index.
    help->SearchField()->clear();
    QListWidget* index = help->IndexList();
    const int debug = RowStartingWith(index, QStringLiteral("The Debug window"));
    ASSERT_GE(debug, 0);
    QTest::mouseClick(index->viewport(), Qt::LeftButton, {}, index->visualItemRect(index->item(debug)).center());
    EXPECT_EQ(help->PageShown(), "debug.html");
    EXPECT_EQ(marked(), QStringLiteral("The Debug window"));
    QTest::mouseClick(help->ContentsButton(), Qt::LeftButton);
    EXPECT_EQ(help->PageShown(), "index.html");
    EXPECT_EQ(marked(), QStringLiteral("QEL Help"));

    Frame().Action("UsingHelp1")->trigger();
    EXPECT_EQ(CurrentHelpBrowser(), help);
    EXPECT_EQ(help->PageShown(), "using-help.html");
    EXPECT_TRUE(handedOut.empty());
    for (const auto& box : platform_.shownBoxes) ADD_FAILURE() << "box shown: " << box.text;
}

// F1 in a plot window and in the diagram window opens the window's own page in the
// help window, not the index.
TEST_F(HelpUiTest, FOneInPlotAndDiagramWindowsOpensTheirOwnPages) {
    struct Case {
        int32_t kind;
        const char* page;
    };
    const Case cases[] = {{PlotWindowKind(1), "plot-window.html"}, {wkDiagram, "diagram.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Frame().ShowChildWindow(c.kind);
        auto* sub = dynamic_cast<QMdiSubWindow*>(WindowOfKind(c.kind));
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(sub->isVisible());
        QWidget* inside = sub->focusWidget() ? sub->focusWidget() : (sub->widget() ? sub->widget() : sub);
        inside->setFocus();
        QApplication::processEvents();
        QTest::keyClick(inside, Qt::Key_F1);
        ASSERT_NE(CurrentHelpBrowser(), nullptr);
        EXPECT_EQ(CurrentHelpBrowser()->PageShown(), c.page);
    }
    for (const auto& box : platform_.shownBoxes) ADD_FAILURE() << "box shown: " << box.text;
}

// The help window, and the plain-text help window, close on Esc and on Ctrl+W, from
// whichever of their controls has the focus.
TEST_F(HelpUiTest, TheHelpWindowsCloseOnEscAndCtrlW) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame().Action("HelpIndex1")->trigger();
        HelpBrowser* help = CurrentHelpBrowser();
        ASSERT_NE(help, nullptr);
        for (QWidget* focus : {static_cast<QWidget*>(help->Page()), static_cast<QWidget*>(help->SearchField())}) {
            help->ShowPage(help->Contents().PathOf("solve.html"));
            ASSERT_TRUE(help->isVisible());
            help->activateWindow();
            focus->setFocus();
            QApplication::processEvents();
            QTest::keyClick(focus, c.key, c.modifiers);
            EXPECT_FALSE(help->isVisible()) << focus->objectName().toStdString();
        }
        HelpWindowContent content;
        content.Text = "Some help";
        content.HasText = true;
        HelpWindow window(content);
        window.show();
        window.Memo()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(window.Memo(), c.key, c.modifiers);
        EXPECT_FALSE(window.isVisible());
    }
}

// A question box or a box asking for a name has no page of its own: F1 in it opens the
// page of the window or dialog that asked it, and the contents only when nothing did.
// The question boxes are the program's own, as the platform shows them.
TEST_F(HelpUiTest, FOneInAQuestionBoxOpensThePageOfTheWindowThatAsked) {
    Frame().ShowChildWindow(wkSolution);
    auto* solution = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkSolution));
    ASSERT_NE(solution, nullptr);
    QWidget* inside = solution->widget() ? solution->widget() : solution;
    FuncInfoDlg dialog(FunctionInfoState(), [](const FunctionHelpRequest&) {}, [](const std::string&) {});
    platform::QtPlatform qt;
    // F1 in the box that comes up modal while action runs, then the box is closed.
    const auto helpIn = [](const std::function<void()>& action) {
        HelpPageRecorder help;
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            box->close();
        });
        action();
        return help.pages;
    };
    const auto ask = [&qt] {
        platform::MessageBoxRequest request;
        request.text = "Continue?";
        request.buttons = platform::MessageButtons::YesNo;
        qt.ShowMessageBox(request);
    };
    // Asked while a dialog is in front.
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(helpIn(ask), std::vector<std::string>{"function-info.html"});
    dialog.hide();
    // Asked from the main window, the Solution window in front.
    Frame().activateWindow();
    inside->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(helpIn(ask), std::vector<std::string>{"solution.html"});
    // A name asked for by the Solution window's control, and by nothing.
    EXPECT_EQ(helpIn([inside] { QInputDialog(inside).exec(); }), std::vector<std::string>{"solution.html"});
    EXPECT_EQ(helpIn([] { QInputDialog().exec(); }), std::vector<std::string>{"index.html"});
}

// The box of a message with which a model does not solve says that F1 tells what to
// try, and F1 opens that message's row of the page on a model that does not solve,
// whatever window asked; any other message's box opens the asking window's page.
TEST_F(HelpUiTest, FOneInTheBoxOfAModelThatDoesNotSolveOpensTheMessagesRow) {
    Frame().ShowChildWindow(wkSolution);
    const auto helpIn = [](int32_t id, const std::string& note, QString& shownNote) {
        HelpPageRecorder help;
        QTimer::singleShot(0, [&shownNote] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shownNote = box->informativeText();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            box->close();
        });
        platform::MessageBoxRequest request;
        request.text = "The message";
        request.messageId = id;
        request.helpNote = note;
        platform::QtPlatform().ShowMessageBox(request);
        return help.pages;
    };
    QString shown;
    EXPECT_EQ(helpIn(ErrSingularEquation, FindMessage(MsgNotSolvingHelpNote), shown),
              std::vector<std::string>{"not-solving.html#msg-55"});
    EXPECT_EQ(shown.toStdString(), FindMessage(MsgNotSolvingHelpNote));
    EXPECT_EQ(helpIn(MsgShowDebugQuestion, "", shown), std::vector<std::string>{"not-solving.html#msg-47"});
    // Another message: the page of the window that asked, not this one.
    const std::vector<std::string> other = helpIn(ErrSyntax, "", shown);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].find("not-solving"), std::string::npos) << other[0];
    EXPECT_TRUE(shown.isEmpty());
}

// A question about a subject of its own opens that subject's help on F1, whichever
// window asked it and never the contents: the solver's question after a failure to
// converge (asked with the progress window stepped aside), the question on closing a
// changed document, the auto-save's question for an untitled document, and the
// questions of the Calculate and Tables menus. The boxes are the platform's own, shown
// by the program's code.
TEST_F(HelpUiTest, FOneInAQuestionAboutItsOwnSubjectOpensThatSubjectsPage) {
    platform::QtPlatform qt;
    platform::MessageBoxes* scripted = platform::Current().messages;
    platform::Current().messages = &qt;
    Frame().ShowChildWindow(wkSolution);
    auto* solution = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkSolution));
    ASSERT_NE(solution, nullptr);
    QWidget* inside = solution->widget() ? solution->widget() : solution;
    Frame().activateWindow();
    inside->setFocus();
    QApplication::processEvents();
    // The code lets events run before its box comes up: the box is waited for.
    const auto helpIn = [](const std::function<void()>& action) {
        HelpPageRecorder help;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            poll.stop();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            box->close();
        });
        poll.start();
        action();
        return help.pages;
    };
    EXPECT_EQ(helpIn([] {
                  TProgressObserver observer;
                  observer.ContinueAfterNotConverged(TSolveSummary{});
              }),
              std::vector<std::string>{"not-solving.html#msg-57"});
    DocumentSaved = 0;
    Frame().SetDocumentFile({});
    EXPECT_EQ(helpIn([this] { CanClear(Frame()); }), std::vector<std::string>{"files.html#saving"});
    EXPECT_EQ(helpIn([this] { Frame().AutoSaveTimerFired(); }), std::vector<std::string>{"files.html#autosave"});
    DocumentSaved = 1;
    // The questions of the Calculate and Tables menus.
    EXPECT_EQ(helpIn([] { UpdateGuessesCommand(); }), std::vector<std::string>{"solve.html"});
    KeepTableForm(CreateLookupTable(2, 2));
    EXPECT_EQ(helpIn([] { DeleteLookupTableCommand(); }), std::vector<std::string>{"tables.html"});
    FreeTableForms();
    platform::Current().messages = scripted;
}

}  // namespace
}  // namespace qel::test
