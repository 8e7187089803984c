// The Macro window without its display: recording while it is open, the user's
// edits, Play, and the save question when it closes.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "shell/CalculateCommands.h"
#include "shell/MainWindowState.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "shell/macros/MacroWindow.h"
#include "solver/CalculationGlobals.h"
#include "support/SolvedTextTest.h"
#include "windows/CopyMacroLines.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// What the display was told.
class RecordingView : public MacroWindowView {
public:
    void LineAppended(const std::string& line) override { appended.push_back(line); }
    void SelectText(int32_t start, int32_t length) override { selections.emplace_back(start, length); }
    std::vector<std::string> appended;
    std::vector<std::pair<int32_t, int32_t>> selections;
};

class MacroWindowTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
        // Play writes its log beside the program.
        ProgramDir = folder_;
    }
    void TearDown() override {
        DropMacroWindow();
        // A run of the window's lines leaves it set; Play clears it.
        MacroExecuting = 0;
        std::error_code ec;
        fs::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

TEST_F(MacroWindowTest, RecordsWhileOpenAndSavesTheLinesWhenAskedOnClosing) {
    RecordMacroLine("Solve");
    EXPECT_EQ(MacroWindow(), nullptr);
    TMacroWindow* window = OpenMacroWindow(Path("pump"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FileName(), Path("pump.vuv"));
    EXPECT_EQ(MacroFileName, Path("pump.vuv"));
    EXPECT_EQ(window->Caption(), "Building Macro Command List in " + Path("pump.vuv"));
    EXPECT_EQ(MacroRecording, 1);
    EXPECT_EQ(MacroMenuCaption(), "Close Macro");
    RecordingView view;
    window->SetView(&view);
    RecordMacroLine("Solve");
    RecordMacroLine("SaveSolution /tmp/a.txt  /APPEND");
    EXPECT_EQ(window->Lines(), (std::vector<std::string>{"Solve", "SaveSolution /tmp/a.txt  /APPEND"}));
    EXPECT_EQ(view.appended, window->Lines());
    platform_.answers.push_back(platform::mrYes);
    ASSERT_TRUE(CloseMacroWindow());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Save macro in file " + Path("pump.vuv") + "?");
    EXPECT_EQ(platform_.shownBoxes[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(test::ReadFileText(Path("pump.vuv")), "Solve\r\nSaveSolution /tmp/a.txt  /APPEND\r\n");
    EXPECT_EQ(MacroWindow(), nullptr);
    EXPECT_EQ(MacroRecording, 0);
    EXPECT_EQ(MacroMenuCaption(), "Open or Create Macro");
    // Recording is over: nothing reaches a window.
    RecordMacroLine("NEW");
    EXPECT_EQ(test::ReadFileText(Path("pump.vuv")), "Solve\r\nSaveSolution /tmp/a.txt  /APPEND\r\n");
}

// The question comes only for a memo that changed: by a recorded line or by typing.
TEST_F(MacroWindowTest, AsksToSaveOnlyWhenTheMemoChanged) {
    std::ofstream(Path("old.vuv"), std::ios::binary) << "NEW\r\nSolve\r\n";
    struct Case {
        const char* what;
        void (*change)(TMacroWindow&);
        bool asked;
    };
    const Case cases[] = {
        {"unchanged", [](TMacroWindow&) {}, false},
        {"a line recorded", [](TMacroWindow&) { RecordMacroLine("UpdateGuesses"); }, true},
        {"typed", [](TMacroWindow& w) { w.TextEdited("NEW\nSolve\nResetGuesses"); }, true},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        TMacroWindow* window = OpenMacroWindow(Path("old.vuv"));
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_EQ(window->Lines(), (std::vector<std::string>{"NEW", "Solve"})) << c.what;
        EXPECT_FALSE(window->Modified()) << c.what;
        c.change(*window);
        platform_.answers = {platform::mrNo};
        EXPECT_TRUE(CloseMacroWindow()) << c.what;
        EXPECT_EQ(platform_.shownBoxes.size(), c.asked ? 1u : 0u) << c.what;
        // No: the file stays as it was.
        EXPECT_EQ(test::ReadFileText(Path("old.vuv")), "NEW\r\nSolve\r\n") << c.what;
        EXPECT_EQ(MacroRecording, 0) << c.what;
    }
    // Typed lines are saved as the user left them, CR LF each.
    OpenMacroWindow(Path("old.vuv"))->TextEdited("NEW\r\n\nSOLVE\n");
    platform_.answers = {platform::mrYes};
    ASSERT_TRUE(CloseMacroWindow());
    EXPECT_EQ(test::ReadFileText(Path("old.vuv")), "NEW\r\n\r\nSOLVE\r\n");
}

// A file that cannot be written (its folder went away) leaves the window open and every
// line in it.
TEST_F(MacroWindowTest, AMacroFileThatCannotBeWrittenKeepsTheWindowAndItsLines) {
    fs::create_directory(Path("gone"));
    TMacroWindow* window = OpenMacroWindow(Path("gone/m.vuv"));
    ASSERT_NE(window, nullptr);
    RecordMacroLine("Solve");
    fs::remove(Path("gone"));
    platform_.answers.push_back(platform::mrYes);
    EXPECT_FALSE(CloseMacroWindow());
    EXPECT_EQ(MacroWindow(), window);
    EXPECT_EQ(MacroRecording, 1);
    EXPECT_EQ(window->Lines(), std::vector<std::string>{"Solve"});
    EXPECT_TRUE(window->Modified());
    ASSERT_EQ(platform_.shownBoxes.size(), 2u);
    EXPECT_EQ(platform_.shownBoxes[1].icon, platform::MessageIcon::Error);
    // Recording goes on into the window that stayed; once it can be, it is saved.
    RecordMacroLine("NEW");
    fs::create_directory(Path("gone"));
    platform_.answers.push_back(platform::mrYes);
    EXPECT_TRUE(CloseMacroWindow());
    EXPECT_EQ(test::ReadFileText(Path("gone/m.vuv")), "Solve\r\nNEW\r\n");
}

TEST_F(MacroWindowTest, AMacroFileThatCannotBeReadOpensNoWindow) {
    fs::create_directory(Path("folder.vuv"));
    EXPECT_EQ(OpenMacroWindow(Path("folder.vuv")), nullptr);
    EXPECT_EQ(MacroWindow(), nullptr);
    EXPECT_EQ(MacroRecording, 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
}

TEST_F(MacroWindowTest, TheFileDialogStartsInTheMacroFolderAndANameGetsVuv) {
    DirectoryList[2] = folder_;
    EXPECT_EQ(ChooseMacroFile(), "");
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("run")}, false});
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("run.txt")}, false});
    EXPECT_EQ(ChooseMacroFile(), Path("run.vuv"));
    EXPECT_EQ(ChooseMacroFile(), Path("run.txt"));
    ASSERT_EQ(platform_.fileRequests.size(), 3u);
    const platform::FileDialogRequest& r = platform_.fileRequests[0];
    EXPECT_EQ(r.title, "Enter filename of new or existing macro file");
    EXPECT_EQ(r.initialFolder, folder_);
    EXPECT_EQ(r.defaultExtension, "vuv");
    EXPECT_EQ(r.filter.substr(0, 31), "QEL Macro Files (*.vuv)|*.vuv|T");
    EXPECT_EQ(MacroRecording, 0);
}

// Play runs the memo with recording off: the Solve it runs is not written into the
// memo again, and recording goes on afterwards.
TEST_F(MacroWindowTest, PlayRecordsNothingAndRecordingGoesOnAfterwards) {
    editor_.SetText("x = 2 + 3\r\n");
    TMacroWindow* window = OpenMacroWindow(Path("play.vuv"));
    ASSERT_NE(window, nullptr);
    window->TextEdited("Solve");
    MacroHost host(editor_);
    window->Play(host);
    EXPECT_EQ(SolutionAvailable, 1);
    EXPECT_EQ(window->Lines(), std::vector<std::string>{"Solve"});
    EXPECT_EQ(MacroRecording, 1);
    EXPECT_EQ(MacroExecuting, 0);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    ASSERT_TRUE(SolveCommand(host.Windows(), editor_));
    EXPECT_EQ(window->Lines(), (std::vector<std::string>{"Solve", "Solve"}));
}

// A failing line is selected before its message shows, and recording still goes on.
TEST_F(MacroWindowTest, PlaySelectsTheFailingLine) {
    TMacroWindow* window = OpenMacroWindow(Path("bad.vuv"));
    ASSERT_NE(window, nullptr);
    RecordingView view;
    window->SetView(&view);
    window->TextEdited("UNITS K\nNOSUCH\nUNITS F");
    MacroHost host(editor_);
    window->Play(host);
    ASSERT_EQ(view.selections.size(), 1u);
    EXPECT_EQ(view.selections[0], (std::pair<int32_t, int32_t>{8, 6}));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(MacroRecording, 1);
    EXPECT_EQ(MacroExecuting, 0);
}

// The Equations window's Copy line selects the same text when the macro's COPY reads it.
TEST_F(MacroWindowTest, TheEquationsCopyLineNamesTheFirstAndLastCharacter) {
    const std::string text = "a = 1\r\nbb = 22\r\nccc = 333";
    struct Case {
        int32_t start, length;
        const char* line;
    };
    const Case cases[] = {
        {0, 5, "COPY Equations L1 C1:L1 C5"},
        {7, 2, "COPY Equations L2 C1:L2 C2"},
        {2, 11, "COPY Equations L1 C3:L2 C6"},
        {16, 9, "COPY Equations L3 C1:L3 C9"},
    };
    editor_.SetText(text);
    MacroHost host(editor_);
    for (const Case& c : cases) {
        EXPECT_EQ(EquationCopyMacroLine(editor_.Text(), c.start, c.length), c.line) << c.start;
        TMacroRequest request;
        request.name = MacroWindowName;
        request.windowLines = {c.line};
        request.logPath = Path("QELMacro.log");
        platform_.clipboard.reset();
        EXPECT_FALSE(RunMacro(host, request).stopped) << c.line;
        EXPECT_EQ(platform_.clipboard, text.substr(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.length)))
            << c.line;
    }
}

}  // namespace
}  // namespace qel
