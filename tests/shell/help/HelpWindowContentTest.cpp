#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "core/libraries/LibraryHeader.h"
#include "platform/SystemOpener.h"
#include "shell/LibraryFile.h"
#include "shell/help/HelpWindowContent.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class HelpWindowContentTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
        platform::InstallSystemOpener([this](const std::string& target) {
            opened_.push_back(target);
            return openerWorks_;
        });
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    HelpWindowContent Help(const std::string& path, const std::string& subject, uint8_t block, uint8_t join) {
        HelpWindowContent help;
        help.HelpFileName = path;
        help.HelpSubject = subject;
        help.FindHelpBlock = block;
        help.JoinHelpLines = join;
        help.SetupWindow();
        return help;
    }
    std::string folder_;
    std::vector<std::string> opened_;
    bool openerWorks_ = true;
};

// A library text with two routines' help blocks.
const char* const kLibraryText =
    "FUNCTION PUMPWORK(m, dP)\r\n"
    "{$PUMPWORK The work of an ideal pump.\r\n"
    "It takes the mass flow\r\n"
    "and the pressure rise \r\n"
    "\r\n"
    " Units are SI.}\r\n"
    "  PUMPWORK := m * dP\r\n"
    "END\r\n"
    "{$FANWORK Fans.}\r\n";

TEST_F(HelpWindowContentTest, BlocksAreFoundByPrefixAndJoinedOrKeptLineByLine) {
    const std::string library = Write("PUMPS.LIB", kLibraryText);
    struct Case {
        const char* subject;
        uint8_t join;
        std::string text;
    };
    const std::vector<Case> cases = {
        // Sentences end with two blanks, a line ending in a blank keeps it alone, an
        // empty line is a paragraph, a line beginning with a blank a new line.
        {"PUMPWORK", 1, " The work of an ideal pump.  It takes the mass flow and the pressure rise \r\n\r\n\r\n Units are SI.  "},
        {"pumpwork", 0, " The work of an ideal pump.\r\nIt takes the mass flow\r\nand the pressure rise \r\n\r\n\r\n Units are SI.\r\n"},
        // The subject is a prefix of the block's name: the block's rest follows.
        {"PUMP", 1, "WORK The work of an ideal pump.  It takes the mass flow and the pressure rise \r\n\r\n\r\n Units are SI.  "},
        // A block that ends on its own line.
        {"FANWORK", 1, " Fans.  "},
        {"BLOWER", 1, "Help has not been provided for BLOWER."},
    };
    for (const Case& c : cases) {
        const HelpWindowContent help = Help(library, c.subject, 1, c.join);
        EXPECT_TRUE(help.HasText) << c.subject;
        EXPECT_EQ(help.HelpShownExternally, 0);
        EXPECT_EQ(help.Caption, std::string("Help for ") + c.subject);
        EXPECT_EQ(help.Text, c.text) << c.subject << " join " << int(c.join);
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(HelpWindowContentTest, AWholeFileIsShownUpToSixtyThousandCharactersAndRefusedBeyond) {
    // Exactly the limit is shown whole, with CR LF line ends; one more is message 409.
    std::string limit(HelpTextMax - 1, 'a');
    limit += "\n";
    HelpWindowContent shown = Help(Write("limit.txt", limit), "limit", 0, 0);
    ASSERT_TRUE(shown.HasText);
    EXPECT_EQ(shown.Text.size(), HelpTextMax + 1);
    EXPECT_EQ(shown.Text.substr(shown.Text.size() - 3), "a\r\n");

    HelpWindowContent refused = Help(Write("over.txt", std::string(HelpTextMax + 1, 'b')), "over", 0, 0);
    EXPECT_FALSE(refused.HasText);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "This file contains 60001 characters.  The maximum is 60000 characters.  Sorry...");
}

TEST_F(HelpWindowContentTest, ABlockNeverGrowsPastTheLimit) {
    std::string text = "{$BIG\n";
    for (int i = 0; i < 19000; ++i) text += "a.\n";
    // The file itself is under the limit; its joined lines (two blanks each) are over it.
    ASSERT_LT(text.size(), HelpTextMax);
    HelpWindowContent help = Help(Write("big.lib", text), "BIG", 1, 1);
    ASSERT_TRUE(help.HasText);
    EXPECT_EQ(help.Text.size(), HelpTextMax);
}

TEST_F(HelpWindowContentTest, WinHelpAndHtmlFilesLeaveTheWindowEmpty) {
    // A WinHelp file gets a message that names it, and no viewer.
    HelpWindowContent winHelp = Help(Write("OLD.HLP", "?_\x03\x00rest"), "old", 0, 0);
    EXPECT_EQ(winHelp.HelpShownExternally, 1);
    EXPECT_FALSE(winHelp.HasText);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("OLD.HLP"), std::string::npos);
    EXPECT_TRUE(opened_.empty());

    // "<HTM" on the fifth line, after blanks and in any case: handed on as one path.
    const std::string page = Write("page one.htm", "\r\n\r\n\r\n\r\n   <html><body>x</body></html>\r\n");
    HelpWindowContent html = Help(page, "page", 0, 0);
    EXPECT_EQ(html.HelpShownExternally, 1);
    EXPECT_FALSE(html.HasText);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened_[0]), std::filesystem::path(page));

    // On the sixth line it is text.
    HelpWindowContent late = Help(Write("late.htm", "1\n2\n3\n4\n5\n<HTML>\n"), "late", 0, 0);
    EXPECT_EQ(late.HelpShownExternally, 0);
    EXPECT_EQ(late.Text, "1\r\n2\r\n3\r\n4\r\n5\r\n<HTML>\r\n");
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(HelpWindowContentTest, AnOpenerThatFailsIsReported) {
    openerWorks_ = false;
    HelpWindowContent html = Help(Write("p.htm", "<HTML>"), "p", 0, 0);
    EXPECT_EQ(html.HelpShownExternally, 1);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("p.htm could not be opened"), std::string::npos);
}

TEST_F(HelpWindowContentTest, MissingAndBinaryFilesAreNamedAndShowNothingWrong) {
    HelpWindowContent missing = Help(folder_ + "/absent.lib", "PUMP", 1, 1);
    EXPECT_EQ(missing.Text, "Help information is not available for PUMP in file " + folder_ +
                                "/absent.lib.  (Error 2)");
    HelpWindowContent binary = Help(Write("bin.txt", std::string("ab\0cd", 5)), "bin", 0, 0);
    EXPECT_FALSE(binary.HasText);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("bin.txt is not a text file"), std::string::npos);
}

TEST_F(HelpWindowContentTest, LibraryListingsShowTheStoredTextOrTheWholeFile) {
    // A library as the program writes it (its header begins with a length byte).
    TDocumentImage image;
    image.Version = "6.8";
    const std::string body = "x = 1\r\ny = 2";
    image.Text = body;
    const std::vector<uint8_t> bytes = EncodeLibraryFile(image);
    const std::string stored(bytes.begin(), bytes.end());
    const std::string header = stored.substr(0, LibraryHeaderSize);

    HelpWindowContent listing;
    listing.HelpFileName = Write("LIBS.LIB", stored);
    listing.HelpSubject = "LIBS.LIB";
    listing.ShowListing = 1;
    listing.SetupWindow();
    EXPECT_EQ(listing.Caption, "Listing of LIBS.LIB");
    EXPECT_EQ(listing.Text, body);

    // A length beyond the file is a reading error; a plain text is listed whole.
    std::string cut = header + std::string("\xff\x00\x00\x00", 4) + "short";
    listing.HelpFileName = Write("CUT.LIB", cut);
    listing.SetupWindow();
    EXPECT_FALSE(listing.HasText);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Error in reading " + listing.HelpFileName);

    listing.HelpFileName = Write("plain.lib", "FUNCTION F(x)\nF := x\nEND\n");
    listing.SetupWindow();
    EXPECT_EQ(listing.Text, "FUNCTION F(x)\r\nF := x\r\nEND\r\n");
}

}  // namespace
}  // namespace qel
