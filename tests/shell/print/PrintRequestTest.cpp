// A print job of the Print dialog's windows: the Formatted Equations window prints
// through the engine after the Equations window, its equations in their mathematical
// form, with the job's header on the page.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/errors/ErrorState.h"
#include "shell/print/PrintRequest.h"
#include "support/RecordingPrintDevice.h"
#include "support/SolvedTextTest.h"
#include "windows/ChildWindow.h"
#include "windows/formatted/FormattedView.h"

namespace qel::test {

class PrintJobTest : public SolvedTextTest {
protected:
    void TearDown() override {
        TheFormattedView().Reset();
        SolvedTextTest::TearDown();
    }
    RecordingPrintDevice device_;
};

TEST_F(PrintJobTest, TheFormattedEquationsPrintAfterTheEquationText) {
    editor_.SetText("x = 3\r\ny = x/2\r\n");
    TPrintRequest request;
    request.Kinds = {wkEquations, wkFormatted};
    request.Title = "pump";
    request.DocumentFile = "/models/pump.QEL";
    std::string printed;
    ASSERT_TRUE(RunPrintJob(device_, request, editor_, nullptr, printed));
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    std::vector<std::string> texts;
    for (const PrintedText& t : device_.texts) texts.push_back(t.Text);
    const auto equations = std::find(texts.begin(), texts.end(), "y = x/2");
    ASSERT_NE(equations, texts.end()) << ::testing::PrintToString(texts);
    // After the text, y, the equals sign and the stacked x over 2.
    const std::vector<std::string> formatted = {"y", "  =  ", "x", "2"};
    const auto drawn = std::search(equations, texts.end(), formatted.begin(), formatted.end());
    ASSERT_NE(drawn, texts.end()) << ::testing::PrintToString(texts);
    const PrintedText& x = device_.texts[static_cast<std::size_t>(drawn - texts.begin()) + 2];
    const PrintedText& two = device_.texts[static_cast<std::size_t>(drawn - texts.begin()) + 3];
    EXPECT_EQ(x.X, two.X);  // one over the other
    EXPECT_LT(x.Y, two.Y);
}

// The progress box's Abort is asked while a window prints, not only between windows:
// pressed during page 2 of a long Equations text, nothing is printed past that page
// (before, the whole text of many pages came out, and the Formatted window after it).
TEST_F(PrintJobTest, AbortDuringALongWindowStopsWithinThePage) {
    std::string text;
    for (int i = 1; i <= 600; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    editor_.SetText(text);
    TPrintRequest request;
    request.Kinds = {wkEquations, wkFormatted};
    request.Title = "long";
    std::string printed;
    // Whole, the text runs over more than three pages.
    ASSERT_TRUE(RunPrintJob(device_, request, editor_, nullptr, printed));
    ASSERT_GT(device_.page, 4);

    RecordingPrintDevice aborted;
    const auto pressedOnPageTwo = [&] { return aborted.page >= 2; };
    RunPrintJob(aborted, request, editor_, pressedOnPageTwo, printed);
    int32_t lastPage = 0;
    for (const PrintedText& t : aborted.texts) lastPage = std::max(lastPage, t.Page);
    EXPECT_EQ(lastPage, 2);
    EXPECT_TRUE(aborted.ended);
    // The Formatted window after it printed nothing: no stacked equals sign.
    for (const PrintedText& t : aborted.texts) EXPECT_NE(t.Text, "  =  ");
}

}  // namespace qel::test
