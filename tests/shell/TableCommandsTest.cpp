// The Tables menu's commands without a display: New Parametric Table after the quiet
// check, New, Open and Save Lookup Table with their question, file dialogs and macro
// lines (which replay to the same tables), Store and Retrieve Parametric Table.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/model/LookupFiles.h"
#include "core/model/TableWindows.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/TableCommands.h"
#include "shell/macros/MacroRun.h"
#include "support/RecordingTableViews.h"
#include "support/SolvedTextTest.h"
#include "tables/NewLookupTable.h"
#include "tables/NewParametricTable.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableFile.h"
#include "tables/TableWindowShow.h"
#include "windows/VariableInfo.h"

namespace qel {
namespace {

// The dialogs as a user fills them: New Parametric Table takes the variables named,
// New Lookup Table the size given.
class ScriptedTableDialogs : public TableDialogs {
public:
    // Names are compared exactly with the dialog's list, and their order here is the order of the
    // columns: {"T", "P"} makes T column 1 and P column 2.
    std::vector<std::string> variables;
    std::string runs = "10";
    int32_t rows = 0, columns = 0;
    // The mode of each opening of the parametric dialog. It is noted before anything else happens,
    // so an empty list proves that a command stopped before it reached its dialog.
    std::vector<uint8_t> modes;
    // Makes a real table of the scripted size. The caller's r and c are written only on success;
    // when no table could be made they keep their values and the answer is false, like a cancelled
    // dialog.
    bool NewLookup(int32_t& r, int32_t& c) override {
        NewLookupDialogOpened();
        std::unique_ptr<TTableForm> table = CreateLookupTable(rows, columns);
        if (!table) return false;
        // Ownership of the form passes on here and the local pointer is empty afterwards, so the
        // window is shown by table kind.
        KeepTableForm(std::move(table));
        ShowTableWindow(LookupTableKind);
        r = rows;
        c = columns;
        return true;
    }
    // Fills in the model behind the real dialog instead of imitating its result, so the command
    // under test gets whatever the model's own OK makes of the choices.
    bool NewParametric(uint8_t mode) override {
        modes.push_back(mode);
        TNewTableModel model(mode);
        model.Activate();
        for (const std::string& name : variables) {
            // Selects the entry of this name and deselects the others, so that each Include moves
            // one variable and the columns follow the script's order, not the list's. A name
            // missing from the list leaves nothing selected.
            for (TNewTableEntry& e : model.VarList()) e.Selected = e.Name == name;
            model.Include();
        }
        model.Runs = runs;
        return model.OK();
    }
};

class TableCommandsTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
        // Gives the dialogs three variables to choose from. T = 300 makes P = 100 and h = 400.
        editor_.SetText("T = 300\r\nP = T / 3\r\nh = P + T\r\n");
        // The sink is global and captures this fixture, so it has to be cleared again before the
        // fixture goes.
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
        views_.Install();
    }
    // Clears the sink and the recording flag, which would otherwise outlive the test, and frees
    // the tables before the base class takes down what it set up.
    void TearDown() override {
        MacroLineSink = nullptr;
        MacroRecording = 0;
        FreeTableForms();
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) { std::ofstream(Path(name), std::ios::binary) << text; }
    // Queues one answer for a file dialog. A test calls it before each command that is to get a
    // file; without it the command finds no file chosen.
    void ChooseFile(const std::string& path) { platform_.fileAnswers.push_back(platform::FileDialogResult{{path}, false}); }
    // Writes the lines to a macro file, runs that through a host on the test's own editor, and
    // copies what the tests compare into members while the host still exists. The caller can then
    // check the tables after they are gone.
    TMacroOutcome Replay(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        Write("REPLAY.VUV", text);
        MacroHost host(editor_);
        TMacroRequest request;
        request.name = Path("REPLAY.VUV");
        request.logPath = Path("replay.log");
        TMacroOutcome outcome = RunMacro(host, request);
        // The host's tables go with it; what it made is read before.
        lookupRows_ = TableRows[LookupTableKind];
        lookupCols_ = TableCols[LookupTableKind];
        parametricRows_ = TableRows[ParametricTableKind];
        // Needs a table of at least two columns. Without a Parametric table the names of an
        // earlier replay stay, unlike the row and column counts, which are overwritten each time.
        if (TTableForm* p = TableFormOf(ParametricTableKind)) parametricNames_ = {p->ColumnName(1), p->ColumnName(2)};
        // Columns counts from 0 but Values from 1, so this is the second column in row 2.
        // ColumnName, just above, counts columns from 1.
        if (TTableForm* l = TableFormOf(LookupTableKind)) lookupValue_ = l->Columns[1].Values[2];
        return outcome;
    }
    HeadlessFileWindows windows_;
    ScriptedTableDialogs dialogs_;
    std::string folder_;
    std::vector<std::string> recorded_;
    test::RecordingTableViews views_;
    int32_t lookupRows_ = 0, lookupCols_ = 0, parametricRows_ = 0;
    std::vector<std::string> parametricNames_;
    Extended lookupValue_ = 0;
};

TEST_F(TableCommandsTest, RecordedTableCommandsReplayToTheSameTables) {
    MacroRecording = 1;
    dialogs_.variables = {"T", "P"};
    NewParametricTableCommand(windows_, dialogs_);
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    dialogs_.rows = 5;
    dialogs_.columns = 3;
    NewLookupTableCommand(dialogs_);
    ASSERT_EQ(TableRows[LookupTableKind], 5);
    // Three rows of two columns, a title line for each column, then the rows. Row 2 is "3 4", so
    // the value read after the replay must be 4.
    Write("data.txt", "3 -2\r\nF1 x [m]\r\nE2 y\r\n1 2\r\n3 4\r\n5 6\r\n");
    // The 5 by 3 Lookup table is still open, so opening a file over it needs an OK.
    platform_.answers = {platform::mrOK};
    ASSERT_TRUE(OpenLookupFile(Path("data.txt")));
    // The comparison is exact, down to the double spaces and the blank after the last variable
    // name.
    EXPECT_EQ(recorded_, (std::vector<std::string>{"NewTable Runs=10 T P ", "NewLookup  Rows=5  Cols=3",
                                                   "OpenLookup " + Path("data.txt")}));
    EXPECT_EQ(views_.shown, (std::vector<int32_t>{ParametricTableKind, LookupTableKind, LookupTableKind}));
    // Recording stops and the tables go before the replay, so replayed commands add no lines to
    // recorded_ and the sizes read afterwards come from the macro alone.
    MacroRecording = 0;
    FreeTableForms();
    ASSERT_FALSE(Replay({recorded_[0], recorded_[1]}).stopped);
    EXPECT_EQ(parametricRows_, 10);
    EXPECT_EQ(parametricNames_, (std::vector<std::string>{"T", "P"}));
    EXPECT_EQ(lookupRows_, 5);
    EXPECT_EQ(lookupCols_, 3);
    // Replayed on its own, so that 3 rows and 2 columns can come only from the file and not from
    // the 5 by 3 table of the line before.
    ASSERT_FALSE(Replay({recorded_[2]}).stopped);
    EXPECT_EQ(lookupRows_, 3);
    EXPECT_EQ(lookupCols_, 2);
    EXPECT_EQ(lookupValue_, 4);
}

// A new Parametric table replaces the open one: when that one holds results of a
// solve, the user is asked first, and Cancel keeps it with its results.
TEST_F(TableCommandsTest, ANewParametricTableAsksBeforeItReplacesOneHoldingResults) {
    struct Case {
        const char* what;
        bool results;
        int32_t answer;
        bool replaced;
    };
    const Case cases[] = {
        {"a table of typed values only", false, platform::mrOK, true},
        {"a table of results, Cancel", true, platform::mrCancel, false},
        {"a table of results, OK", true, platform::mrOK, true},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        platform_.shownBoxes.clear();
        dialogs_.modes.clear();
        dialogs_.variables = {"T", "h"};
        dialogs_.runs = "3";
        NewParametricTableCommand(windows_, dialogs_);
        TTableForm* table = TableFormOf(ParametricTableKind);
        ASSERT_NE(table, nullptr) << c.what;
        for (std::size_t r = 1; r <= 3; ++r) {
            // T becomes 300, 310 and 320 in runs 1 to 3 and is flagged as typed. Typed values
            // alone must not raise the question.
            table->Columns[0].Values[r] = 290 + 10 * static_cast<Extended>(r);
            table->Columns[0].Entered[r] = 1;
            // h as a solve writes it: a value nobody typed.
            if (c.results) table->Columns[1].Values[r] = 390 + 13 * static_cast<Extended>(r);
        }
        // Set even for the case that must show no box; the assignment replaces any answer the case
        // before left unused.
        platform_.answers = {c.answer};
        dialogs_.variables = {"P"};
        dialogs_.runs = "5";
        NewParametricTableCommand(windows_, dialogs_);
        if (c.results) {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.what;
            EXPECT_EQ(platform_.shownBoxes[0].text,
                      "The Parametric table holds the results of 3 runs, which a new table replaces.  Replace it?");
        } else {
            EXPECT_TRUE(platform_.shownBoxes.empty()) << c.what;
        }
        EXPECT_EQ(TableRows[ParametricTableKind], c.replaced ? 5 : 3) << c.what;
        if (!c.replaced) {
            // 416 is the h of run 2, 390 + 13 * 2: the old table is still there with its results,
            // not merely a table with as many rows.
            EXPECT_EQ(TableFormOf(ParametricTableKind)->Columns[1].Values[2], 416) << c.what;
        }
    }
}

TEST_F(TableCommandsTest, NewParametricTableNeedsAModelThatChecks) {
    // As the Equations window does when its text changes.
    auto text = [this](const std::string& t) {
        editor_.SetText(t);
        EquationsCompiled = 0;
    };
    // Neither text that fails the check nor empty text may get as far as the dialog, so modes
    // stays empty through both.
    text("x = = 1\r\n");
    dialogs_.variables = {"x"};
    NewParametricTableCommand(windows_, dialogs_);
    EXPECT_TRUE(dialogs_.modes.empty());
    text("");
    NewParametricTableCommand(windows_, dialogs_);
    EXPECT_TRUE(dialogs_.modes.empty());
    // Insert/Delete Vars needs the table.
    text("T = 300\r\nP = T / 3\r\n");
    InsertDeleteVarsCommand(windows_, dialogs_);
    EXPECT_TRUE(dialogs_.modes.empty());
    dialogs_.variables = {"T"};
    NewParametricTableCommand(windows_, dialogs_);
    dialogs_.variables = {"P"};
    // Set after the table was made, so the 0 expected at the end can come only from Insert/Delete
    // Vars.
    DocumentSaved = 1;
    InsertDeleteVarsCommand(windows_, dialogs_);
    // Only the two commands that had what they needed opened the dialog: New with mode 0, then
    // Insert/Delete with mode 1. The second added P beside the T already there.
    EXPECT_EQ(dialogs_.modes, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(TableFormOf(ParametricTableKind)->ColumnName(2), "P");
    EXPECT_EQ(DocumentSaved, 0);
}

// A variable renamed in Variable Information keeps its Parametric column, under
// its new name.
TEST_F(TableCommandsTest, AParametricColumnTitleFollowsARename) {
    dialogs_.variables = {"T", "P"};
    NewParametricTableCommand(windows_, dialogs_);
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    CurrentModule = MainModule;
    platform_.answers = {platform::mrYes};
    VariableInfo info;
    info.SetName(info.FindRow("T"), "Temp");
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(TableFormOf(ParametricTableKind)->ColumnName(1), "Temp");
    EXPECT_EQ(TableFormOf(ParametricTableKind)->ColumnName(2), "P");
    // The rename reaches the equations too: all three uses of T change, while P and h keep their
    // names.
    EXPECT_EQ(editor_.Text(), "Temp = 300\r\nP = Temp / 3\r\nh = P + Temp\r\n");
}

// Delete Parametric Table and Delete Lookup Table ask their question; only OK
// deletes, and only the table asked about.
TEST_F(TableCommandsTest, DeletingATableAsksAndCancelKeepsIt) {
    struct Case {
        int32_t kind;
        bool (*command)();
        const char* question;
        int32_t answer;
        bool deleted;
    } cases[] = {
        {ParametricTableKind, DeleteParametricTableCommand, "Delete existing Parametric table?", platform::mrCancel, false},
        {ParametricTableKind, DeleteParametricTableCommand, "Delete existing Parametric table?", platform::mrOK, true},
        {LookupTableKind, DeleteLookupTableCommand, "Delete existing Lookup table?", platform::mrCancel, false},
        {LookupTableKind, DeleteLookupTableCommand, "Delete existing Lookup table?", platform::mrOK, true},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        // Both tables are made afresh for each case, so deleting the wrong one would show in the
        // check on the other kind.
        dialogs_.variables = {"T"};
        NewParametricTableCommand(windows_, dialogs_);
        dialogs_.rows = 2;
        dialogs_.columns = 2;
        NewLookupTableCommand(dialogs_);
        const int32_t other = c.kind == ParametricTableKind ? LookupTableKind : ParametricTableKind;
        DocumentSaved = 1;
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        EXPECT_EQ(c.command(), c.deleted) << c.question;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, c.question);
        EXPECT_EQ(TableFormOf(c.kind) == nullptr, c.deleted) << c.question;
        EXPECT_NE(TableFormOf(other), nullptr) << c.question;
        EXPECT_EQ(DocumentSaved, c.deleted ? 0 : 1) << c.question;
    }
    // Without the table there is nothing to ask.
    FreeTableForms();
    platform_.shownBoxes.clear();
    EXPECT_FALSE(DeleteParametricTableCommand());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// Open Lookup Table asks before the open table goes, and the open table stays until
// a new one has been read.
TEST_F(TableCommandsTest, OpenLookupTableAsksAndKeepsTheOpenTableUntilANewOneIsRead) {
    dialogs_.rows = 2;
    dialogs_.columns = 2;
    NewLookupTableCommand(dialogs_);
    // Kept to compare addresses: as long as no new table has been read, the open form must be this
    // very object, not an equal copy.
    TTableForm* old = TableFormOf(LookupTableKind);
    ASSERT_NE(old, nullptr);
    // Announces two rows of one column, but the second value is x, which is no number, so the read
    // has to fail after the user has already said OK.
    Write("bad.txt", "2 1\r\n1\r\nx\r\n");
    Write("good.csv", "1,2,3\r\n4,5,6\r\n");
    struct Case {
        int32_t answer;
        std::string file;
        bool opened;
    } cases[] = {{platform::mrCancel, Path("good.csv"), false},
                 {platform::mrOK, "", false},
                 {platform::mrOK, Path("bad.txt"), false},
                 {platform::mrOK, Path("good.csv"), true}};
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        // The Cancel case stops at the question and leaves its file unused. Without this, the next
        // case, which is to choose no file, would be handed good.csv.
        platform_.fileAnswers.clear();
        if (!c.file.empty()) ChooseFile(c.file);
        EXPECT_EQ(OpenLookupTableCommand(), c.opened) << c.file;
        // At least one box, since a file that cannot be read may bring a message after the
        // question.
        ASSERT_GE(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, "Delete existing Lookup table?");
        if (!c.opened) {
            EXPECT_EQ(TableFormOf(LookupTableKind), old) << c.file;
        }
    }
    EXPECT_EQ(platform_.fileRequests.back().title, "Open Lookup Table");
    // The old table had two columns, so three can come only from good.csv.
    EXPECT_EQ(TableCols[LookupTableKind], 3);
    EXPECT_EQ(LookupFileName, Path("good.csv"));
    EXPECT_EQ(TableFormOf(LookupTableKind)->Caption, "Lookup Table: " + Path("good.csv"));
}

TEST_F(TableCommandsTest, SaveLookupTableWritesTheFormOfTheChosenName) {
    dialogs_.rows = 24;
    dialogs_.columns = 2;
    NewLookupTableCommand(dialogs_);
    ChooseFile(Path("out.txt"));
    ASSERT_TRUE(SaveLookupTableCommand());
    // A table that has no file yet is offered under a default name; the second save below is
    // offered the name chosen in the first.
    EXPECT_EQ(platform_.fileRequests.back().fileName, "Table.lkt");
    EXPECT_EQ(platform_.fileRequests.back().defaultExtension, "LKT");
    EXPECT_EQ(LookupFileName, Path("out.txt"));
    std::ifstream in(Path("out.txt"), std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline removes only the line feed, so the carriage return left at the end shows that the
    // text file has CR LF line ends.
    EXPECT_EQ(first, "24 -2\r");
    ChooseFile(Path("out.lkt"));
    ASSERT_TRUE(SaveLookupTableCommand());
    EXPECT_EQ(platform_.fileRequests.back().fileName, Path("out.txt"));
    EXPECT_TRUE(std::filesystem::exists(Path("out.lkt")));
}

TEST_F(TableCommandsTest, StoredTablesComeBackInTheirPlace) {
    dialogs_.variables = {"T", "h"};
    dialogs_.runs = "4";
    NewParametricTableCommand(windows_, dialogs_);
    TableFormOf(ParametricTableKind)->SetmyCell(ParametricTableKind, 4, 1, 350, 1);
    windows_.SetDocumentFile(Path("Heater.qel"));
    // The place the recording view reports for the window when the table is stored. After the
    // retrieval Left must be 6 and Width 400, which can then have come only from the file.
    views_.rect = TTableWindowRect{5, 6, 400, 300};
    ChooseFile(Path("runs.par"));
    ASSERT_TRUE(StoreParametricTableCommand(windows_));
    EXPECT_EQ(ParametricTableFile, Path("runs.par"));
    // With no table open, Retrieve has nothing to replace, which is why no box may appear below.
    // Clearing the list leaves just the showing done by Retrieve.
    FreeTableForms();
    views_.shown.clear();
    ChooseFile(Path("runs.par"));
    ASSERT_TRUE(RetrieveParametricTableCommand(windows_));
    EXPECT_EQ(platform_.fileRequests.back().fileName, Path("runs.par"));
    EXPECT_EQ(platform_.fileRequests.back().title, "Retrieve Parametric Table from File");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    ASSERT_EQ(views_.placed.size(), 1u);
    EXPECT_EQ(views_.placed[0].Width, 400);
    EXPECT_EQ(views_.placed[0].Left, 6);
    EXPECT_EQ(views_.shown, (std::vector<int32_t>{ParametricTableKind}));
    EXPECT_EQ(TableFormOf(ParametricTableKind)->GetMyCell(4, 1, CellWantsNumber), 350);
    // A file that cannot be written is reported.
    ChooseFile(Path("no folder/runs.par"));
    // The folder does not exist, so the write fails. No box had been shown up to here, so the
    // single one counted next belongs to this failure.
    EXPECT_FALSE(StoreParametricTableCommand(windows_));
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

}  // namespace
}  // namespace qel
