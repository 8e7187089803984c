// The names macro lines give to files and variables: a no-break space or any other
// Unicode space or invisible format character (a no-break space in either
// encoding), a form feed or a vertical tab after the last word is white space, never
// part of the name; a no-break space inside a name stays; and the 255-character limit
// of a line counts characters, not bytes.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"
#include "shell/macros/MacroText.h"
#include "support/SolvedTextTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

class MacroFileNamesTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        Preferences.UseArraysWindow = 1;
        folder_ = test::MakeTempFolder();
        host_ = std::make_unique<MacroHost>(editor_);
        host_->SetDocuments(&documents_);
    }
    void TearDown() override {
        host_.reset();
        FreeTableForms();
        std::error_code ec;
        fs::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    // The lines as a macro file of bytes as they stand (no encoding changed), run.
    TMacroOutcome Run(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        std::ofstream(logs_ + "RUN.VUV", std::ios::binary) << text;
        TMacroRequest request;
        request.name = logs_ + "RUN.VUV";
        request.logPath = logs_ + "QELMacro.log";
        return RunMacro(*host_, request);
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    std::string folder_;
    std::string logs_ = test::MakeTempFolder() + "/";
    HeadlessFileWindows windows_;
    MacroDocumentFiles documents_{windows_};
    std::unique_ptr<MacroHost> host_;
};

// What may follow the last word of a line, as an editor leaves it there.
const std::vector<std::pair<const char*, std::string>> Trailers = {
    {"no-break space", "\xA0"},
    {"UTF-8 no-break space", "\xC2\xA0"},
    {"form feed", "\f"},
    {"vertical tab", "\v"},
    {"a mixture", "\xA0\f \xC2\xA0\v"},
    // Every other Unicode space or invisible format character, in UTF-8.
    {"narrow no-break space U+202F", "\xE2\x80\xAF"},
    {"figure space U+2007", "\xE2\x80\x87"},
    {"ideographic space U+3000", "\xE3\x80\x80"},
    {"next line U+0085", "\xC2\x85"},
    {"zero width space U+200B", "\xE2\x80\x8B"},
    {"byte order mark U+FEFF", "\xEF\xBB\xBF"},
    {"word joiner and em space", "\xE2\x81\xA0\xE2\x80\x83"},
};

TEST_F(MacroFileNamesTest, WhiteSpaceAfterTheLastWordIsNoPartOfAFileName) {
    const std::string setup = "x = 2\r\ny = 3*x\r\nDUPLICATE i=1,2\r\n  a[i] = i\r\nEND\r\n";
    const struct {
        const char* command;
        const char* file;
    } writers[] = {
        {"SAVE", "out.QEL"},       {"SAVE", "out.txt"},          {"SAVESOL", "sol.txt"},
        {"SAVELOOK", "look.txt"},  {"SAVEARR", "arr.txt"},       {"SAVETABLE", "par.csv"},
    };
    for (const auto& [what, trailer] : Trailers) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(w.command) + " " + w.file + " + " + what);
            for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry);
            FreeTableForms();
            editor_.SetText(setup);
            const TMacroOutcome outcome =
                Run({"SOLVE", "NEWTABLE 2 x y", "SOLVETABLE", "NEWLOOK ROWS 1 COLS 1",
                     std::string(w.command) + " " + folder_ + "/" + w.file + trailer});
            ASSERT_FALSE(outcome.stopped) << outcome.errorText;
            EXPECT_EQ(Files(), std::set<std::string>{w.file});
            // An append names the same file.
            if (std::string(w.command) != "SAVE") {
                const TMacroOutcome appended =
                    Run({std::string(w.command) + " " + folder_ + "/" + w.file + " /APPEND" + trailer});
                ASSERT_FALSE(appended.stopped) << appended.errorText;
                EXPECT_EQ(Files(), std::set<std::string>{w.file});
            }
        }
    }
    // Inside a name, a no-break space is the user's: it stays.
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry);
    editor_.SetText(setup);
    ASSERT_FALSE(Run({"SOLVE", "SAVESOL " + folder_ + "/two\xA0words.txt\xA0"}).stopped);
    EXPECT_EQ(Files(), std::set<std::string>{"two\xA0words.txt"});
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry);
    ASSERT_FALSE(Run({"SOLVE", "SAVESOL " + folder_ + "/two\xE2\x80\xAFwords.txt\xE2\x80\xAF"}).stopped);
    EXPECT_EQ(Files(), std::set<std::string>{"two\xE2\x80\xAFwords.txt"});
}

TEST_F(MacroFileNamesTest, WhiteSpaceAfterTheLastWordIsNoPartOfAVariableName) {
    for (const auto& [what, trailer] : Trailers) {
        SCOPED_TRACE(what);
        FreeTableForms();
        editor_.SetText("x = 2\r\ny = 3*x\r\n");
        const TMacroOutcome outcome = Run({"NEWTABLE 2 x y" + trailer, "SOLVETABLE"});
        ASSERT_FALSE(outcome.stopped) << outcome.errorText;
        TTableForm* table = TableFormOf(ParametricTableKind);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->Columns.size(), 2u);
        EXPECT_EQ(table->Columns[1].Name, "y");
        EXPECT_EQ(table->GetMyCell(1, 2, CellWantsEither), 6);
    }
}

// The limit of a line counts characters: 255 of them in UTF-8 (two bytes each here)
// are a line, 256 are not, and the message says characters truly.
TEST_F(MacroFileNamesTest, TheLineLimitCountsCharacters) {
    std::string degrees;
    for (int i = 0; i < 250; ++i) degrees += "\xC2\xB0";  // the degree sign, twice 250 bytes
    EXPECT_EQ(MacroCharacterCount(degrees), 250u);
    EXPECT_EQ(MacroCharacterCount("T\xB0" "C"), 3u);  // Windows-1252: a byte a character
    EXPECT_EQ(MacroCharacterCount("\xC2"), 1u);        // no UTF-8: bytes
    const std::string fits = ";" + degrees.substr(0, 2 * 254);
    const TMacroOutcome kept = Run({fits});
    EXPECT_FALSE(kept.stopped) << kept.errorText;
    const std::string longer = "SOLVE {" + degrees + "}";  // 258 characters
    const TMacroOutcome refused = Run({longer});
    EXPECT_TRUE(refused.stopped);
    EXPECT_EQ(refused.errorText.rfind("Line 1 of the macro holds 258 characters, more than the 255", 0), 0u)
        << refused.errorText;
}

}  // namespace
}  // namespace qel
