// Print of the Variable Information dialog: the titles and each shown row at their
// character columns.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/model/ModelStore.h"
#include "support/SolvedTextTest.h"
#include "support/StandInPrinters.h"
#include "windows/VariableInfo.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintTarget.h"
#include "windows/print/VarInfoPrint.h"

namespace qel {
namespace {

// The main window as far as a print asks it: the document's file.
class DocumentWindow : public MainWindowServices {
public:
    std::string DocumentFile() override { return "/tmp/flow.qel"; }
};

// Lends the program a printer set and a main window, both members of the fixture. The program
// holds only pointers to them, so TearDown must take them out before the fixture is destroyed.
class VarInfoPrintTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        platform::InstallPrinters(&printers_);
        InstallMainWindowServices(&window_);
    }
    void TearDown() override {
        // Undoes the set-up in reverse order, with the base fixture last.
        InstallMainWindowServices(nullptr);
        platform::InstallPrinters(nullptr);
        SolvedTextTest::TearDown();
    }
    test::StandInPrinters printers_;
    DocumentWindow window_;
};

TEST_F(VarInfoPrintTest, EachRowIsPrintedUnderItsTitles) {
    // The two equations with d must be solved together, giving 6 and 4. The long name has exactly
    // 20 characters, which fixes the column positions below.
    Solve(Text({"a = 3", "velocity_of_the_flow + d = 10", "velocity_of_the_flow - d = 2"}));
    ASSERT_EQ(ErrorCode, 0);
    CurrentModule = MainModule;
    VariableInfo info;
    const int32_t v = info.FindRow("velocity_of_the_flow");
    // These edits are never accepted, so the printout must come from the dialog's rows and not
    // from the variables' records.
    info.SetKind(v, FormatFixed);
    info.SetDigits(v, 2);
    info.SetUnits(v, "m/s");
    info.SetValueText(v, vcLower, "0");
    printers_.current = "Office";
    int32_t margin = 0, charWidth = 0;
    ASSERT_TRUE(RunSelectionPrintJob([&](TPrintJob& job) {
        PrintVariableInfoRows(job, info);
        // The margin and character width are known only inside the job, so they are copied out for
        // the position checks after it.
        margin = job.PrintLeftMargin;
        charWidth = job.PrintCharWidth;
    }));
    EXPECT_EQ(printers_.opened, std::vector<std::string>{""});
    EXPECT_TRUE(printers_.ended);
    EXPECT_EQ(Printing, 0);
    // n = 20 + the longest name (20 characters).
    const int32_t n = 40;
    // With n = 40, the Lower column is at character 58, that is margin + 58 * charWidth.
    auto at = [&](int32_t column) { return margin + column * charWidth; };
    // Returns the first printed piece that equals the text exactly, or null.
    auto find = [&](const std::string& text) -> const test::PrintedText* {
        for (const test::PrintedText& t : printers_.texts)
            if (t.Text == text) return &t;
        return nullptr;
    };
    // The Display cell joins kind, digits and style: "F2 N" is fixed, 2 digits, normal. An
    // automatic format has blanks in place of the digits, as in "A   N".
    const struct {
        const char* text;
        int32_t x;
    } expected[] = {{"Variable", margin}, {"Guess", at(n)},           {"Lower", at(n + 18)},
                    {"Upper", at(n + 36)},         {"Display", at(n + 54)},    {"Units", at(n + 64)},
                    {"velocity_of_the_flow", margin}, {"0.0000E+00", at(n + 18)},
                    {"F2 N", at(n + 54)},          {"m/s", at(n + 64)},        {"A   N", at(n + 54)}};
    for (const auto& e : expected) {
        const test::PrintedText* t = find(e.text);
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(t->X, e.x) << e.text;
    }
    // The row stands one line below the titles.
    EXPECT_GT(find("velocity_of_the_flow")->Y, find("Variable")->Y);
    // Pieces of one row share the same height; Y grows down the page.
    EXPECT_EQ(find("m/s")->Y, find("velocity_of_the_flow")->Y);
}

}  // namespace
}  // namespace qel
