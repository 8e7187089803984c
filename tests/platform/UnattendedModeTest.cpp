// While an unattended run lasts, no box and no file dialog reaches the screen: each
// box is reported on one line and gets the answer that goes no further, each file
// dialog is cancelled and reported, and the screen's services come back afterwards.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "platform/UnattendedMode.h"
#include "support/QelTest.h"

namespace qel::test {
namespace {

class UnattendedModeTest : public QelTest {};

TEST_F(UnattendedModeTest, BoxesAreReportedAndAnsweredAsNobodyWould) {
    const struct {
        TMessageKind kind;
        int32_t answer;
    } cases[] = {
        {mkError, platform::mrOK},          {mkInformation, platform::mrOK}, {mkWarning, platform::mrOK},
        {mkWarningOKCancel, platform::mrCancel}, {mkErrorYesNo, platform::mrNo}, {mkQuestion, platform::mrNo},
        {mkWarningYesNo, platform::mrNo},   {mkYesNoAll, platform::mrNo},
    };
    std::vector<std::string> reported;
    {
        const platform::UnattendedMode unattended([&](const std::string& text) { reported.push_back(text); });
        for (const auto& c : cases) EXPECT_EQ(ShowMessageDialog("box", c.kind, true), c.answer) << c.kind;
        // A text of several lines is one line of the report.
        ShowMessageDialog("Printer initialization failed\n\nThe file x.pdf cannot be written.\r\n", mkError, false);
        platform::FileDialogRequest request;
        request.title = "Print to PDF file";
        EXPECT_FALSE(platform::Files().SaveFile(request));
        EXPECT_FALSE(platform::Files().OpenFiles(request));
        EXPECT_TRUE(platform_.shownBoxes.empty());
        EXPECT_TRUE(platform_.fileRequests.empty());
    }
    ASSERT_EQ(reported.size(), std::size(cases) + 3);
    EXPECT_EQ(reported[0], "box");
    EXPECT_EQ(reported[std::size(cases)], "Printer initialization failed  The file x.pdf cannot be written.");
    EXPECT_EQ(reported.back(), "No file was chosen for \"Print to PDF file\": nobody is there to choose one.");
    // The run is over: the screen's boxes again.
    ShowMessageDialog("after", mkError, false);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "after");
}

}  // namespace
}  // namespace qel::test
