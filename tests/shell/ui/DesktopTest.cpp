/*
 * Runs the desktop program in-process against a scripted platform and checks its start-up, menus,
 * windows, files and the stopping of a compile. A test queues the user's answers before the step
 * that asks for them, then reads back the boxes shown, the beeps and the program's global state.
 * DesktopTest starts a full session through Start, and the frame may be used only once that has
 * succeeded. CompilingBoxTest works the compile's progress box without a session, and the last
 * tests drive the dialog that saves results as text. Because much of the state is global, each
 * fixture puts back what its tests leave behind.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "platform/qt/FontFaces.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/MainFrameState.h"
#include "shell/TextOutputFile.h"
#include "shell/ui/CompilingBox.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SaveAppendDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "windows/ChildWindow.h"
#include "windows/ui/ChildSubWindow.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class DesktopTest : public QelTest {
protected:
    void SetUp() override {
        // Qt allows no widget before the application object exists, so this comes ahead of
        // everything that builds one.
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
        runtime_ = MakeTempFolder();
    }
    void TearDown() override {
        // The session removes its lock file as it ends, so it has to go before the folder that
        // holds the lock.
        session_.reset();
        DoingCalcs = 0;
        std::filesystem::remove_all(runtime_);
        QelTest::TearDown();
    }
    bool Start(const std::vector<std::string>& args = {}) {
        // The new session is constructed before the assignment destroys the old one. Tests that
        // start twice therefore reset session_ first, so that the old lock is gone and the two
        // never overlap.
        session_ = std::make_unique<DesktopSession>();
        return session_->Start(args, runtime_);
    }
    // A start that is refused leaves no frame, so this is valid only after Start returned true.
    MainFrame& Frame() { return *session_->Frame(); }
    std::string LockPath() const { return runtime_ + "/qel.lock"; }
    void Activate(int32_t kind) {
        auto* w = dynamic_cast<ChildSubWindow*>(WindowOfKind(kind));
        // A failure here leaves only this helper; the calling test carries on with the window it
        // had.
        ASSERT_NE(w, nullptr);
        w->Show();
        Frame().Area()->setActiveSubWindow(w);
        // Refreshed by hand, so the menu checks that follow do not depend on when the program
        // would next do it.
        Frame().RefreshCommandState();
    }

    std::string runtime_;
    std::unique_ptr<DesktopSession> session_;
};

TEST_F(DesktopTest, StartsWithTheWindowsInTheirOrderAndTheLockTaken) {
    ASSERT_TRUE(Start());
    std::vector<std::pair<int32_t, std::string>> expected = {{wkEquations, "Equations Window"}};
    // Plot windows 1 to 10 have the kinds 9 to 18, from 8 + n.
    for (int n = 1; n <= 10; ++n) expected.emplace_back(8 + n, "Plot Window " + std::to_string(n));
    expected.insert(expected.end(), {{wkSolution, "Solution"}, {wkResiduals, "Residuals"},
                                     {wkFormatted, "Formatted Equations"}, {wkDiagram, "Diagram Window"}});
    EXPECT_EQ(Frame().CreationOrder(), expected);
    for (const auto& [kind, caption] : expected) {
        ASSERT_NE(WindowOfKind(kind), nullptr) << kind;
        EXPECT_EQ(WindowOfKind(kind)->Kind(), kind);
    }
    // The table, debug and integral windows do not exist at start-up, so code that looks one up
    // must expect nullptr.
    for (int32_t kind : {wkParametric, wkLookup, wkArrays, wkDebug, wkIntegral}) EXPECT_EQ(WindowOfKind(kind), nullptr);
    // Only the Equations window is shown, in front, with an empty text.
    EXPECT_TRUE(Frame().Equations()->isVisible());
    EXPECT_FALSE(WindowOfKind(wkSolution)->Shown());
    EXPECT_EQ(ActiveChildKind(), wkEquations);
    EXPECT_EQ(DocumentSaved, 1);
    // An untitled document is named so, and Qt adds no program name after it.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QEL Professional Version:  (Untitled)"));
    EXPECT_EQ(session_->Title(), "QEL");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString());
    std::ifstream lock(LockPath());
    long pid = 0;
    lock >> pid;
    // The lock holds the process number as plain text, which is how a later start can tell whether
    // its owner still runs.
    EXPECT_EQ(pid, getpid());
    session_.reset();
    EXPECT_FALSE(std::filesystem::exists(LockPath()));
}

TEST_F(DesktopTest, TheScreenFontIsMeasuredAsTheScreenDrawsIt) {
    ASSERT_TRUE(Start());
    // Each size of the preference: the widths of names and plot texts come from the
    // font the windows draw with, not from the proportions a program without a
    // display assumes.
    for (const uint8_t size : {0, 1, 5}) {
        SCOPED_TRACE(static_cast<int>(size));
        Preferences.ScreenFontSize = size;
        CreateScreenFonts();
        const TScreenFontDesc& normal = ScreenFontTable[0];
        // The height can be negative, as font descriptions use the sign to say what is measured;
        // the pixel size wants the magnitude.
        const int pixels = std::abs(normal.Height);
        const QFontMetrics drawn(platform::FaceFont(normal.Face, pixels, false, false));
        const int dpi = static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        // The width is scaled from 96 dots per inch in whole numbers, rounding down: 7 pixels at
        // 120 dpi give 7 * 120 / 96 = 8. The test repeats the same order of operations so that it
        // rounds alike.
        EXPECT_EQ(ScreenCharWidth, drawn.averageCharWidth() * dpi / 96);
        EXPECT_GE(ScreenLineHeight, drawn.height() * dpi / 96);
        TScreenFontMetrics estimated;
        EstimateScreenFontMetrics(normal, estimated);
        // Guards the check above: if the estimate gave the same width, the test could not tell
        // which of the two was used.
        EXPECT_NE(ScreenCharWidth, estimated.AverageCharWidth * dpi / 96) << "the estimate, not the font";
    }
}

TEST_F(DesktopTest, ARunningCopyIsAskedAbout) {
    // The parent process is certainly alive and is not this one, so the lock looks like that of
    // another running copy.
    std::ofstream(LockPath()) << getppid();
    platform_.answers.push_back(platform::mrNo);
    EXPECT_FALSE(Start());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "QEL is currently running.  Start up another copy?");
    EXPECT_EQ(session_->Frame(), nullptr);  // ended before any window existed

    // The lock still names the parent, so the second start asks again and takes this answer.
    platform_.answers.push_back(platform::mrYes);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(session_->SecondCopy());
    EXPECT_EQ(session_->Title(), "QEL(2)");
    // The second copy's captions are marked with its title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("QEL(2)"));
    session_.reset();
    // The first copy's lock stays.
    EXPECT_TRUE(std::filesystem::exists(LockPath()));
}

TEST_F(DesktopTest, AStaleLockOrMultSkipsTheQuestion) {
    // Makes a process number that was real but no longer runs. Waiting for the child matters:
    // until it is reaped it remains a zombie, and its number still counts as an existing process.
    pid_t child = fork();
    // _exit leaves at once, without running the exit handlers and flushing the buffers that the
    // child inherited from the test program.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    std::ofstream(LockPath()) << child;
    ASSERT_TRUE(Start({"/frobnicate"}));
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // A switch that is not known is kept in a list and does not stop the start.
    EXPECT_EQ(session_->Arguments().unknownSwitches, std::vector<std::string>{"/frobnicate"});
    session_.reset();

    // The owner is alive this time, so only the switch can be what skips the question. Its odd mix
    // of capitals shows that case does not count.
    std::ofstream(LockPath()) << getppid();
    ASSERT_TRUE(Start({"/mUlT"}));
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // Such a copy takes no lock of its own and has an empty title.
    EXPECT_EQ(session_->Lock(), nullptr);
    EXPECT_EQ(session_->Title(), "");
}

TEST_F(DesktopTest, EditMenuAndButtonsFollowTheActiveWindowsKind) {
    ASSERT_TRUE(Start());
    EquationEditor* editor = Frame().Equations()->Editor();
    Activate(wkEquations);
    QTest::keyClicks(editor, QStringLiteral("x = 1"));
    Frame().RefreshCommandState();
    // The text was typed but nothing is selected, so there is nothing to cut; the menu item and
    // the tool button have to agree.
    EXPECT_FALSE(Frame().Action("Cut1")->isEnabled());
    EXPECT_FALSE(Frame().Action("Cutbutton1")->isEnabled());
    // Shift+Home from the end of the line selects all that was typed.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    Frame().RefreshCommandState();
    EXPECT_TRUE(Frame().Action("Cut1")->isEnabled());
    EXPECT_TRUE(Frame().Action("Cutbutton1")->isEnabled());
    EXPECT_TRUE(Frame().Action("Undo1")->isEnabled());

    Activate(wkSolution);
    EXPECT_EQ(ActiveChildKind(), wkSolution);
    EXPECT_FALSE(Frame().Action("Cut1")->isEnabled());
    EXPECT_TRUE(Frame().Action("Copy1")->isEnabled());
    EXPECT_EQ(Frame().Action("Copy1")->text(), QStringLiteral("Copy Solution"));
    EXPECT_EQ(Frame().Action("SelectAll1")->text(), QStringLiteral("&Select Display"));

    Activate(PlotWindowKind(2));
    EXPECT_EQ(Frame().Action("Copy1")->text(), QStringLiteral("&Copy Plot"));
    EXPECT_FALSE(Frame().Action("Cut1")->isEnabled());

    // The Edit commands reach the editor again once it is active.
    Activate(wkEquations);
    // The selection made before the other windows were active is still there, so Cut takes the
    // whole line and leaves the text empty.
    Frame().Action("Cut1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "");
    EXPECT_EQ(Frame().Action("Copy1")->text(), QStringLiteral("&Copy"));
}

TEST_F(DesktopTest, APressRightAfterActivationOnlyActivates) {
    ASSERT_TRUE(Start());
    // Counts the presses that get through the child window to its content.
    struct Counter : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    auto* solution = dynamic_cast<ChildSubWindow*>(WindowOfKind(wkSolution));
    auto* counter = new Counter;
    solution->SetContent(counter);
    Activate(wkSolution);
    // The platform's clock moves only when the test moves it. A press 50 ticks after activation is
    // swallowed; the next comes at 50 + 60 = 110 and is delivered, so the limit lies between the
    // two.
    platform_.tick += 50;
    QTest::mouseClick(counter, Qt::LeftButton);
    EXPECT_EQ(counter->presses, 0);
    platform_.tick += 60;
    QTest::mouseClick(counter, Qt::LeftButton);
    EXPECT_EQ(counter->presses, 1);
    // Not the active child: the Solution window takes no press at all.
    Activate(wkEquations);
    // Long past the quiet time, so the press can be refused only because another child is active.
    platform_.tick += 500;
    QTest::mousePress(counter, Qt::LeftButton);
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(DesktopTest, EscCancelsOnlyWhileACalculationRuns) {
    ASSERT_TRUE(Start());
    EquationEditor* editor = Frame().Equations()->Editor();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(AbortRequested, 0);
    // From here to the end of the test the program counts as calculating; the same key that did
    // nothing above now sets the cancel error and the abort request.
    CalculationScope running;
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(AbortRequested, 1);
}

TEST_F(DesktopTest, CommandsThatFreeTheModelWaitForTheCalculation) {
    ASSERT_TRUE(Start());
    {
        CalculationScope running;
        EXPECT_FALSE(Frame().close());  // Exit refused
        EXPECT_TRUE(Frame().isVisible());
        // Counted first, because earlier steps may have beeped; only a new beep shows that the
        // command was refused.
        const std::size_t beeps = platform_.beeps.size();
        platform_.tick += 2000;  // past the error sound's quiet time
        Frame().Action("CheckFormat1")->trigger();
        EXPECT_GT(platform_.beeps.size(), beeps);
    }
    // The scope has ended, so the same close that was refused now goes through.
    EXPECT_TRUE(Frame().close());
}

TEST_F(DesktopTest, RecentFilesAndFolderListAreReadAndWritten) {
    const std::string program = MakeTempFolder();
    // Links to the shipped files, not copies of a folder that holds every program built;
    // the two lists the test writes are files of the folder's own.
    for (const auto& f : std::filesystem::directory_iterator(ProgramDataFolder())) {
        const std::string name = f.path().filename().string();
        // A link to either list would carry the program's writes through to the shipped file.
        if (f.is_regular_file() && name != "QEL.FNL" && name != "QEL.DIR")
            std::filesystem::create_symlink(std::filesystem::absolute(f.path()), program + "/" + name);
    }
    std::ofstream(program + "/QEL.FNL", std::ios::binary) << "/m/a.qel\r\n/m/b.qel\r\n";
    std::ofstream(program + "/QEL.DIR", std::ios::binary) << "/m\r\n/lib\r\n/mac\r\n";
    platform_.programFolder = program;
    ASSERT_TRUE(Start());
    QList<QAction*> items = Frame().FileMenu()->actions();
    ASSERT_GE(items.size(), 2);
    // The file lists the oldest first and the menu the newest first, so b, last in the file,
    // becomes item 1.
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("1. /m/b.qel"));
    EXPECT_EQ(items.back()->text(), QStringLiteral("2. /m/a.qel"));
    // Added in memory at the newest end; the file is read only after the close, which writes the
    // list out.
    Frame().RecentFiles().Add("/m/c.qel", Preferences.RecentFileCount);
    ASSERT_TRUE(Frame().close());
    std::ifstream in(program + "/QEL.FNL", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "/m/a.qel\r\n/m/b.qel\r\n/m/c.qel\r\n");
    std::ifstream dir(program + "/QEL.DIR", std::ios::binary);
    std::string dirBytes((std::istreambuf_iterator<char>(dir)), {});
    EXPECT_EQ(dirBytes, "/m\r\n/lib\r\n/mac\r\n");
    session_.reset();
    std::filesystem::remove_all(program);
}

TEST_F(DesktopTest, CtrlKInTheEditorChecksTheEquations) {
    ASSERT_TRUE(Start());
    EquationEditor* editor = Frame().Equations()->Editor();
    Frame().activateWindow();
    // Key shortcuts are matched only in the active window, so Ctrl+K would be lost before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame(), 2000));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("x = 2*(3 + y"));
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().text, "This equation has unmatched parentheses.");
    // The faulty equation is left selected, so the user sees which one the message means.
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("x = 2*(3 + y"));
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 2*(3 + y");  // nothing deleted by the key
}

TEST_F(DesktopTest, AbortInTheCompilingBoxStopsACheck) {
    ASSERT_TRUE(Start());
    std::string text;
    // Long enough for the click to land well before the end of the compile.
    for (int i = 0; i < 400; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    EquationWindow().SetText(text);
    CompilingBox* box = Frame().Compiling();
    int clickedAt = 0;
    // The click comes while the box shows line 5, when the compile lets messages run.
    QTimer clicker;
    // A timer of 0 ms fires whenever events are processed, so it runs inside the compile's own
    // message handling. It waits until the label reads 5 or more, and clickedAt then keeps it to
    // one click.
    QObject::connect(&clicker, &QTimer::timeout, box, [&] {
        if (clickedAt || !box->isVisible() || box->LineLabel()->text().toInt() < 5) return;
        clickedAt = box->LineLabel()->text().toInt();
        QTest::mouseClick(box->AbortButton(), Qt::LeftButton);
    });
    clicker.start(0);
    Frame().CheckCommand();
    clicker.stop();
    EXPECT_GE(clickedAt, 5);
    EXPECT_LT(clickedAt, 400);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    // No summary of a finished check.
    for (const auto& b : platform_.shownBoxes) EXPECT_EQ(b.text.find("No syntax errors"), std::string::npos) << b.text;
    EXPECT_FALSE(box->isVisible());
    // A cancelled check has to release the box and the calculation flag as a finished one does;
    // left set, DoingCalcs would keep commands refused.
    EXPECT_EQ(CurrentCompile().CompilingWindowInUse, 0);
    EXPECT_EQ(DoingCalcs, 0);
    EXPECT_EQ(Frame().Equations()->Model().Text(), text);  // the text is kept whole
}

TEST_F(DesktopTest, TheUnitImageFollowsTheUnitSystem) {
    ASSERT_TRUE(Start());
    UnitSettings.UnitSystem = 0;
    // The image changes on a refresh, not when the setting is written.
    Frame().RefreshCommandState();
    EXPECT_EQ(Frame().UnitImage(), 9);
    UnitSettings.UnitSystem = 1;
    Frame().RefreshCommandState();
    EXPECT_EQ(Frame().UnitImage(), 10);
}

TEST_F(DesktopTest, AnUntitledDocumentStopsTheAutoSaveTimer) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().AutoSaveTimer()->isActive());
    // The preference is in minutes and the timer in milliseconds: 5 minutes would be 300000.
    EXPECT_EQ(Frame().AutoSaveTimer()->interval(), Preferences.AutosaveMinutes * 60000);
    std::vector<std::string> saved;
    // Replaces the real save, so the test sees the path asked for and writes nothing to /models.
    Frame().saveDocument = [&](const std::string& path) {
        saved.push_back(path);
        return true;
    };
    Frame().SetDocumentFile("/models/A.QEL");
    Frame().AutoSaveTimerFired();
    // The copy goes beside the document with ~ before its file name, so auto-save does not
    // overwrite the user's own file.
    EXPECT_EQ(saved, std::vector<std::string>{"/models/~A.QEL"});
    // No auto-save happens while a macro is being recorded; the list of saves stays at one.
    MacroRecording = 1;
    Frame().AutoSaveTimerFired();
    EXPECT_EQ(saved.size(), 1u);
    MacroRecording = 0;
    // Asked for a name, the user turns auto-save off.
    Frame().SetDocumentFile("");
    platform_.answers.push_back(platform::mrCancel);
    Frame().AutoSaveTimerFired();
    EXPECT_FALSE(Frame().AutoSaveTimer()->isActive());
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().buttonTexts, (std::vector<std::string>{"Save File As...", "Disable Autosave"}));
    EXPECT_EQ(platform_.shownBoxes.back().caption, "Message from  AutoSave");
    EXPECT_EQ(platform_.shownBoxes.back().text, "Autosave requires that you provide a name for this new file.");
    // "Save File As...": asked again while Save As leaves it untitled, then the timer
    // runs again for the name given.
    platform_.shownBoxes.clear();
    int saveAs = 0;
    Frame().saveDocumentAs = [&] {
        // The first call reports success but gives no name, so the question comes again; the
        // second names the file. That makes two answers, two boxes and two calls.
        if (++saveAs == 2) Frame().SetDocumentFile("/models/B.QEL");
        return true;
    };
    platform_.answers.assign({platform::mrOK, platform::mrOK});
    Frame().AutoSaveTimerFired();
    EXPECT_EQ(saveAs, 2);
    EXPECT_EQ(platform_.shownBoxes.size(), 2u);
    EXPECT_TRUE(Frame().AutoSaveTimer()->isActive());
}

TEST_F(DesktopTest, ADocumentSavedFromTheFileMenuOpensAtStartUp) {
    ASSERT_TRUE(Start());
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/MODEL.QEL";
    Frame().Equations()->Model().SetText("x = 3\r\ny = 2*x\r\n");
    // Marked as changed by hand, so that the 1 found after saving is the work of the save.
    DocumentSaved = 0;
    platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
    Frame().Action("SaveAs1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Frame().DocumentFile(), path);
    EXPECT_EQ(DocumentSaved, 1);
    Frame().RefreshFileMenu();
    EXPECT_TRUE(Frame().Action("Save1")->isChecked());
    // Ending the session removes its lock, so the next start finds no running copy to ask about.
    session_.reset();

    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(Frame().DocumentFile(), path);
    EXPECT_EQ(Frame().Equations()->Model().Text(), "x = 3\r\ny = 2*x\r\n");
    EXPECT_NE(Frame().windowTitle().toStdString().find("MODEL.QEL"), std::string::npos);
    EXPECT_EQ(ActiveChildKind(), wkEquations);
    // The recent-file list names it, newest first.
    ASSERT_FALSE(Frame().RecentFiles().Entries().empty());
    // The entries are kept oldest first, so the newest is at the back although the menu shows it
    // at the top.
    EXPECT_EQ(Frame().RecentFiles().Entries().back(), path);
}

TEST_F(DesktopTest, APlainTextModelNamedOnTheCommandLineOpensAfterItsSwitches) {
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/cycle.txt";
    const std::string text = "{ a model in plain text }\r\nx = 3\r\ny = 2*x\r\n";
    std::ofstream(path, std::ios::binary) << text;
    struct Case {
        std::vector<std::string> args;
        bool opens;
    };
    const Case cases[] = {
        {{path}, true},
        {{"/MULT", path}, true},
        {{"/mult", "/3", path}, true},
        {{"/HIDE", path}, false},  // a hidden start opens nothing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.args)) << c.args.front();
        EXPECT_EQ(Frame().Equations()->Model().Text(), c.opens ? text : "") << c.args.front();
        EXPECT_EQ(Frame().DocumentFile(), c.opens ? path : "") << c.args.front();
        // Each case gets a session of its own, so no text or document name carries over into the
        // next.
        session_.reset();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DesktopTest, ExitAsksToSaveAChangedDocumentAndCancelKeepsTheProgram) {
    ASSERT_TRUE(Start());
    Frame().Equations()->Model().SetText("a = 1\r\n");
    // The question depends on this flag, which the test clears itself after setting the text.
    DocumentSaved = 0;
    platform_.answers.push_back(platform::mrCancel);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Untitled file has changed. Save?");
    EXPECT_EQ(Frame().Equations()->Model().Text(), "a = 1\r\n");
    // No closes without saving; with Cancel the close was refused and the text kept.
    platform_.answers.push_back(platform::mrNo);
    EXPECT_TRUE(Frame().close());
}

TEST_F(DesktopTest, NewAndOpenFromTheFileMenu) {
    ASSERT_TRUE(Start());
    const std::string folder = MakeTempFolder();
    Frame().Equations()->Model().SetText("b = 5\r\n");
    platform_.fileAnswers.push_back(platform::FileDialogResult{{folder + "/B.QEL"}, false});
    Frame().Action("SaveAs1")->trigger();
    Frame().Action("New1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "");
    EXPECT_EQ(Frame().DocumentFile(), "");
    // Each file dialog uses up one answer, so opening needs its own even though the path is the
    // same as for saving.
    platform_.fileAnswers.push_back(platform::FileDialogResult{{folder + "/B.QEL"}, false});
    Frame().Action("Open1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "b = 5\r\n");
    EXPECT_EQ(Frame().DocumentFile(), folder + "/B.QEL");
    // The recent item opens it again: it heads the list, whatever files the program
    // folder's list held before.
    QAction* recent = nullptr;
    for (QAction* item : Frame().FileMenu()->actions())
        if (item->objectName() == QStringLiteral("RecentFile1")) recent = item;
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text().toStdString(), "1. " + folder + "/B.QEL");
}

// A plot window that was open when the document was saved is open again, on screen,
// when the document is opened from the File menu and when it is opened at start-up.
TEST_F(DesktopTest, PlotWindowsOpenWhenSavedComeBackOpen) {
    ASSERT_TRUE(Start());
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/PLOTS.QEL";
    Frame().Equations()->Model().SetText("x = 3\r\n");
    // One curve with two points is enough for a window to count as having a plot.
    auto fill = [](TPlotWindow& w) {
        TPlotCurve c;
        c.PointCount = 2;
        c.XData = {0, 10};
        c.YData = {0, 100};
        c.AxisMin = {0, 0};
        c.AxisMax = {10, 100};
        c.Intervals = {5, 5};
        c.LineStyle = 1;
        w.Curves.push_back(c);
    };
    fill(*PlotWindow(1));
    fill(*PlotWindow(2));
    auto OnScreen = [](int32_t kind) {
        auto* w = dynamic_cast<QWidget*>(WindowOfKind(kind));
        return w && w->isVisible();
    };
    // Window 1 opened from the Windows menu, window 2 made but closed.
    PlotWindow(1)->Show();
    Frame().ShowChildWindow(PlotWindowKind(1));
    // Lets the pending show events run, so that visibility is tested on a settled window.
    QApplication::processEvents();
    ASSERT_TRUE(OnScreen(PlotWindowKind(1)));
    platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
    Frame().Action("SaveAs1")->trigger();
    Frame().Action("New1")->trigger();
    QApplication::processEvents();
    // New has emptied the window, so a plot found there later can only have come from the file.
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false});
    Frame().Action("Open1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_TRUE(OnScreen(PlotWindowKind(1))) << "opened from the File menu";
    // Window 2 had a curve as well but was not open, so holding a plot is not by itself a reason
    // to show a window.
    EXPECT_FALSE(OnScreen(PlotWindowKind(2)));
    session_.reset();

    ASSERT_TRUE(Start({path}));
    QApplication::processEvents();
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_TRUE(OnScreen(PlotWindowKind(1))) << "opened at start-up";
    EXPECT_FALSE(OnScreen(PlotWindowKind(2)));
}

// Runs the compile's progress box without a frame or a real compile: the tests call
// UpdateCompilingWindow themselves, as the compile would for each line. The main module is needed
// because stopping clears its last equation.
class CompilingBoxTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        box_ = std::make_unique<CompilingBox>();
        InstallCompilingWindowServices(box_.get());
        CurrentCompile().CompilingWindowInUse = 1;
        box_->Show();
    }
    void TearDown() override {
        box_->Hide();
        // The compile services must let go of the box before it is destroyed with the fixture, or
        // they would keep a dangling pointer.
        InstallCompilingWindowServices(nullptr);
        CurrentCompile().CompilingWindowInUse = 0;
        DestroyModelStore();
        QelTest::TearDown();
    }
    std::unique_ptr<CompilingBox> box_;
};

TEST_F(CompilingBoxTest, AbortStopsTheCompile) {
    UpdateCompilingWindow(3);
    EXPECT_EQ(box_->LineLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(ErrorCode, 0);
    // A click elsewhere in the box stops nothing; Shift neither.
    QTest::mouseClick(box_.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(box_.get(), Qt::Key_Shift);
    UpdateCompilingWindow(4);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(AbortRequested, 0);
    // Not a real equation, only a pointer that is not null, so that the test can see it cleared.
    // Nothing may read through it.
    CurrentModule->LastEquation = reinterpret_cast<TEquationRecord*>(box_.get());
    QTest::mouseClick(box_->AbortButton(), Qt::LeftButton);
    // The abort is checked after the next line update, the point at which the compile learns of
    // it.
    UpdateCompilingWindow(5);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(CurrentModule->LastEquation, nullptr);
}

TEST_F(CompilingBoxTest, AnyOtherKeyStopsTheCompile) {
    QTest::keyClick(box_.get(), Qt::Key_A);
    UpdateCompilingWindow(7);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    // Esc too, and it does not close the box.
    ClearErrorState();
    QTest::keyClick(box_.get(), Qt::Key_Escape);
    EXPECT_TRUE(box_->isVisible());
    UpdateCompilingWindow(8);
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

// Fills the dialog that opens next and presses OK.
void AnswerSaveDialog(const std::string& path, bool append) {
    // Has to be called before the dialog opens: the save call blocks in the dialog's event loop,
    // and this timer fires inside it.
    QTimer::singleShot(0, [path, append] {
        auto* dialog = qobject_cast<SaveAppendDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->FileNameEdit(), QString::fromStdString(path));
        // A click toggles the box, so this relies on the dialog opening with Append off.
        if (append) dialog->AppendBox()->click();
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
}

TEST(SaveAppendDlg, WritesOrAppendsTheChosenFile) {
    EnsureQApplication();
    const std::string folder = MakeTempFolder();
    const std::string path = folder + "/out.txt";
    AnswerSaveDialog(path, false);
    ASSERT_TRUE(SaveResultsAsText(nullptr, QStringLiteral("Save Arrays Table Results in File"), "a\r\n"));
    AnswerSaveDialog(path, true);
    ASSERT_TRUE(SaveResultsAsText(nullptr, QStringLiteral("Save Arrays Table Results in File"), "b\r\n"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "a\r\nb\r\n");
    // Saving without Append replaces the file: the a and b lines are gone and only d is left.
    AnswerSaveDialog(path, false);
    ASSERT_TRUE(SaveResultsAsText(nullptr, QStringLiteral("Save"), "d\r\n"));
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "d\r\n");
    // Appending to a file that is not there yet writes it.
    ASSERT_TRUE(WriteOrAppendTextFile(folder + "/new.txt", "c", true));
    EXPECT_TRUE(std::filesystem::exists(folder + "/new.txt"));
    std::filesystem::remove_all(folder);
}

TEST(SaveAppendDlg, BrowseReplacesTheNameUnlessCancelled) {
    EnsureQApplication();
    SaveAppendDlg dialog;
    // Stands in for the file chooser, so Browse opens no real dialog.
    dialog.chooseFile = [](const QString&) { return QStringLiteral("/tmp/chosen.txt"); };
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.FileName(), "/tmp/chosen.txt");
    // No name comes back, as from a cancelled chooser, and the earlier choice has to stay.
    dialog.chooseFile = [](const QString&) { return QString(); };
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.FileName(), "/tmp/chosen.txt");
}

}  // namespace
}  // namespace qel::test
