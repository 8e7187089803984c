// The File menu's commands and the save prompt, with scripted dialogs and answers.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "core/base/WholeFiles.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "diagram/model/DiagramModel.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/FatalErrorSave.h"
#include "shell/FileCommands.h"
#include "shell/MainFrameState.h"
#include "support/SolvedTextTest.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"

namespace qel::test {
namespace {

// The main window as the commands see it: every call is recorded.
class RecordingWindows : public FileCommandWindows {
public:
    std::string document;
    std::string autoSave;
    RecentFileList recent;
    std::vector<std::string> calls;
    std::string saveCaption;

    std::string DocumentFile() override { return document; }
    void SetDocumentFile(const std::string& path) override { document = path; }
    std::string& AutoSaveFile() override { return autoSave; }
    RecentFileList& RecentFiles() override { return recent; }
    void RebuildRecentFileItems() override { calls.push_back("recent menu"); }
    void SetSaveCaption(const std::string& caption) override { saveCaption = caption; }
    void ShowEquations() override { calls.push_back("show equations"); }
    void HideResults() override { calls.push_back("hide results"); }
    void WriteListFiles() override { calls.push_back("list files"); }
    void CloseChildWindows() override { calls.push_back("close children"); }
};

class FileCommandsTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        Exiting = 0;
    }
    void TearDown() override {
        Exiting = 0;
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    static void Choose(platform::ScriptedPlatform& p, const std::string& file, bool checked = false) {
        p.fileAnswers.push_back(platform::FileDialogResult{{file}, checked});
    }
    // A solved model with a Lookup table, changed since document (in the folder) was
    // saved; no box shown and no file dialog asked or answered yet.
    void ChangedModelWithALookupTable(const std::string& document) {
        Solve("x = 1\r\n");
        FreeTableForms();
        KeepTableForm(CreateLookupTable(2, 2));
        windows_.document = Path(document);
        DocumentSaved = 0;
        platform_.shownBoxes.clear();
        platform_.fileRequests.clear();
        platform_.fileAnswers.clear();
    }
    std::string LastBox() const { return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text; }

    std::string folder_;
    RecordingWindows windows_;
};

struct PromptCase {
    std::string name;        // the document, relative to the folder; empty: untitled
    bool saved;              // DocumentSaved
    std::string question;    // the prompt's text; empty: no prompt
    int32_t answer;
    bool cleared;            // CanClear's answer
    std::string savedAs;     // the file written; empty: none
};

class SavePromptTest : public FileCommandsTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SavePromptTest, AsksTheRightQuestionAndClearsOnlyWhenSaved) {
    const PromptCase& c = GetParam();
    Solve("x = 1\r\n");
    std::filesystem::create_directories(Path("a.b"));
    windows_.document = c.name.empty() ? "" : Path(c.name);
    DocumentSaved = c.saved ? 1 : 0;
    platform_.answers.push_back(c.answer);
    // An untitled document goes through Save As: the dialog names the file.
    Choose(platform_, Path("a.b/NEW.QEL"));
    EXPECT_EQ(CanClear(windows_), c.cleared);
    if (c.question.empty()) {
        EXPECT_TRUE(platform_.shownBoxes.empty());
    } else {
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        std::string expected = c.question;
        for (std::size_t at; (at = expected.find("@")) != std::string::npos;) expected.replace(at, 1, folder_);
        EXPECT_EQ(platform_.shownBoxes[0].text, expected);
        EXPECT_EQ(platform_.shownBoxes[0].caption, "File Changed");
        EXPECT_EQ(platform_.shownBoxes[0].buttons, platform::MessageButtons::YesNoCancel);
    }
    if (!c.savedAs.empty()) {
        EXPECT_TRUE(std::filesystem::exists(Path(c.savedAs))) << c.savedAs;
        EXPECT_EQ(windows_.document, Path(c.savedAs));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavePromptTest, ::testing::Values(
    PromptCase{"M.QEL", true, "", platform::mrYes, true, ""},
    PromptCase{"", false, "Untitled file has changed. Save?", platform::mrNo, true, ""},
    PromptCase{"", false, "Untitled file has changed. Save?", platform::mrCancel, false, ""},
    PromptCase{"", false, "Untitled file has changed. Save?", platform::mrYes, true, "a.b/NEW.QEL"},
    // A text file with nothing changed is dropped without a question; a "." in a
    // folder name is left alone.
    PromptCase{"a.b/M.TXT", true, "", platform::mrYes, true, ""},
    PromptCase{"a.b/M.TXT", false, "File @/a.b/M.TXT has changed.  Save?", platform::mrYes, true, "a.b/M.TXT"},
    PromptCase{"M.QEL", false, "File @/M.QEL has changed.  Save?", platform::mrNo, true, ""}));

TEST_F(FileCommandsTest, SolvingAnOpenedTextModelWithArraysLeavesNothingToAskAbout) {
    const std::string text = "Duplicate i = 1, 3\r\n  x[i] = i^2\r\nEnd\r\n";
    std::ofstream(Path("ARRAYS.TXT"), std::ios::binary) << text;
    ASSERT_TRUE(ReadaFile(windows_, Path("ARRAYS.TXT")));
    ClearErrorState();
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::Solve});
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(TableFormOf(ArraysTableKind), nullptr);
    EXPECT_NEAR(ValueOf("x[3]"), 9, 1E-12L);
    EXPECT_EQ(DocumentSaved, 1);
    EXPECT_TRUE(CanClear(windows_));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// A model opened from text that holds tables: saving its text alone would drop them,
// so the prompt on closing and the Save command say so and offer the document form.
TEST_F(FileCommandsTest, AModelOpenedFromTextWithTablesIsOfferedTheDocumentForm) {
    struct Case {
        const char* what;
        bool closing;    // CanClear, else SaveCommand
        int32_t answer;
        bool result;
        const char* written;  // the file written, "" none
    };
    const Case cases[] = {
        {"closing, Yes", true, platform::mrYes, true, "hx.QEL"},
        {"closing, No", true, platform::mrNo, true, ""},
        {"closing, Cancel", true, platform::mrCancel, false, ""},
        {"saving, Yes", false, platform::mrYes, true, "hx.QEL"},
        {"saving, No", false, platform::mrNo, true, "hx.txt"},
        {"saving, Cancel", false, platform::mrCancel, false, ""},
    };
    for (const Case& c : cases) {
        Solve("x = 1\r\n");
        FreeTableForms();
        KeepTableForm(CreateLookupTable(2, 2));
        for (const char* name : {"hx.QEL", "hx.txt"}) std::filesystem::remove(Path(name));
        windows_.document = Path("hx.txt");
        DocumentSaved = 0;
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        EXPECT_EQ(c.closing ? CanClear(windows_) : SaveCommand(windows_), c.result) << c.what;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.what;
        const std::string expected =
            c.closing ? "File hx.txt has changed.  As text it keeps only the equations, not the Lookup "
                            "table.  Save the model as the document hx.QEL beside it?"
                      : "hx.txt keeps only the equations, not the Lookup table.  Save the model as the "
                            "document hx.QEL beside it instead?  (No: the equations alone.)";
        EXPECT_EQ(platform_.shownBoxes[0].text, expected) << c.what;
        for (const char* name : {"hx.QEL", "hx.txt"})
            EXPECT_EQ(std::filesystem::exists(Path(name)), std::string(c.written) == name) << c.what << ": " << name;
        if (std::string(c.written) == "hx.QEL") {
            EXPECT_EQ(windows_.document, Path("hx.QEL")) << c.what;
            FreeTableForms();
            ASSERT_TRUE(ReadDocumentFile(false, Path("hx.QEL"))) << c.what;
            EXPECT_NE(TableFormOf(LookupTableKind), nullptr) << c.what;
        }
    }
    FreeTableForms();
}

// Save As into text, a library or an export of a document with a table says what
// the form leaves out and offers the document beside it, as Save does: a document
// with its Parametric table and plot saved as text lost them without a word.
TEST_F(FileCommandsTest, SaveAsInAFormThatDropsTheTablesSaysSoFirst) {
    struct Case {
        const char* chosen;
        int32_t answer;
        bool result;
        const char* question;  // "" none
        const char* written;   // "" none
    };
    const char* const text = "cycle.txt keeps only the equations, not the Lookup table.  Save the model as the "
                             "document cycle.QEL beside it instead?  (No: the equations alone.)";
    const Case cases[] = {
        {"cycle.txt", platform::mrYes, true, text, "cycle.QEL"},
        {"cycle.txt", platform::mrNo, true, text, "cycle.txt"},
        {"cycle.txt", platform::mrCancel, false, text, ""},
        {"cycle.LIB", platform::mrNo, true,
         "cycle.LIB keeps only the equations, not the Lookup table.  Save the model as the document cycle.QEL "
         "beside it instead?  (No: the equations alone.)",
         "cycle.LIB"},
        {"cycle.QEL", platform::mrCancel, true, "", "cycle.QEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " " + std::to_string(c.answer));
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
        ChangedModelWithALookupTable("cycle.QEL");
        platform_.answers = {c.answer};
        Choose(platform_, Path(c.chosen));
        EXPECT_EQ(SaveAsCommand(windows_), c.result);
        if (*c.question) {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            EXPECT_EQ(platform_.shownBoxes[0].text, c.question);
        } else {
            EXPECT_TRUE(platform_.shownBoxes.empty());
        }
        for (const char* name : {"cycle.QEL", "cycle.txt", "cycle.LIB"})
            EXPECT_EQ(std::filesystem::exists(Path(name)), std::string(c.written) == name) << name;
        if (*c.written) {
            EXPECT_EQ(windows_.document, Path(c.written));
        }
    }
    FreeTableForms();
}

// The document form offered for a text model never replaces a document that is there
// without asking, as Save As asks: Yes replaces it, No chooses another name through
// Save As (the document form proposed), Cancel writes nothing. A document whose name
// differs only in letter case is there too: it is the one named, and replaced only
// on Yes.
TEST_F(FileCommandsTest, TheOfferedDocumentFormAsksBeforeReplacingADocument) {
    struct Case {
        const char* existing;
        bool closing;
        int32_t answer;           // to the question about the existing document
        const char* chosen;       // Save As's answer after No ("" cancelled)
        bool result;
        const char* written;      // the file holding the model afterwards, "" none
    };
    const Case cases[] = {
        {"fridge7.QEL", true, platform::mrYes, "", true, "fridge7.QEL"},
        {"fridge7.QEL", false, platform::mrYes, "", true, "fridge7.QEL"},
        {"fridge7.QEL", true, platform::mrNo, "fridge7b.QEL", true, "fridge7b.QEL"},
        {"fridge7.QEL", false, platform::mrNo, "fridge7b.QEL", true, "fridge7b.QEL"},
        {"fridge7.QEL", true, platform::mrNo, "", false, ""},
        {"fridge7.QEL", true, platform::mrCancel, "", false, ""},
        {"fridge7.QEL", false, platform::mrCancel, "", false, ""},
        {"FRIDGE7.qel", true, platform::mrCancel, "", false, ""},
        {"FRIDGE7.qel", false, platform::mrYes, "", true, "FRIDGE7.qel"},
    };
    const std::string plots = "a document with plots, 18,593 bytes of it";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existing) + (c.closing ? " closing " : " saving ") + std::to_string(c.answer) + " " +
                     c.chosen);
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
        std::ofstream(Path(c.existing), std::ios::binary) << plots;
        ChangedModelWithALookupTable("fridge7.txt");
        platform_.answers = {platform::mrYes, c.answer};
        if (*c.chosen) Choose(platform_, Path(c.chosen));
        else platform_.fileAnswers.push_back(std::nullopt);
        EXPECT_EQ(c.closing ? CanClear(windows_) : SaveCommand(windows_), c.result);
        ASSERT_EQ(platform_.shownBoxes.size(), 2u);
        EXPECT_EQ(platform_.shownBoxes[1].text, "The document " + std::string(c.existing) +
                                                    " is there already.  Replace it with this model?  (No: choose "
                                                    "another name.  Cancel: save nothing.)");
        EXPECT_EQ(platform_.shownBoxes[1].buttons, platform::MessageButtons::YesNoCancel);
        // No: Save As, proposing the name in the document form.
        ASSERT_EQ(platform_.fileRequests.size(), c.answer == platform::mrNo ? 1u : 0u);
        if (c.answer == platform::mrNo) {
            EXPECT_EQ(platform_.fileRequests[0].fileName, Path("fridge7"));
            EXPECT_EQ(platform_.fileRequests[0].filterIndex, 1);
            EXPECT_TRUE(platform_.fileRequests[0].overwritePrompt);
        }
        // The document there is kept unless Yes replaced it; nothing else is written.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(Path(c.existing), bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()) == plots, std::string(c.written) != c.existing);
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, std::string(c.written).empty() || std::string(c.written) == c.existing ? 1u : 2u);
        if (*c.written) {
            EXPECT_EQ(windows_.document, Path(c.written));
            FreeTableForms();
            ASSERT_TRUE(ReadDocumentFile(false, Path(c.written)));
            EXPECT_NE(TableFormOf(LookupTableKind), nullptr);
        } else {
            EXPECT_EQ(windows_.document, Path("fridge7.txt"));
            EXPECT_EQ(DocumentSaved, 0);
        }
    }
    FreeTableForms();
}

// After the program stopped, the auto-save file that holds the unsaved work is
// offered when its document opens: Yes opens the work (changed, to be saved under the
// document's name; the auto-save is kept until then), No opens the document as saved
// and lets the auto-save go, Cancel opens neither and keeps both. An auto-save older
// than its document is not offered. A run nobody watches opens the document, leaves
// the auto-save where it is with a message, and never writes over it.
TEST_F(FileCommandsTest, AnUnrecoveredAutoSaveIsOfferedWhenItsDocumentOpens) {
    struct Case {
        const char* document;
        int32_t answer;  // 0: no question
        bool newer;      // the auto-save newer than the document
        bool unattended;
        bool opened;
        const char* text;  // the equations opened
        bool autoSaveKept;
    };
    const Case cases[] = {
        {"study.QEL", platform::mrYes, true, false, true, "a = 2\r\n", true},
        {"study.QEL", platform::mrNo, true, false, true, "a = 1\r\n", false},
        {"study.QEL", platform::mrCancel, true, false, false, "b = 0\r\n", true},
        // The document saved after the auto-save (by a macro, another program, another
        // editor) chose nothing: the work is still offered, and the question says so.
        {"study.QEL", platform::mrYes, false, false, true, "a = 2\r\n", true},
        {"study.QEL", platform::mrNo, false, false, true, "a = 1\r\n", false},
        {"study.QEL", 0, false, true, true, "a = 1\r\n", true},
        {"study.QEL", 0, true, true, true, "a = 1\r\n", true},
        {"study.txt", platform::mrYes, true, false, true, "a = 2\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + std::to_string(c.answer) + (c.newer ? " newer" : " older") +
                     (c.unattended ? " unattended" : ""));
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry);
        const std::string document = Path(c.document), autoSave = AutoSaveFileName(document);
        FreeTableForms();
        Solve("a = 2\r\n");
        KeepTableForm(CreateLookupTable(2, 2));
        ASSERT_TRUE(SaveDocumentFile(autoSave, false, true));
        FreeTableForms();
        Solve("a = 1\r\n");
        ASSERT_TRUE(SaveDocumentFile(document, false, false));
        // The model of the same name in the other form: its auto-save, newest of all,
        // is no part of this one's.
        const std::string other = Path(std::string(c.document) == "study.QEL" ? "~study.txt.QEL" : "~study.QEL");
        std::ofstream(other, std::ios::binary) << "x";
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(document, now - std::chrono::minutes(c.newer ? 5 : 1));
        std::filesystem::last_write_time(autoSave, now - std::chrono::minutes(c.newer ? 1 : 5));
        editor_.SetText("b = 0\r\n");
        windows_.document = Path("before.QEL");
        windows_.autoSave.clear();
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer ? c.answer : platform::mrYes};
        AutomationRun = c.unattended ? 1 : 0;
        EXPECT_EQ(ReadaFile(windows_, document), c.opened);
        AutomationRun = 0;
        if (c.answer) {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            const std::string& question = platform_.shownBoxes[0].text;
            const std::string name = std::filesystem::path(document).filename().string();
            EXPECT_EQ(question.rfind("The auto-save " + std::filesystem::path(autoSave).filename().string() + " (", 0),
                      0u)
                << question;
            const std::string asked = c.newer ? ") holds work on " + name + " done after its last save.  Open that work?"
                                              : ") holds work on " + name + " that was never recovered; " + name +
                                                    " was saved since (";
            EXPECT_NE(question.find(asked), std::string::npos) << question;
            EXPECT_NE(question.find("Open that work?  (No: the document as saved; the auto-save goes.  Cancel: neither.)"),
                      std::string::npos)
                << question;
            EXPECT_EQ(platform_.shownBoxes[0].caption, "Auto-saved work found");
            EXPECT_EQ(platform_.shownBoxes[0].buttons, platform::MessageButtons::YesNoCancel);
        } else if (c.unattended) {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            EXPECT_EQ(platform_.shownBoxes[0].text, "The auto-save file " + autoSave +
                                                        " holds work on its document that was not recovered: it was "
                                                        "left as it is.  Open the document at the desktop to recover "
                                                        "it.");
        } else {
            EXPECT_TRUE(platform_.shownBoxes.empty());
        }
        EXPECT_EQ(editor_.Text(), c.text);
        EXPECT_EQ(std::filesystem::exists(autoSave), c.autoSaveKept);
        EXPECT_TRUE(std::filesystem::exists(document));
        EXPECT_TRUE(std::filesystem::exists(other));
        if (!c.opened) {
            EXPECT_EQ(windows_.document, Path("before.QEL"));
            continue;
        }
        EXPECT_EQ(windows_.document, document);
        const bool recovered = c.answer == platform::mrYes;
        EXPECT_EQ(DocumentSaved, recovered ? 0 : 1);
        EXPECT_EQ(TableFormOf(LookupTableKind) != nullptr, recovered);
        if (c.unattended) {
            // The work kept there is not written over until somebody has chosen: this
            // session's goes beside it.
            std::vector<uint8_t> kept, after;
            ReadWholeFile(autoSave, kept);
            EXPECT_TRUE(WriteAutoSaveFile(windows_, autoSave));
            ReadWholeFile(autoSave, after);
            EXPECT_EQ(after, kept);
            const std::string beside = autoSave.substr(0, autoSave.size() - 4) + " (2).QEL";
            EXPECT_EQ(windows_.autoSave, beside);
            EXPECT_TRUE(std::filesystem::exists(beside));
        }
        if (recovered) {
            // Saved, the work is the document's; the auto-save has served.
            EXPECT_EQ(windows_.autoSave, autoSave);
            platform_.answers = {platform::mrNo};
            ASSERT_TRUE(SaveCommand(windows_));
            EXPECT_FALSE(std::filesystem::exists(autoSave));
            FreeTableForms();
            ASSERT_TRUE(ReadDocumentFile(false, document));
            EXPECT_EQ(editor_.Text(), "a = 2\r\n");
        }
    }
    FreeTableForms();
}

// Work an auto-save kept after a crash outlives every save of its document that
// nobody chose it in (a macro's OPEN and SAVE, Ctrl+S after a RUN from another
// program): never written over, never deleted, and offered at the next open.
TEST_F(FileCommandsTest, SavingTheDocumentNeverBuriesItsUnrecoveredAutoSave) {
    const std::string document = Path("doc.QEL"), autoSave = Path("~doc.QEL");
    Solve("a = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(autoSave, false, true));
    Solve("a = 1\r\n");
    ASSERT_TRUE(SaveDocumentFile(document, false, false));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(document, now - std::chrono::minutes(5));
    std::filesystem::last_write_time(autoSave, now - std::chrono::minutes(1));
    std::vector<uint8_t> kept, after;
    ASSERT_TRUE(ReadWholeFile(autoSave, kept));
    AutomationRun = 1;
    ASSERT_TRUE(ReadaFile(windows_, document));
    editor_.SetText("a = 3\r\n");
    DocumentSaved = 0;
    ASSERT_TRUE(SaveCommand(windows_));
    AutomationRun = 0;
    // The document is newer now; the work is still there, and the timer leaves it be.
    EXPECT_GT(std::filesystem::last_write_time(document), std::filesystem::last_write_time(autoSave));
    EXPECT_TRUE(WriteAutoSaveFile(windows_, AutoSaveFileName(document)));
    ASSERT_TRUE(ReadWholeFile(autoSave, after));
    EXPECT_EQ(after, kept);
    platform_.shownBoxes.clear();
    platform_.answers = {platform::mrYes};
    ASSERT_TRUE(ReadaFile(windows_, document));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("that was never recovered; doc.QEL was saved since"), std::string::npos)
        << platform_.shownBoxes[0].text;
    EXPECT_EQ(editor_.Text(), "a = 2\r\n");
    EXPECT_EQ(DocumentSaved, 0);
}

// While the auto-save awaits a choice, the timer keeps this session's work beside it
// (~doc (2).QEL, the same file at every tick), so a crash loses nothing; at the next
// open every such file is offered, the newest first, each kept until chosen about.
TEST_F(FileCommandsTest, WorkAutoSavedBesideAnUnrecoveredAutoSaveIsOfferedToo) {
    const std::string document = Path("doc.QEL"), autoSave = Path("~doc.QEL"), beside = Path("~doc (2).QEL");
    Solve("a = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(autoSave, false, true));
    Solve("a = 1\r\n");
    ASSERT_TRUE(SaveDocumentFile(document, false, false));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(document, now - std::chrono::minutes(9));
    std::filesystem::last_write_time(autoSave, now - std::chrono::minutes(8));
    std::vector<uint8_t> kept, after;
    ASSERT_TRUE(ReadWholeFile(autoSave, kept));
    AutomationRun = 1;
    ASSERT_TRUE(ReadaFile(windows_, document));
    AutomationRun = 0;
    editor_.SetText("a = 3\r\n");
    DocumentSaved = 0;
    for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(WriteAutoSaveFile(windows_, AutoSaveFileName(document)));
    ASSERT_TRUE(ReadWholeFile(autoSave, after));
    EXPECT_EQ(after, kept);
    EXPECT_TRUE(std::filesystem::exists(beside));
    EXPECT_FALSE(std::filesystem::exists(Path("~doc (3).QEL")));
    // The program stops here (a crash: nothing is deleted). The next session offers
    // the newest first; No lets that one go and offers the other; Cancel keeps both.
    windows_.autoSave.clear();
    std::filesystem::last_write_time(beside, now - std::chrono::minutes(1));
    struct Case {
        std::vector<int32_t> answers;
        std::vector<std::string> asked;  // the auto-saves named, in order
        const char* text;
        bool autoSaveKept, besideKept;
    };
    const Case cases[] = {
        {{platform::mrCancel}, {"~doc (2).QEL"}, "b = 0\r\n", true, true},
        {{platform::mrNo, platform::mrCancel}, {"~doc (2).QEL", "~doc.QEL"}, "b = 0\r\n", true, true},
        {{platform::mrYes}, {"~doc (2).QEL"}, "a = 3\r\n", true, true},
        {{platform::mrNo, platform::mrYes}, {"~doc (2).QEL", "~doc.QEL"}, "a = 2\r\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(std::filesystem::exists(beside));
        editor_.SetText("b = 0\r\n");
        windows_.document = Path("before.QEL");
        windows_.autoSave.clear();
        platform_.shownBoxes.clear();
        platform_.answers.assign(c.answers.begin(), c.answers.end());
        ReadaFile(windows_, document);
        ASSERT_EQ(platform_.shownBoxes.size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(platform_.shownBoxes[i].text.rfind("The auto-save " + c.asked[i] + " (", 0), 0u)
                << platform_.shownBoxes[i].text;
        EXPECT_EQ(editor_.Text(), c.text);
        EXPECT_EQ(std::filesystem::exists(autoSave), c.autoSaveKept);
        EXPECT_EQ(std::filesystem::exists(beside), c.besideKept);
    }
    // The recovered work's auto-save is the one the session writes again.
    EXPECT_EQ(windows_.autoSave, autoSave);
}

// Untitled work kept when nobody is asked goes to UNTITLED~.QEL, a name no document's
// auto-save has: beside a document UNTITLED.QEL and its unrecovered ~UNTITLED.QEL,
// neither is touched and opening the document offers only its own work. A current
// folder that takes no file (here one that is gone) sends the work to the user's home.
TEST_F(FileCommandsTest, UntitledWorkIsKeptUnderANameNoDocumentsAutoSaveHas) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    Solve("a = 1\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("UNTITLED.QEL"), false, false));
    Solve("a = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("~UNTITLED.QEL"), false, true));
    std::vector<uint8_t> document, autoSave, after;
    ASSERT_TRUE(ReadWholeFile(Path("UNTITLED.QEL"), document));
    ASSERT_TRUE(ReadWholeFile(Path("~UNTITLED.QEL"), autoSave));
    auto keepTyped = [&](const char* text) {
        editor_.SetText(text);
        windows_.document.clear();
        windows_.autoSave.clear();
        DocumentSaved = 0;
        return KeepChangedDocument(windows_);
    };
    TKeptDocument kept = keepTyped("typed = 7\r\n");
    EXPECT_TRUE(kept.ok) << kept.failure;
    EXPECT_EQ(kept.kept, Path("UNTITLED~.QEL"));
    kept = keepTyped("typed = 8\r\n");
    EXPECT_EQ(kept.kept, Path("UNTITLED~2.QEL"));
    ASSERT_TRUE(ReadWholeFile(Path("UNTITLED.QEL"), after));
    EXPECT_EQ(after, document);
    ASSERT_TRUE(ReadWholeFile(Path("~UNTITLED.QEL"), after));
    EXPECT_EQ(after, autoSave);
    // The document's own work is offered, and No lets only that go.
    platform_.shownBoxes.clear();
    platform_.answers = {platform::mrNo, platform::mrNo, platform::mrNo};
    ASSERT_TRUE(ReadaFile(windows_, Path("UNTITLED.QEL")));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text.rfind("The auto-save ~UNTITLED.QEL (", 0), 0u) << platform_.shownBoxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(Path("~UNTITLED.QEL")));
    for (const char* name : {"UNTITLED~.QEL", "UNTITLED~2.QEL"}) {
        ASSERT_TRUE(ReadDocumentFile(false, Path(name))) << name;
        EXPECT_EQ(editor_.Text(), std::string(name) == "UNTITLED~.QEL" ? "typed = 7\r\n" : "typed = 8\r\n");
    }
    // The current folder gone: the home folder keeps the work.
    const std::string home = MakeTempFolder(), gone = Path("gone");
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    const char* const homeBefore = std::getenv("HOME");
    const std::string homeWas = homeBefore ? homeBefore : "";
    ::setenv("HOME", home.c_str(), 1);
    kept = keepTyped("typed = 9\r\n");
    if (homeBefore) ::setenv("HOME", homeWas.c_str(), 1);
    else ::unsetenv("HOME");
    std::filesystem::current_path(before);
    EXPECT_TRUE(kept.ok) << kept.failure;
    EXPECT_EQ(kept.kept, home + "/UNTITLED~.QEL");
    ASSERT_TRUE(ReadDocumentFile(false, home + "/UNTITLED~.QEL"));
    EXPECT_EQ(editor_.Text(), "typed = 9\r\n");
    std::filesystem::remove_all(home);
}

// A file opened under another letter case (qel PUMP.TXT when pump.txt is there) is
// the document pump.txt: its auto-save is offered under that name, and a save writes
// pump.txt, never a new PUMP.TXT beside it.
TEST_F(FileCommandsTest, ADocumentOpenedInAnotherCaseTakesTheNameOfTheFileRead) {
    for (const char* file : {"pump.txt", "study.QEL"}) {
        SCOPED_TRACE(file);
        const std::string real = Path(file), asked = Path(UpperCaseAscii(file));
        const std::string autoSave = AutoSaveFileName(real);
        Solve("a = 2\r\n");
        ASSERT_TRUE(SaveDocumentFile(autoSave, false, true));
        Solve("a = 1\r\n");
        ASSERT_TRUE(SaveDocumentFile(real, false, false));
        std::filesystem::last_write_time(real, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
        windows_.autoSave.clear();
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrYes};
        ASSERT_TRUE(ReadaFile(windows_, asked));
        EXPECT_EQ(windows_.document, real);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_NE(platform_.shownBoxes[0].text.find("holds work on " + std::string(file) + " "), std::string::npos)
            << platform_.shownBoxes[0].text;
        EXPECT_EQ(editor_.Text(), "a = 2\r\n");
        platform_.answers = {platform::mrNo};
        ASSERT_TRUE(SaveCommand(windows_));
        EXPECT_FALSE(std::filesystem::exists(asked));
        EXPECT_FALSE(std::filesystem::exists(autoSave));
        Solve("b = 0\r\n");
        ASSERT_TRUE(ReadDocumentFile(false, real));
        EXPECT_EQ(editor_.Text(), "a = 2\r\n");
    }
}

// Plots and the diagram are no part of a text file, nor of an export: a model opened
// from one that gained them is offered the document form, with everything named.
TEST_F(FileCommandsTest, PlotsAndTheDiagramOfAModelOpenedFromTextAreNamedAndOfferedTheDocumentForm) {
    struct Case {
        const char* file;
        bool lookup, plot, diagram;
        const char* drops;  // "" when the file keeps all the model has
    };
    const Case cases[] = {
        {"psy.txt", false, true, false, "plots"},
        {"psy.txt", false, false, true, "diagram"},
        {"psy.txt", true, true, true, "Lookup table, plots and diagram"},
        {"psy.xpt", true, true, false, "plots"},
        {"psy.xpt", true, false, false, ""},
    };
    for (const Case& c : cases) {
        for (const bool closing : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (closing ? " closing: " : " saving: ") + c.drops);
            Solve("x = 1\r\n");
            FreeTableForms();
            DisposeAllPlotWindows();
            diagram::Diagram().Reset();
            if (c.lookup) KeepTableForm(CreateLookupTable(2, 2));
            if (c.plot) {
                TPlotCurve curve;
                curve.TableKind = PlotTableLookup;
                curve.XData = curve.YData = {1, 2};
                curve.PointCount = 2;
                PlotWindow(1)->Curves.push_back(curve);
            }
            if (c.diagram) diagram::Diagram().TextItems.emplace_back();
            const std::string document = ChangeFileExtension(Path(c.file), ".QEL");
            std::filesystem::remove(document);
            windows_.document = Path(c.file);
            DocumentSaved = 0;
            platform_.shownBoxes.clear();
            platform_.answers = {platform::mrYes};
            EXPECT_TRUE(closing ? CanClear(windows_) : SaveCommand(windows_));
            // Saving a file that keeps everything asks nothing.
            if (!closing && std::string(c.drops).empty()) {
                EXPECT_TRUE(platform_.shownBoxes.empty());
                continue;
            }
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            const std::string kept = std::string(c.file) == "psy.xpt" ? "As an export it keeps the equations and tables"
                                                                      : "As text it keeps only the equations";
            const std::string expected =
                std::string(c.drops).empty() ? "File " + Path(c.file) + " has changed.  Save?"
                : closing ? "File " + std::string(c.file) + " has changed.  " + kept + ", not the " + c.drops +
                                ".  Save the model as the document psy.QEL beside it?"
                          : std::string(c.file) + (std::string(c.file) == "psy.xpt" ? " keeps the equations and tables"
                                                                             : " keeps only the equations") +
                                ", not the " + c.drops + ".  Save the model as the document psy.QEL beside it instead?  (No: " + (std::string(c.file) == "psy.xpt" ? "the export" : "the equations") +
                                " alone.)";
            EXPECT_EQ(platform_.shownBoxes.back().text, expected);
            if (std::string(c.drops).empty()) continue;
            // Yes wrote the document, which brings the plot and the diagram back.
            ASSERT_EQ(windows_.document, document);
            DisposeAllPlotWindows();
            diagram::Diagram().Reset();
            ASSERT_TRUE(ReadDocumentFile(false, document));
            EXPECT_EQ(PlotWindow(1) && PlotWindow(1)->HasPlot(), c.plot);
            EXPECT_EQ(diagram::Diagram().TextItems.size(), c.diagram ? 1u : 0u);
        }
    }
    FreeTableForms();
    DisposeAllPlotWindows();
    diagram::Diagram().Reset();
}

TEST_F(FileCommandsTest, ASaveThatFailsOrIsCancelledKeepsTheDocument) {
    Solve("x = 1\r\n");
    DocumentSaved = 0;
    // Save As cancelled.
    platform_.answers.push_back(platform::mrYes);
    EXPECT_FALSE(CanClear(windows_));
    EXPECT_EQ(DocumentSaved, 0);
    // Saving into a folder that does not exist.
    windows_.document = Path("gone/M.QEL");
    platform_.answers.push_back(platform::mrYes);
    EXPECT_FALSE(CanClear(windows_));
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_EQ(windows_.document, Path("gone/M.QEL"));
}

TEST_F(FileCommandsTest, OpeningKeepsTheDocumentWhenTheFileDoesNotRead) {
    Solve("a = 1\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("A.QEL"), false, false));
    windows_.document = Path("A.QEL");
    std::ofstream(Path("BAD.QEL"), std::ios::binary) << "X9";
    Choose(platform_, Path("BAD.QEL"));
    EXPECT_FALSE(OpenCommand(windows_));
    EXPECT_EQ(windows_.document, Path("A.QEL"));
    EXPECT_EQ(editor_.Text(), "a = 1\r\n");
    EXPECT_EQ(DocumentSaved, 1);
    EXPECT_TRUE(windows_.recent.Entries().empty());

    Solve("b = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("B.QEL"), false, false));
    Solve("c = 3\r\n");
    DocumentSaved = 1;
    Choose(platform_, Path("B.QEL"));
    ASSERT_TRUE(OpenCommand(windows_));
    EXPECT_EQ(windows_.document, Path("B.QEL"));
    EXPECT_EQ(editor_.Text(), "b = 2\r\n");
    EXPECT_EQ(windows_.saveCaption, "Save " + Path("B.QEL"));
    EXPECT_EQ(windows_.recent.Entries(), std::vector<std::string>{Path("B.QEL")});
    ASSERT_FALSE(platform_.fileRequests.empty());
    EXPECT_EQ(platform_.fileRequests.back().title, "Open QEL file");
    // The quiet check compiled the opened equations.
    EXPECT_EQ(EquationsCompiled, 1);
}

TEST_F(FileCommandsTest, ARecentFileThatIsGoneIsReportedAndDropped) {
    windows_.recent.Add(Path("GONE.QEL"), 4);
    EXPECT_FALSE(OpenRecentCommand(windows_, Path("GONE.QEL")));
    EXPECT_EQ(LastBox(), Path("GONE.QEL") + " no longer exists");
    EXPECT_TRUE(windows_.recent.Entries().empty());
}

TEST_F(FileCommandsTest, SaveAsOffersThePurgeOnlyAboveOneHundredUnusedVariables) {
    for (int unused : {100, 101}) {
        ResetModel();
        Solve("a = 1\r\n");
        CurrentModule = MainModule;
        for (int i = 0; i < unused; ++i) AddVariable("u" + std::to_string(i));
        EquationsCompiled = 1;
        const std::string file = Path("P" + std::to_string(unused) + ".QEL");
        Choose(platform_, file, true);
        ASSERT_TRUE(SaveAsCommand(windows_));
        const platform::FileDialogRequest& request = platform_.fileRequests.back();
        EXPECT_EQ(request.checkBox, unused > 100 ? "Purge 101 unused variables" : "");
        EXPECT_TRUE(request.overwritePrompt);
        EXPECT_EQ(windows_.document, file);
    }
    // The purged file holds only the variable in use.
    ASSERT_TRUE(ReadDocumentFile(false, Path("P101.QEL")));
    EXPECT_EQ(MainModule->NumVariables, 1);
    ASSERT_TRUE(ReadDocumentFile(false, Path("P100.QEL")));
    EXPECT_EQ(MainModule->NumVariables, 101);
}

TEST_F(FileCommandsTest, SaveAsProposesTheNameWithoutItsExtension) {
    Solve("a = 1\r\n");
    windows_.document = Path("a.b/M.TXT");
    EXPECT_FALSE(SaveAsCommand(windows_));  // cancelled
    ASSERT_EQ(platform_.fileRequests.size(), 1u);
    EXPECT_EQ(platform_.fileRequests[0].fileName, Path("a.b/M"));
    EXPECT_EQ(platform_.fileRequests[0].filterIndex, 4);
    EXPECT_EQ(platform_.fileRequests[0].defaultExtension, "QEL");
}

TEST_F(FileCommandsTest, MergeInsertsAtTheCaretAndLeavesTheClipboardAlone) {
    Solve("b = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("B.QEL"), false, false));
    editor_.SetText("a = 1\r\nc = 3\r\n");
    editor_.SetSelection(7, 0);
    platform_.clipboard = "kept";
    Choose(platform_, Path("B.QEL"));
    ASSERT_TRUE(MergeCommand(windows_));
    EXPECT_EQ(editor_.Text(), "a = 1\r\nb = 2\r\nc = 3\r\n");
    EXPECT_EQ(platform_.clipboard, "kept");
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(FileCommandsTest, NewEmptiesTheModelAfterThePrompt) {
    Solve("a = 1\r\n");
    windows_.document = Path("A.QEL");
    DocumentSaved = 0;
    platform_.answers.push_back(platform::mrCancel);
    NewCommand(windows_);
    EXPECT_EQ(windows_.document, Path("A.QEL"));
    platform_.answers.push_back(platform::mrNo);
    NewCommand(windows_);
    EXPECT_EQ(windows_.document, "");
    EXPECT_EQ(editor_.Text(), "");
    EXPECT_EQ(FindVariable("a"), 0);
    EXPECT_EQ(DocumentSaved, 1);
}

TEST_F(FileCommandsTest, LoadLibraryKeepsTheEquationsAndTheirState) {
    std::ofstream(Path("LIB1.LIB"), std::ios::binary) << "FUNCTION twice(x)\r\n  twice := 2*x\r\nEND\r\n";
    editor_.SetText("y = twice(4)\r\n");
    DocumentSaved = 1;
    platform_.fileAnswers.push_back(platform::FileDialogResult{{Path("LIB1.LIB")}, false});
    LoadLibraryCommand(windows_);
    EXPECT_EQ(editor_.Text(), "y = twice(4)\r\n");
    EXPECT_EQ(DocumentSaved, 1);
    EXPECT_EQ(LoadingFile, 0);
    EXPECT_EQ(EquationsCompiled, 0);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << LastBox();
    EXPECT_EQ(windows_.calls.front(), "hide results");
}

TEST_F(FileCommandsTest, ExitAsksThenShutsDownInItsOrder) {
    Solve("a = 1\r\n");
    DocumentSaved = 0;
    windows_.autoSave = Path("~A.QEL");
    std::ofstream(windows_.autoSave) << "x";
    platform_.answers.push_back(platform::mrCancel);
    EXPECT_FALSE(ExitCommand(windows_));
    EXPECT_EQ(Exiting, 0);
    EXPECT_NE(FindVariable("a"), 0);

    platform_.answers.push_back(platform::mrNo);
    ASSERT_TRUE(ExitCommand(windows_));
    EXPECT_EQ(Exiting, 1);
    EXPECT_EQ(FindVariable("a"), 0);  // the model went first
    EXPECT_EQ(windows_.calls, (std::vector<std::string>{"list files", "close children"}));
    EXPECT_FALSE(std::filesystem::exists(Path("~A.QEL")));

    // A command-line macro run ends without a question and without the list files.
    Exiting = 0;
    windows_.calls.clear();
    platform_.shownBoxes.clear();
    DocumentSaved = 0;
    AutomationRun = 1;
    ASSERT_TRUE(ExitCommand(windows_));
    AutomationRun = 0;
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(windows_.calls, std::vector<std::string>{"close children"});
}

TEST_F(FileCommandsTest, AFatalErrorSavesTheModelAsQelError) {
    Solve("a = 1\r\nb = a + 1\r\n");
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    EXPECT_TRUE(SaveAfterFatalError(7));
    std::filesystem::current_path(here);
    ASSERT_TRUE(std::filesystem::exists(Path("QELERROR.QEL")));
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().caption, "Unexpected fatal error #7");
    EXPECT_NE(LastBox().find("Your file has been saved in QELERROR.QEL"), std::string::npos) << LastBox();
    ASSERT_TRUE(ReadDocumentFile(false, Path("QELERROR.QEL")));
    EXPECT_EQ(editor_.Text(), "a = 1\r\nb = a + 1\r\n");

    // A current folder that is gone: the box does not claim the file was saved.
    const std::string gone = Path("gone");
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    const bool saved = SaveAfterFatalError(7);
    std::filesystem::current_path(here);
    EXPECT_FALSE(saved);
    EXPECT_NE(LastBox().find("could not be saved"), std::string::npos) << LastBox();
}

}  // namespace
}  // namespace qel::test
