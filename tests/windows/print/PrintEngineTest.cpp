// The print engine's pages: margins, line heights, the header on every page, page
// breaks of blocks, the Equations text printed with long lines wrapped, the file a
// PDF job writes, and the accents of printed names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <climits>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/settings/DistributableHeader.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "support/QelTest.h"
#include "support/RecordingPrintDevice.h"
#include "windows/print/EquationPrint.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintText.h"
#include "windows/NameDisplayRuns.h"
#include "windows/SolutionContent.h"

namespace qel::test {
namespace {

class PrintEngineTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        saved_ = Preferences;
        Preferences.PrintLineSpacing = 0;
        job_.PrintDocumentFile = "/home/eng/pump.QEL";
        Printing = 1;
    }
    void TearDown() override {
        if (job_.PrintJobOpen) job_.EndPrintJob();
        Printing = 0;
        job_.PrintDocumentFile.clear();
        Preferences = saved_;
        QelTest::TearDown();
    }
    bool Begin() { return job_.BeginPrintJob(device_, "pump", 1); }
    std::vector<std::string> HeaderTexts(int32_t page) {
        std::vector<std::string> out;
        for (const PrintedText& t : device_.OnPage(page))
            if (t.Text.rfind("File:", 0) == 0 || t.Text.find("  Page ") != std::string::npos) out.push_back(t.Text);
        return out;
    }
    RecordingPrintDevice device_;
    TPrintJob job_;
    TPreferences saved_;
};

TEST_F(PrintEngineTest, ThePageIsMeasuredFromThePrinter) {
    ASSERT_TRUE(Begin());
    EXPECT_EQ(job_.PrintDotsPerInch, 300);  // 3508 pixels over 297 mm
    EXPECT_EQ(job_.PrintLeftMargin, 150);
    EXPECT_EQ(job_.PrintRightMargin, 150);
    EXPECT_EQ(job_.PrintLineHeight, 30);    // round(25 * 1.2)
    EXPECT_EQ(job_.PrintLinesPerPage, 3508 / 30);
    EXPECT_EQ(job_.PrintCharWidth, 10);
    // The header took three lines: the next line is line 4.
    EXPECT_EQ(job_.PrintLine, 4);
}

TEST_F(PrintEngineTest, LineSpacingFollowsThePreference) {
    const struct {
        int16_t spacing;
        int32_t height;
    } cases[] = {{0, 30}, {1, 37}, {2, 50}};
    for (const auto& c : cases) {
        Preferences.PrintLineSpacing = c.spacing;
        ASSERT_TRUE(Begin());
        EXPECT_EQ(job_.PrintLineHeight, c.height) << "spacing " << c.spacing;
        job_.EndPrintJob();
    }
}

TEST_F(PrintEngineTest, ASmallPageStillHoldsFiveLines) {
    device_.height = 60;
    ASSERT_TRUE(Begin());
    EXPECT_EQ(job_.PrintLinesPerPage, 5);
}

TEST_F(PrintEngineTest, EveryPageHasItsHeaderAndPageNumbersRestartInEachJob) {
    for (int job = 0; job < 2; ++job) {
        device_.texts.clear();
        device_.page = 1;
        ASSERT_TRUE(Begin());
        for (int i = 0; i < 2 * job_.PrintLinesPerPage; ++i) job_.AdvancePrintLines(1);
        job_.EndPrintJob();
        for (int32_t page = 1; page <= 3; ++page) {
            const std::vector<std::string> header = HeaderTexts(page);
            ASSERT_EQ(header.size(), 2u) << "page " << page;
            EXPECT_EQ(header[0], "File:/home/eng/pump.QEL");
            EXPECT_NE(header[1].find("  Page " + std::to_string(page)), std::string::npos) << header[1];
        }
    }
}

// A document not saved yet is named as the Print button's job names it.
TEST_F(PrintEngineTest, AnUntitledDocumentIsNamedSoInTheHeader) {
    job_.PrintDocumentFile.clear();
    ASSERT_TRUE(Begin());
    job_.EndPrintJob();
    const std::vector<std::string> header = HeaderTexts(1);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0], "File:(Untitled)");
}

// A distributable program's pages name the program file and the model it runs.
TEST_F(PrintEngineTest, ADistributableProgramNamesItselfAndItsModel) {
    const TRunStateScope<uint8_t> distributable(Distributable, 1);
    const TRunStateScope<int16_t> model(DistributableModel, 3);
    ASSERT_TRUE(Begin());
    job_.EndPrintJob();
    const std::vector<std::string> header = HeaderTexts(1);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0], "File: " + platform::Location().ProgramFile() + " (3)");
}

TEST_F(PrintEngineTest, HoldingAltLeavesTheHeaderEmptyButAsHigh) {
    platform_.altDown = true;
    ASSERT_TRUE(Begin());
    EXPECT_EQ(job_.PrintLine, 4);
    for (int i = 0; i < job_.PrintLinesPerPage; ++i) job_.AdvancePrintLines(1);
    job_.EndPrintJob();
    EXPECT_TRUE(device_.texts.empty());
}

TEST_F(PrintEngineTest, ABlockThatReachesThePageEndStartsBelowTheNextHeader) {
    ASSERT_TRUE(Begin());
    job_.PrintLine = job_.PrintLinesPerPage - 8;
    job_.AdvancePrintLines(4);  // still 4 lines from the end: stays
    EXPECT_EQ(job_.PrintPageNumber, 1);
    job_.AdvancePrintLines(4);  // within 3 lines of the end: the next page
    EXPECT_EQ(job_.PrintPageNumber, 2);
    EXPECT_EQ(device_.page, 2);
    // Header lines 1 to 3, one more line, then the block's 4 lines.
    EXPECT_EQ(job_.PrintLine, 1 + 3 + 1 + 4);
}

TEST_F(PrintEngineTest, AStoppedPrintBreaksNoMorePages) {
    ASSERT_TRUE(Begin());
    job_.PrintAbortState = 2;
    for (int i = 0; i < 3 * job_.PrintLinesPerPage; ++i) job_.AdvancePrintLines(1);
    EXPECT_EQ(job_.PrintPageNumber, 1);
}

TEST_F(PrintEngineTest, AJobThatCannotBeginSaysSoAndClearsPrinting) {
    device_.beginFails = true;
    EXPECT_FALSE(Begin());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Printer initialization failed");
    EXPECT_EQ(platform_.shownBoxes[0].caption, "Error");
    EXPECT_EQ(Printing, 0);
    EXPECT_EQ(job_.PrintJobOpen, 0);
}

// A PDF is written when its job ends, as a save writes a file: whole, through a file
// renamed over the old one. A pipe in its place is refused before the job begins and
// never opened (the print would wait for a reader for good, at the desktop too).
TEST_F(PrintEngineTest, AJobsFileIsWrittenAtTheEndAndWhatIsNoFileIsRefusedAtTheStart) {
    const std::string folder = MakeTempFolder();
    const std::string pdf = folder + "/pump.pdf";
    std::ofstream(pdf) << "an older print";
    device_.outputFile = pdf;
    ASSERT_TRUE(Begin());
    EXPECT_EQ(ReadFileText(pdf), "an older print");  // nothing written while the job runs
    EXPECT_TRUE(job_.EndPrintJob());
    EXPECT_EQ(ReadFileText(pdf).rfind("%PDF stand-in\nFile:/home/eng/pump.QEL\n", 0), 0u) << ReadFileText(pdf);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary left

    std::filesystem::remove(pdf);
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0666), 0);
    std::filesystem::create_symlink("pipe", pdf);
    RecordingPrintDevice refused;
    refused.outputFile = pdf;
    Printing = 1;
    EXPECT_FALSE(job_.BeginPrintJob(refused, "pump", 1));
    EXPECT_TRUE(refused.texts.empty());
    EXPECT_EQ(refused.failure, "The file " + pdf + " cannot be written: " + pdf + " is a pipe, not a file: it can be neither "
                               "read nor written as one.");
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Printer initialization failed\n\n" + refused.failure);
    EXPECT_TRUE(std::filesystem::is_fifo(pdf));

    // A file that cannot be written when the job ends: the job says so.
    std::filesystem::remove(pdf);
    RecordingPrintDevice late;
    late.outputFile = pdf;
    Printing = 1;
    ASSERT_TRUE(job_.BeginPrintJob(late, "pump", 1));
    std::filesystem::create_directory(pdf);
    EXPECT_FALSE(job_.EndPrintJob());
    EXPECT_EQ(late.failure.rfind("The file " + pdf + " cannot be written: " + pdf + " is a folder", 0), 0u) << late.failure;
}

TEST_F(PrintEngineTest, ALongLinePrintsItsFirst2048CharactersWrappedWithIndentedContinuations) {
    ASSERT_TRUE(Begin());
    // 3,000 characters: words of 9 letters, each followed by a blank.
    std::string line;
    for (int i = 0; line.size() < 3000; ++i) line += std::string(9, static_cast<char>('a' + i % 26)) + " ";
    line.resize(3000);
    PrintEquationText(job_, "x = 1\r\n" + line + "\r\ny = 2");
    job_.EndPrintJob();
    std::string printed;
    std::vector<PrintedText> body;
    for (const PrintedText& t : device_.texts)
        if (t.Text.rfind("File:", 0) != 0 && t.Text.find("  Page ") == std::string::npos) body.push_back(t);
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body.front().Text, "x = 1");
    EXPECT_EQ(body.back().Text, "y = 2");
    for (std::size_t k = 1; k + 1 < body.size(); ++k) {
        printed += body[k].Text;
        // The first piece at the margin, every continuation 60 pixels right of it.
        EXPECT_EQ(body[k].X, k == 1 ? job_.PrintLeftMargin : job_.PrintLeftMargin + ContinuationIndent) << k;
        // Each piece fits the usable width.
        EXPECT_LE(body[k].X + 10 * static_cast<int32_t>(body[k].Text.size()), job_.PrintPageWidth - job_.PrintRightMargin) << k;
        // Pieces break before a blank: every continuation starts with it.
        if (k > 1) {
            EXPECT_EQ(body[k].Text[0], ' ') << k;
        }
    }
    EXPECT_EQ(printed, line.substr(0, PrintedLineLimit));
}

TEST_F(PrintEngineTest, CommentsPrintInTheirStyles) {
    Preferences.TextStyles[2] = 2;  // comments in italics
    Preferences.TextStyles[3] = 1;  // "!" comments bold
    ASSERT_TRUE(Begin());
    PrintEquationText(job_, "x = 1 {a note} \"!loud\" y");
    job_.EndPrintJob();
    std::vector<std::pair<std::string, int>> pieces;  // text, 0 plain 1 italic 2 bold
    for (const PrintedText& t : device_.texts)
        if (t.Text.rfind("File:", 0) != 0 && t.Text.find("  Page ") == std::string::npos && !t.Text.empty())
            pieces.emplace_back(t.Text, t.Font.Italic ? 1 : t.Font.Bold ? 2 : 0);
    EXPECT_EQ(pieces, (std::vector<std::pair<std::string, int>>{
                          {"x = 1 ", 0}, {"{a note}", 1}, {" ", 0}, {"\"!loud\"", 2}, {" y", 0}}));
}

// The strokes of each accent lie above the top of the capitals (the device's baseline
// 22 and capitals 12 below the top of the text); a dot or a bar also stays over the
// base letter and below the top of its own line, away from the line above (a hat,
// as on the screen, is a little wider and higher).
TEST_F(PrintEngineTest, AnAccentStandsOverItsLetterWithinTheLine) {
    Preferences.ShowSubscripts = 1;
    ASSERT_TRUE(Begin());
    struct Case {
        const char* name;
        bool withinLine;
    };
    for (const Case& c : {Case{"Q_dot", true}, Case{"Q_dot_in", true}, Case{"x_bar", true}, Case{"V_hat", false}}) {
        SCOPED_TRACE(c.name);
        device_.lines.clear();
        device_.texts.clear();
        PrintNameRuns(job_, 300, NameDisplayRuns(c.name, TElementIndex::AsWritten), tkNormalText, false,
                      job_.PrintLineHeight / 3);
        ASSERT_FALSE(device_.texts.empty());
        const PrintedText& base = device_.texts.front();
        ASSERT_EQ(base.Y, job_.PrintLineY());
        ASSERT_FALSE(device_.lines.empty());
        const int32_t baseRight = base.X + 10 * static_cast<int32_t>(base.Text.size());
        for (const PrintedLine& l : device_.lines) {
            for (const int32_t y : {l.Y1, l.Y2}) {
                EXPECT_LT(y, base.Y + 22 - 12);
                if (c.withinLine) {
                    EXPECT_GE(y, base.Y);
                }
            }
            for (const int32_t x : {l.X1, l.X2}) {
                if (!c.withinLine) continue;
                EXPECT_GE(x, base.X);
                EXPECT_LE(x, baseRight);
            }
        }
    }
}

// The dot is a round dot about as wide as the screen's (3 screen pixels), not a speck.
TEST_F(PrintEngineTest, TheDotIsAsLargeAsOnTheScreen) {
    Preferences.ShowSubscripts = 1;
    ASSERT_TRUE(Begin());
    PrintNameRuns(job_, 300, NameDisplayRuns("Q_dot", TElementIndex::AsWritten), tkNormalText, false, 0);
    int32_t top = INT32_MAX, bottom = INT32_MIN, left = INT32_MAX, right = INT32_MIN;
    for (const PrintedLine& l : device_.lines) {
        top = std::min({top, l.Y1, l.Y2});
        bottom = std::max({bottom, l.Y1, l.Y2});
        left = std::min({left, l.X1, l.X2});
        right = std::max({right, l.X1, l.X2});
    }
    const int32_t screenDot = job_.PrintScaled(2);  // a dot of radius 1 across its middle
    EXPECT_GE(bottom - top, screenDot);
    EXPECT_GE(right - left, screenDot);
    EXPECT_LE(bottom - top, job_.PrintScaled(3));
}

}  // namespace
}  // namespace qel::test
