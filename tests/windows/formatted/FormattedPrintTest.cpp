// Printing the formatted view into a print job: offsets scaled to the printer, lines
// wider than the page continued below, broken only before an operator.
#include <algorithm>
#include "FormattedFixture.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "support/RecordingPrintDevice.h"
#include "windows/formatted/FormattedPrint.h"
#include "windows/formatted/FormattedView.h"
#include "windows/print/PrintJob.h"

namespace qel::test {

class FormattedPrintTest : public FormattedFixture {
protected:
    void SetUp() override {
        FormattedFixture::SetUp();
        Printing = 1;
    }
    void TearDown() override {
        if (job_.PrintJobOpen) job_.EndPrintJob();
        Printing = 0;
        TheFormattedView().Reset();
        FormattedFixture::TearDown();
    }
    const PrintedText* Printed(const std::string& text) {
        for (const PrintedText& t : device_.texts)
            if (t.Text == text) return &t;
        return nullptr;
    }
    RecordingPrintDevice device_;
    TPrintJob job_;
};

TEST_F(FormattedPrintTest, ALineWiderThanThePageIsContinuedBeforeAnOperator) {
    std::string sum = "y=a1";
    for (int i = 2; i <= 60; ++i) sum += "+a" + std::to_string(i);
    std::string text = sum + "\r\n";
    for (int i = 1; i <= 60; ++i) text += "a" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    Compile(text);
    ASSERT_TRUE(job_.BeginPrintJob(device_, "sum", 1));
    PrintFormattedEquations(job_);
    ASSERT_NE(Printed("y"), nullptr);
    EXPECT_EQ(Printed("y")->X, job_.PrintLeftMargin);
    // Continuation lines start at 4/3 of the left margin with an operator.
    std::vector<const PrintedText*> continued;
    for (const PrintedText& t : device_.texts)
        if (t.X == job_.PrintLeftMargin * 4 / 3) continued.push_back(&t);
    ASSERT_FALSE(continued.empty());
    for (const PrintedText* t : continued) EXPECT_EQ(t->Text, " + ");
    for (const PrintedText& t : device_.texts) EXPECT_LE(t.X, job_.PrintPageWidth) << t.Text;
}

TEST_F(FormattedPrintTest, DragOffsetsAreScaledToThePrinter) {
    Compile("a = 1\r\nb = 2\r\n");
    platform::RecordingSurface screen;
    TFormattedPass pass;
    pass.DrawAll = true;
    ASSERT_TRUE(TheFormattedView().Draw(screen, pass));
    const TFormatRecord& a = TheFormattedView().Records().front();
    TheFormattedView().Items()[a.Key].DX = 96;
    ASSERT_TRUE(job_.BeginPrintJob(device_, "ab", 1));
    PrintFormattedEquations(job_);
    ASSERT_NE(Printed("a"), nullptr);
    ASSERT_NE(Printed("b"), nullptr);
    EXPECT_EQ(Printed("a")->X - Printed("b")->X, job_.PrintDotsPerInch);  // 96 screen pixels are an inch
}

TEST_F(FormattedPrintTest, BlackAndWhitePrintingDrawsCommentsBlack) {
    Compile("\"a comment\"\r\na = 1\r\n");
    Preferences.PrintInColor = 0;
    ASSERT_TRUE(job_.BeginPrintJob(device_, "c", 1));
    PrintFormattedEquations(job_);
    EXPECT_EQ(device_.colours, std::vector<uint32_t>(device_.colours.size(), 0u));
}

// On paper as on the screen: complex names without the part the compiler adds, and
// the units of the last equation beside it on its line.
TEST_F(FormattedPrintTest, ComplexNamesAndTheLastUnitsPrintAsShown) {
    Preferences.ShowSubscripts = 1;
    Compile("$COMPLEX ON\r\nz = 1 + 2*i\r\nY[2] = z*3 \"[m]\"\r\n");
    ASSERT_TRUE(job_.BeginPrintJob(device_, "complex", 1));
    PrintFormattedEquations(job_);
    std::vector<std::string> texts;
    for (const PrintedText& t : device_.texts) texts.push_back(t.Text);
    const std::vector<std::string> shown = {"z", "  =  ", "1", " + ", "2", " \xB7 ", "i",
                                            "Y", "2", "  =  ", "z", " \xB7 ", "3"};
    EXPECT_NE(std::search(texts.begin(), texts.end(), shown.begin(), shown.end()), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "r"), 0) << ::testing::PrintToString(texts);
    const PrintedText* y = Printed("Y");
    const PrintedText* units = Printed("[");
    ASSERT_TRUE(y && units) << ::testing::PrintToString(texts);
    EXPECT_GT(units->X, Printed("3")->X);
    EXPECT_LT(std::abs(units->Y - y->Y), job_.PrintLineHeight) << "on the equation's line";
}

// A DUPLICATE block prints as it is shown: its statements as written, with the loop
// index, and the block's range, inside a PROCEDURE, for a CALL and in complex mode.
TEST_F(FormattedPrintTest, DuplicateBlocksPrintAsWritten) {
    Preferences.ShowSubscripts = 1;
    struct Case {
        std::string model;
        std::vector<std::string> shown;
    } cases[] = {
        {"PROCEDURE Fill(k : z)\r\n  z := 2*k\r\nEND\r\nPROCEDURE Outer(n : t)\r\n  DUPLICATE j=1,3\r\n"
         "    CALL Fill(j*n : Z[j])\r\n  END\r\n  t := Z[1] + Z[2] + Z[3]\r\nEND\r\nCALL Outer(2 : T)\r\n",
         {"Call  ", "Fill", "(", "j", " \xB7 ", "n", " : ", "Z", "j", ")", "        ", "for ", " j", " = ", "1  to  ",
          "3"}},
        {"$COMPLEX ON\r\nz = 2 + 3*i\r\nDUPLICATE k=1,3\r\n  A[k] = k*z\r\nEND\r\n",
         {"A", "k", "  =  ", "k", " \xB7 ", "z", "        ", "for ", " k", " = ", "1  to  ", "3"}},
    };
    for (const Case& c : cases) {
        ClearCompiledCode();
        Compile(c.model);
        device_.texts.clear();
        ASSERT_TRUE(job_.BeginPrintJob(device_, "duplicate", 1));
        PrintFormattedEquations(job_);
        job_.EndPrintJob();
        std::vector<std::string> texts;
        for (const PrintedText& t : device_.texts) texts.push_back(t.Text);
        EXPECT_NE(std::search(texts.begin(), texts.end(), c.shown.begin(), c.shown.end()), texts.end())
            << c.model << ::testing::PrintToString(texts);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "for "), 1) << c.model << ::testing::PrintToString(texts);
    }
}

// An equation the end of a page pushes onto the next takes its units with it: every
// equation's units are printed on its page, beside it, and nothing is left at the
// foot of the page before.
TEST_F(FormattedPrintTest, AnEquationPushedToTheNextPageTakesItsUnits) {
    std::string text;
    std::vector<std::string> names;
    for (int i = 1; i <= 240; ++i) {
        const std::string name = (i % 4 ? "x" : "z") + std::to_string(i);
        names.push_back(name);
        text += name + (i % 4 ? " = " + std::to_string(i) + "*2.5" : " = x" + std::to_string(i - 1) + "/(3 + " +
                                                                          std::to_string(i) + ")");
        text += " \"[m]\"\r\n";
    }
    Compile(text);
    ASSERT_TRUE(job_.BeginPrintJob(device_, "long", 1));
    PrintFormattedEquations(job_);
    ASSERT_GE(device_.page, 4) << "the equations fill pages";
    std::vector<const PrintedText*> units;
    for (const PrintedText& t : device_.texts)
        if (t.Text == "[") units.push_back(&t);
    EXPECT_EQ(units.size(), names.size());
    for (const std::string& name : names) {
        const PrintedText* shown = Printed(name);
        ASSERT_NE(shown, nullptr) << name;
        const auto beside = std::find_if(units.begin(), units.end(), [&](const PrintedText* u) {
            return u->Page == shown->Page && u->X > shown->X && std::abs(u->Y - shown->Y) < 2 * job_.PrintLineHeight;
        });
        EXPECT_NE(beside, units.end()) << name << " on page " << shown->Page << " at " << shown->Y;
        if (beside != units.end()) units.erase(beside);
    }
}

}  // namespace qel::test
