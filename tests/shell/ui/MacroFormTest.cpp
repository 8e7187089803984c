// The Macro window on the desktop: File > "Open or Create Macro" opens it along the
// bottom of the main window and closes it again; what the user does meanwhile is
// recorded, and the saved macro replayed without a display writes the same files.
#include <gtest/gtest.h>
#include <QAction>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "shell/DocumentFile.h"
#include "shell/MainWindowState.h"
#include "shell/TableCommands.h"
#include "shell/macros/HeadlessMacro.h"
#include "shell/ui/MacroForm.h"
#include "tables/ui/SolveTableDlg.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "tables/OpenTables.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ChildWindow.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class MacroFormTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        folder_ = MakeTempFolder();
        DirectoryList[2] = folder_;
    }
    void TearDown() override {
        // The memo's question is answered No when the program goes.
        platform_.answers.clear();
        DesktopUiTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Choose(const std::string& path) { platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false}); }
    void Trigger(const char* item) {
        Frame().RefreshMenus();
        QAction* action = Frame().Action(item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    std::string folder_;
};

TEST_F(MacroFormTest, TheMenuItemOpensTheWindowAlongTheBottomAndClosesIt) {
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("MakeMacro1")->text(), "Open or Create Macro");
    Frame().Equations()->Model().SetText("x = 2\r\n");
    Choose(Path("first"));
    Trigger("MakeMacro1");
    MacroForm* form = OpenMacroForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(platform_.fileRequests.back().initialFolder, folder_);
    EXPECT_EQ(form->windowTitle().toStdString(), "Building Macro Command List in " + Path("first.vuv"));
    EXPECT_EQ(MacroRecording, 1);
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("MakeMacro1")->text(), "Close Macro");
    // A textbook problem would not replay: Load Textbook waits until recording ends.
    EXPECT_FALSE(Frame().Action("LoadTextbook1")->isEnabled());
    // Along the bottom of the main window, 86 pixels of memo, the buttons at its right.
    const QWidget* room = Frame().Area()->viewport();
    EXPECT_EQ(form->x(), 0);
    EXPECT_EQ(form->geometry().bottom(), room->height() - 1);
    EXPECT_EQ(form->width(), room->width() - 4);
    EXPECT_EQ(form->widget()->height(), 86);
    EXPECT_LE(Frame().Equations()->geometry().bottom(), form->y());
    EXPECT_GT(form->PlayButton()->x(), form->Memo()->geometry().right());
    EXPECT_EQ(form->HelpButton()->y(), form->PlayButton()->y() + 40);
    // Recorded lines show in the memo.
    Trigger("Solve1");
    Trigger("UpdateGuesses1");
    EXPECT_EQ(form->Memo()->toPlainText().toStdString(), "Solve\nUpdateGuesses");
    // Typed into, the memo has changed: closing asks, and No writes no file.
    QTest::keyClicks(form->Memo(), "x");
    form->Memo()->clear();
    platform_.shownBoxes.clear();
    platform_.answers.push_back(platform::mrNo);
    Trigger("MakeMacro1");
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_FALSE(fs::exists(Path("first.vuv")));
    EXPECT_EQ(OpenMacroForm(), nullptr);
    EXPECT_EQ(MacroRecording, 0);
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("MakeMacro1")->text(), "Open or Create Macro");
    EXPECT_TRUE(Frame().Action("LoadTextbook1")->isEnabled());
}

// Opened while the Equations window fills the frame, the Macro window keeps to its
// strip along the bottom, in front, and the Equations window stays as it was.
TEST_F(MacroFormTest, OverAMaximisedWindowTheMacroWindowKeepsToTheBottom) {
    Frame().Equations()->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Frame().Equations()->isMaximized());
    Choose(Path("over"));
    Trigger("MakeMacro1");
    MacroForm* form = OpenMacroForm();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(form->isMaximized());
    const QWidget* room = Frame().Area()->viewport();
    EXPECT_EQ(form->geometry().bottom(), room->height() - 1);
    EXPECT_LT(form->height(), room->height() / 2);
    EXPECT_EQ(Frame().Area()->activeSubWindow(), form);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MacroFormTest, HelpAndFOneOpenTheMacroPage) {
    HelpPageRecorder help;
    MacroForm* form = ShowMacroWindow(Frame(), Path("help"));
    ASSERT_NE(form, nullptr);
    form->HelpButton()->click();
    // F1 in the macro lines, not the Help menu's index.
    form->Memo()->setFocus();
    QTest::keyClick(form->Memo(), Qt::Key_F1);
    EXPECT_EQ(help.pages, (std::vector<std::string>{"macros.html#window", "macros.html#window"}));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// SHOW lines played from the window bring their windows up, as the Windows menu does;
// a window the menu does not offer stays as it is.
TEST_F(MacroFormTest, PlayedShowLinesShowTheirWindows) {
    Frame().Equations()->Model().SetText("x = 2\r\ny = 3 * x\r\n");
    Trigger("Solve1");
    ASSERT_TRUE(SolutionAvailable);
    WindowOfKind(wkSolution)->Hide();
    WindowOfKind(wkResiduals)->Hide();
    std::ofstream(Path("show.vuv"), std::ios::binary) << "Show Solution\r\nSHOW RESIDUALS\r\nShow Parametric\r\n";
    MacroForm* form = ShowMacroWindow(Frame(), Path("show"));
    ASSERT_NE(form, nullptr);
    form->PlayButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_TRUE(WindowOfKind(wkSolution)->Shown());
    EXPECT_TRUE(WindowOfKind(wkResiduals)->Shown());
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    // Playing records nothing.
    EXPECT_EQ(MacroWindow()->Lines().size(), 3u);
}

// Work recovered from an auto-save and a macro played from the window that says NEW
// or OPEN: the work is written to the auto-save again and kept there (not deleted),
// and no question the run cannot answer is shown.
TEST_F(MacroFormTest, PlayedNewAndOpenKeepRecoveredWorkInItsAutoSave) {
    for (const char* line : {"NEW", "OPEN "}) {
        SCOPED_TRACE(line);
        const std::string document = Path("q2.QEL"), autoSave = Path("~q2.QEL");
        Frame().Equations()->Model().SetText("a = 1\r\n");
        ASSERT_TRUE(SaveDocumentFile(document, false, false));
        Frame().Equations()->Model().SetText("a = 2\r\nb = 3\r\n");
        ASSERT_TRUE(SaveDocumentFile(autoSave, false, true));
        fs::last_write_time(document, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        Frame().Equations()->Model().SetText("x = 1\r\n");
        ASSERT_TRUE(SaveDocumentFile(Path("other.QEL"), false, false));
        DocumentSaved = 1;
        platform_.answers = {platform::mrYes};
        Frame().openDocument(document);
        ASSERT_EQ(Frame().Equations()->Model().Text(), "a = 2\r\nb = 3\r\n");
        ASSERT_EQ(Frame().AutoSaveFile(), autoSave);
        Frame().Equations()->Model().SetText("a = 2\r\nb = 4\r\n");
        DocumentSaved = 0;
        const std::string macro = std::string(line) == "NEW" ? "NEW" : "OPEN " + Path("other.QEL");
        std::ofstream(Path("drop.vuv"), std::ios::binary) << macro << "\r\n";
        MacroForm* form = ShowMacroWindow(Frame(), Path("drop"));
        ASSERT_NE(form, nullptr);
        platform_.shownBoxes.clear();
        platform_.answers.clear();
        form->PlayButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes.front().text;
        EXPECT_EQ(Frame().Equations()->Model().Text(), std::string(line) == "NEW" ? "" : "x = 1\r\n");
        ASSERT_TRUE(fs::exists(autoSave));
        EXPECT_TRUE(Frame().AutoSaveFile().empty());
        form->close();
        QApplication::processEvents();
        ASSERT_TRUE(ReadDocumentFile(false, autoSave));
        EXPECT_EQ(Frame().Equations()->Model().Text(), "a = 2\r\nb = 4\r\n");
        fs::remove(autoSave);
        DocumentSaved = 1;
    }
}

// The commands done at the desktop with the window open, saved as a macro and played
// without a display, write the same files.
TEST_F(MacroFormTest, RecordedCommandsReplayedHeadlessWriteTheSameFiles) {
    const std::string model = Path("model.txt");
    std::ofstream(model, std::ios::binary) << "x = 2\r\ny = 3 * x\r\n";
    std::ofstream(Path("extra.txt"), std::ios::binary) << "z = y + 1\r\n";
    std::ofstream(Path("table.txt"), std::ios::binary) << "-1 -2\r\nF1 T [C]\r\nF3 P_sat [kPa]\r\n"
                                                         "20\t2.339\t\r\n40\t7.384\t\r\n";
    ASSERT_NE(ShowMacroWindow(Frame(), Path("session")), nullptr);

    struct Step {
        const char* what;
        std::function<void()> run;
        const char* line;  // the line it records
    };
    const std::vector<Step> steps = {
        {"File Open", [&] { Choose(model); Trigger("Open1"); }, "Open "},
        {"Solve", [&] { Trigger("Solve1"); }, "Solve"},
        {"Copy in the Solution window", [&] { Frame().Solution()->CopyToClipboard(); }, "COPY SolutionWindow"},
        {"Update Guesses", [&] { Trigger("UpdateGuesses1"); }, "UpdateGuesses"},
        {"Save Solution", [&] { Frame().SaveSolutionTo(Path("solution.txt"), false); }, "SaveSolution "},
        {"Save Solution, appended", [&] { Frame().SaveSolutionTo(Path("solution.txt"), true); }, "SaveSolution "},
        {"File Merge", [&] {
             Frame().Equations()->Model().SetSelection(7, 0);
             Choose(Path("extra.txt"));
             Trigger("Merge1");
         }, "Merge "},
        {"Save As", [&] { Choose(Path("merged.txt")); Trigger("SaveAs1"); }, "SAVE "},
        {"Copy in the Equations window", [&] {
             Frame().Equations()->Model().SetSelection(2, 9);
             Frame().Equations()->Copy();
         }, "COPY Equations L1 C3:L2 C4"},
        {"Reset Guesses", [&] { Trigger("ResetGuesses1"); }, "ResetGuesses"},
        {"Open Lookup Table", [&] { OpenLookupFile(Path("table.txt")); }, "OpenLookup "},
        {"File New", [&] { platform_.answers.push_back(platform::mrNo); Trigger("New1"); }, "NEW"},
    };
    for (const Step& step : steps) {
        const std::size_t before = MacroWindow()->Lines().size();
        step.run();
        std::string boxes;
        for (const auto& box : platform_.shownBoxes) boxes += box.text + "\n";
        ASSERT_EQ(MacroWindow()->Lines().size(), before + 1) << step.what << "\n" << boxes;
        EXPECT_EQ(MacroWindow()->Lines().back().rfind(step.line, 0), 0u) << step.what << ": " << MacroWindow()->Lines().back();
    }
    EXPECT_EQ(MacroWindow()->Lines()[5], "SaveSolution " + Path("solution.txt") + "  /APPEND");
    EXPECT_EQ(MacroWindow()->Lines()[6], "Merge " + Path("extra.txt") + "  /7");
    const std::vector<std::string> written = {"solution.txt", "merged.txt"};
    std::vector<std::string> atTheDesktop;
    for (const std::string& name : written) {
        atTheDesktop.push_back(ReadFileText(Path(name)));
        EXPECT_FALSE(atTheDesktop.back().empty()) << name;
    }
    platform_.answers.push_back(platform::mrYes);
    Trigger("MakeMacro1");
    ASSERT_TRUE(fs::exists(Path("session.vuv")));

    session_.reset();
    for (const std::string& name : written) fs::remove(Path(name));
    EXPECT_EQ(RunMacroFromCommandLine(Path("session.vuv"), Path("replay.log")), 0) << ReadFileText(Path("replay.log"));
    for (std::size_t k = 0; k < written.size(); ++k) EXPECT_EQ(ReadFileText(Path(written[k])), atTheDesktop[k]) << written[k];
}

// While recording, Solve Table and Solve offer to save their results at once (the
// Parametric table; the Arrays table the solve brought up, then the Solution window):
// the file chosen is written, the save recorded, and the macro replayed without a
// display writes the same files.
TEST_F(MacroFormTest, SolveAndSolveTableOfferToSaveTheirResults) {
    Preferences.UseArraysWindow = 1;
    std::ofstream(Path("table.txt"), std::ios::binary) << "y = 3 * x\r\n";
    std::ofstream(Path("arrays.txt"), std::ios::binary) << "X[1] = 5\r\nX[2] = X[1] + 2\r\nz = 4\r\n";
    // The table is made by lines played first; what follows is recorded.
    std::ofstream(Path("session.vuv"), std::ios::binary)
        << "Open " << Path("table.txt") << "\r\nNEWTABLE 3 x y\r\nALTERVAL x FIRST=1 INC=1\r\n";
    MacroForm* form = ShowMacroWindow(Frame(), Path("session"));
    ASSERT_NE(form, nullptr);
    form->PlayButton()->click();
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    const std::size_t played = MacroWindow()->Lines().size();
    platform_.fileRequests.clear();

    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("runs.txt")}, false});
    ASSERT_TRUE(TriggerDialog<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) { d->OKBtn()->click(); }));
    platform_.answers.push_back(platform::mrNo);  // the table's document is not saved
    Choose(Path("arrays.txt"));
    Trigger("Open1");
    EXPECT_TRUE(platform_.answers.empty());
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("arrays-out.txt")}, false});
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("solution.txt")}, false});
    Trigger("Solve1");
    platform_.fileAnswers.push_back(std::nullopt);  // the arrays not saved this time
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("solution.txt")}, true});
    Trigger("Solve1");
    EXPECT_TRUE(platform_.fileAnswers.empty());

    const std::vector<std::string> lines(MacroWindow()->Lines().begin() + static_cast<std::ptrdiff_t>(played),
                                         MacroWindow()->Lines().end());
    EXPECT_EQ(lines, (std::vector<std::string>{"SolveTable Rows=1..3", "SaveTable " + Path("runs.txt"),
                                               "Open " + Path("arrays.txt"), "Solve",
                                               "SaveArrays " + Path("arrays-out.txt"),
                                               "SaveSolution " + Path("solution.txt"), "Solve",
                                               "SaveSolution " + Path("solution.txt") + "  /APPEND"}));
    std::vector<std::string> titles;
    for (const platform::FileDialogRequest& r : platform_.fileRequests) {
        if (r.checkBox.empty()) continue;  // File Open's own dialog
        titles.push_back(r.title);
        EXPECT_EQ(r.checkBox, "Append to existing file");
        EXPECT_EQ(r.defaultExtension, "txt");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Save Parametric Table Results in File", "Save Arrays Table Results in File",
                                                "Save Solution Results in File", "Save Arrays Table Results in File",
                                                "Save Solution Results in File"}));
    const std::vector<std::string> written = {"runs.txt", "arrays-out.txt", "solution.txt"};
    std::vector<std::string> atTheDesktop;
    for (const std::string& name : written) atTheDesktop.push_back(ReadFileText(Path(name)));
    EXPECT_NE(atTheDesktop[0].find("9.00000E+0000"), std::string::npos) << atTheDesktop[0];  // y of run 3
    EXPECT_NE(atTheDesktop[1].find("7.00000E+0000"), std::string::npos) << atTheDesktop[1];  // X[2]
    // Written, then appended: z alone, the array elements being left to the Arrays table.
    const std::string& solution = atTheDesktop[2];
    EXPECT_EQ(solution.rfind("z=4", 0), 0u) << solution;
    EXPECT_EQ(solution.find("X["), std::string::npos) << solution;
    EXPECT_EQ(solution.substr(0, solution.size() / 2), solution.substr(solution.size() / 2)) << solution;

    // Not recording: nothing is offered.
    platform_.answers.push_back(platform::mrYes);
    Trigger("MakeMacro1");
    const std::size_t asked = platform_.fileRequests.size();
    Trigger("Solve1");
    EXPECT_EQ(platform_.fileRequests.size(), asked);

    session_.reset();
    for (const std::string& name : written) fs::remove(Path(name));
    EXPECT_EQ(RunMacroFromCommandLine(Path("session.vuv"), Path("replay.log")), 0) << ReadFileText(Path("replay.log"));
    for (std::size_t k = 0; k < written.size(); ++k) EXPECT_EQ(ReadFileText(Path(written[k])), atTheDesktop[k]) << written[k];
}

// A results file that cannot be written is reported; nothing is recorded for it.
TEST_F(MacroFormTest, AResultsFileThatCannotBeWrittenIsReportedAndNotRecorded) {
    Frame().Equations()->Model().SetText("x = 2\r\n");
    ASSERT_NE(ShowMacroWindow(Frame(), Path("fails")), nullptr);
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("gone/solution.txt")}, false});
    Trigger("Solve1");
    EXPECT_TRUE(SolutionAvailable);
    EXPECT_EQ(MacroWindow()->Lines(), std::vector<std::string>{"Solve"});
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_NE(platform_.shownBoxes[0].text.find("solution.txt"), std::string::npos) << platform_.shownBoxes[0].text;
    EXPECT_FALSE(fs::exists(Path("gone")));
}

// A macro file that cannot be written when the main window closes keeps the program,
// the window and its lines (its folder went away meanwhile).
TEST_F(MacroFormTest, AnUnwritableMacroFileKeepsTheProgramOpen) {
    fs::create_directory(Path("gone"));
    MacroForm* form = ShowMacroWindow(Frame(), Path("gone/m.vuv"));
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->Memo(), "Solve");
    ASSERT_TRUE(MacroWindow()->Modified());
    fs::remove(Path("gone"));
    platform_.answers.push_back(platform::mrYes);
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(platform_.shownBoxes.size(), 2u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Save macro in file " + Path("gone/m.vuv") + "?");
    EXPECT_EQ(platform_.shownBoxes[1].icon, platform::MessageIcon::Error);
    EXPECT_EQ(OpenMacroForm(), form);
    EXPECT_EQ(MacroWindow()->Lines(), std::vector<std::string>{"Solve"});
    platform_.answers.push_back(platform::mrYes);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(OpenMacroForm(), form);
    EXPECT_EQ(MacroRecording, 1);
    fs::create_directory(Path("gone"));
    platform_.answers.push_back(platform::mrYes);
    EXPECT_TRUE(form->close());
    QApplication::processEvents();
    EXPECT_EQ(ReadFileText(Path("gone/m.vuv")), "Solve\r\n");
}

}  // namespace
}  // namespace qel::test
