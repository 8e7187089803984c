// Textbook files: the menu, the sections of the Select Problem dialog, and opening
// a problem with its help item, on the fixture tests/data/textbook.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "core/base/RunState.h"
#include "core/libraries/LibraryLoader.h"
#include "shell/FileCommands.h"
#include "shell/help/ProblemIndex.h"
#include "shell/help/TextbookCommands.h"
#include "shell/help/TextbookFile.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

// Stands for the program's windows in the file commands. The document name, the autosave name and
// the recent files are plain public fields, so a test can set them beforehand and read what a
// command did to them.
class ProblemWindows : public FileCommandWindows {
public:
    std::string document;
    std::string autoSave;
    RecentFileList recent;
    std::string DocumentFile() override { return document; }
    void SetDocumentFile(const std::string& path) override { document = path; }
    std::string& AutoSaveFile() override { return autoSave; }
    RecentFileList& RecentFiles() override { return recent; }
};

class TextbookTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        // Opening a problem makes its folder the current one, which holds for the whole process,
        // so TearDown has to return to this folder.
        startFolder_ = std::filesystem::current_path();
        book_ = TestDataFolder() + "/textbook/THERMO.TXB";
        Textbook = TextbookState{};
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder_);
        Textbook = TextbookState{};
        // One test installs a hook that counts in a local variable; left in place, it would write
        // to a variable that no longer exists.
        TextbookMenuChanged = nullptr;
        SolvedTextTest::TearDown();
    }
    // Gives an empty text when there is no such box, so comparing with "" checks that nothing was
    // shown, and a missing message fails the comparison without reading past the end.
    std::string Box(std::size_t i = 0) const { return i < platform_.shownBoxes.size() ? platform_.shownBoxes[i].text : ""; }
    std::filesystem::path startFolder_;
    std::string book_;
};

TEST_F(TextbookTest, TheMenuHasTheCaptionAndOneItemPerSection) {
    const auto menu = ReadTextbookMenu(book_);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Caption, "Thermo Book");
    EXPECT_EQ(menu->Sections,
              (std::vector<std::string>{"Chapter 1 Energy", "Chapter 2 Only one", "Chapter 3 Cut short", "Empty chapter"}));
    // The menu lists chapter 3 without a message, although loading that section reports a
    // malformed entry: reading the menu does not complain about entries.
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(TextbookTest, AVersionOnTheFirstLineInsteadOfTheSecondGivesNoMenu) {
    const std::string bad = MakeTempFolder() + "/BAD.TXB";
    std::ofstream(bad, std::ios::binary) << "1\r\nThermo Book\r\na\r\nb\r\nc\r\n\r\n>Chapter\r\n";
    EXPECT_FALSE(ReadTextbookMenu(bad));
    EXPECT_EQ(Box(), "Incorrect textbook file format.");
    // A file that is not there is named, and gives no menu either.
    EXPECT_FALSE(ReadTextbookMenu(MakeTempFolder() + "/ABSENT.TXB"));
    // The first box came from the badly formed file, the second from the absent one.
    EXPECT_EQ(platform_.shownBoxes.size(), 2u);
}

struct SectionCase {
    // Counted from 1 in the order of the menu, so 2 is "Chapter 2 Only one" and 4 is "Empty
    // chapter".
    int32_t section;
    std::vector<std::string> names;
    // An index from 0 into the entries, or -1 when none is chosen. Only a single entry is chosen
    // by itself: two entries or none give -1.
    int32_t selected;   // chosen on loading
    bool helpEnabled;   // for the chosen entry
    bool error421;      // a malformed entry was met
};

TEST_F(TextbookTest, SectionsListTheirEntriesAndChooseALonelyOne) {
    const std::vector<SectionCase> cases = {
        {1, {"Heating of water", "Mixing"}, -1, false, false},
        {2, {"Compressor"}, 0, true, false},
        // The entries before a malformed one stay.
        {3, {"Good one"}, 0, false, true},
        {4, {}, -1, false, false},
    };
    for (const SectionCase& c : cases) {
        // Box() reads the first box, so one left from the previous section would be taken for this
        // section's message.
        platform_.shownBoxes.clear();
        ProblemIndex index;
        index.Load(book_, c.section);
        EXPECT_EQ(index.Section().Title1, "Engineering Thermodynamics");
        EXPECT_EQ(index.Section().Title3, "Choose a problem");
        std::vector<std::string> names;
        for (const TextbookEntry& e : index.Section().Entries) names.push_back(e.Name);
        EXPECT_EQ(names, c.names) << "section " << c.section;
        EXPECT_EQ(index.Selected(), c.selected) << "section " << c.section;
        // OK depends only on an entry being chosen, so section 3 allows it in spite of its error.
        EXPECT_EQ(index.OkEnabled(), c.selected >= 0);
        EXPECT_EQ(index.HelpEnabled(), c.helpEnabled) << "section " << c.section;
        EXPECT_EQ(Box(), c.error421 ? "Error in file " + book_ + "." : "") << "section " << c.section;
    }
}

TEST_F(TextbookTest, HelpFilesAreFoundBesideTheTextbookOrWhereTheyNameAFolder) {
    ProblemIndex index;
    index.Load(book_, 1);
    // A bare name beside the textbook, found whatever its case.
    index.Select(0);
    EXPECT_TRUE(index.HelpEnabled());
    EXPECT_EQ(std::filesystem::path(index.HelpPath()), std::filesystem::path(TestDataFolder() + "/textbook/HEATING.hlp"));
    // No help file: Help is disabled again.
    index.Select(1);
    EXPECT_FALSE(index.HelpEnabled());
    EXPECT_EQ(index.HelpPath(), "");
    // A folder with "\" and another case.
    index.Load(book_, 2);
    // No Select is needed here: loading section 2 has already chosen its only entry and found its
    // help file.
    EXPECT_EQ(std::filesystem::path(index.HelpPath()),
              std::filesystem::path(TestDataFolder() + "/textbook/problems/ch2/compressor.hlp"));
    EXPECT_EQ(index.Section().Entries[0].Extra, "kept");
}

TEST_F(TextbookTest, OkOpensTheProblemFromItsFolderAndLeavesItsHelpItem) {
    ProblemWindows windows;
    // Marked as saved so that no save question comes up; the Cancel test below sets 0 to get one.
    DocumentSaved = 1;
    ProblemIndex index;
    index.Load(book_, 1);
    index.Select(0);
    ASSERT_TRUE(OpenTextbookProblem(windows, index));
    const std::filesystem::path problem = TestDataFolder() + "/textbook/problems/ch1/Heating.txt";
    EXPECT_EQ(std::filesystem::path(windows.document), problem);
    EXPECT_NE(EquationWindow().Text().find("Q = m*cp*(T2 - T1)"), std::string::npos);
    // The current folder is reported as an absolute path with links resolved, so this holds only
    // if the test data folder is given in that form too.
    EXPECT_EQ(std::filesystem::current_path(), problem.parent_path());
    EXPECT_EQ(Textbook.TextbookHelpTitle, "Heating of water");
    EXPECT_EQ(TextbookHelpCaption(), "Help for Heating of water");
    EXPECT_EQ(std::filesystem::path(Textbook.TextbookHelpFile), std::filesystem::path(TestDataFolder() + "/textbook/HEATING.hlp"));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(TextbookTest, AMissingProblemIsNamedAndTheModelStays) {
    ProblemWindows windows;
    windows.document = "/keep/this.qel";
    DocumentSaved = 1;
    // A model to lose: the checks at the end compare both the document name and this text, so a
    // missing problem has to be noticed before anything open is replaced.
    editor_.SetText("x = 1\r\n");
    ProblemIndex index;
    index.Load(book_, 1);
    index.Select(1);
    EXPECT_FALSE(OpenTextbookProblem(windows, index));
    EXPECT_EQ(Box(), "File " + TestDataFolder() + "/textbook/problems/ch1/MIXING.TXT was not found.");
    EXPECT_EQ(windows.document, "/keep/this.qel");
    EXPECT_EQ(EquationWindow().Text(), "x = 1\r\n");
}

TEST_F(TextbookTest, CancelInTheSaveQuestionOpensNothing) {
    ProblemWindows windows;
    windows.document = "/keep/this.qel";
    DocumentSaved = 0;
    // Queued as the reply to the save question, which is asked because DocumentSaved is 0.
    platform_.answers.push_back(platform::mrCancel);
    ProblemIndex index;
    // The only entry of section 2 is chosen on loading, so there is a problem to open, and the
    // false result below comes from Cancel and not from an empty choice.
    index.Load(book_, 2);
    EXPECT_FALSE(OpenTextbookProblem(windows, index));
    EXPECT_EQ(windows.document, "/keep/this.qel");
    // The one box is the save question itself; cancelling adds no message of its own.
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

TEST_F(TextbookTest, TheStartUpHookAndLoadTextbookSetTheFileAndTellTheMenu) {
    int told = 0;
    TextbookMenuChanged = [&told] { ++told; };
    TextBookFound(book_);
    EXPECT_EQ(Textbook.TextbookFile, book_);
    // Only one answer is queued, so the first LoadTextbookCommand gets a file and the second finds
    // none and counts as cancelled.
    platform_.fileAnswers.push_back(platform::FileDialogResult{{"/other/BOOK.TXB"}, false});
    EXPECT_TRUE(LoadTextbookCommand());
    EXPECT_EQ(Textbook.TextbookFile, "/other/BOOK.TXB");
    EXPECT_EQ(platform_.fileRequests.back().filter, "Textbook file (*.TXB)|*.TXB");
    EXPECT_FALSE(LoadTextbookCommand());  // cancelled
    // One call from TextBookFound and one from the file that was chosen; the cancelled dialog does
    // not tell the menu.
    EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace qel::test
