// A table printed into a job: strips as wide as the page, each with its bold title,
// names and units, the strip's header again at the top of a new page, and the cells
// right-aligned in their columns.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"
#include "support/RecordingPrintDevice.h"
#include "tables/TableForm.h"
#include "tables/TablePrint.h"
#include "windows/print/PrintJob.h"

namespace qel {
namespace {

class TablePrintTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        Printing = 1;
    }
    void TearDown() override {
        if (job_.PrintJobOpen) job_.EndPrintJob();
        Printing = 0;
        table_.reset();
        QelTest::TearDown();
    }
    void MakeLookup(int32_t rows, int32_t cols) {
        TableRows[LookupTableKind] = rows;
        TableCols[LookupTableKind] = cols;
        table_ = TTableForm::Create(LookupTableKind);
        for (int32_t r = 1; r <= rows; ++r)
            for (int32_t c = 1; c <= cols; ++c) table_->SetmyCell(LookupTableKind, r, c, r * 100 + c, 1);
    }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(device_.texts.begin(), device_.texts.end(),
                                              [&](const test::PrintedText& t) { return t.Text == text; }));
    }
    const test::PrintedText* Find(const std::string& text) const {
        for (const test::PrintedText& t : device_.texts)
            if (t.Text == text) return &t;
        return nullptr;
    }
    test::RecordingPrintDevice device_;
    TPrintJob job_;
    std::unique_ptr<TTableForm> table_;
};

TEST_F(TablePrintTest, AWideTablePrintsInStripsEachWithItsBoldTitle) {
    MakeLookup(2, 40);
    ASSERT_TRUE(job_.BeginPrintJob(device_, "t", 1));
    PrintTable(job_, *table_);
    job_.EndPrintJob();
    const int strips = Count("Lookup");
    EXPECT_GE(strips, 2);
    ASSERT_NE(Find("Lookup"), nullptr);
    EXPECT_TRUE(Find("Lookup")->Font.Bold);
    // Every column printed once per row, the last one too.
    EXPECT_EQ(Count("101 "), 1);
    EXPECT_EQ(Count("240 "), 1);
    EXPECT_EQ(Count("Row 1"), strips);
}

TEST_F(TablePrintTest, ANewPageRepeatsTheStripHeader) {
    MakeLookup(300, 2);
    ASSERT_TRUE(job_.BeginPrintJob(device_, "t", 1));
    PrintTable(job_, *table_);
    job_.EndPrintJob();
    ASSERT_GE(device_.page, 3);
    for (int32_t page = 1; page < device_.page; ++page) {
        bool title = false;
        for (const test::PrintedText& t : device_.OnPage(page)) title = title || t.Text == "Lookup";
        EXPECT_TRUE(title) << "page " << page;
    }
    // The cells stand right-aligned: both rows' texts of a column end at one x.
    const test::PrintedText* a = Find("101 ");
    const test::PrintedText* b = Find("30001 ");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->X + 10 * 4, b->X + 10 * 6);
}

TEST_F(TablePrintTest, PrintSelectionPrintsOnlyTheSelectedCells) {
    MakeLookup(5, 4);
    ASSERT_TRUE(job_.BeginPrintJob(device_, "t", 1));
    const TGridRect selection{2, 3, 3, 4};  // columns 2..3, rows 3..4
    PrintTable(job_, *table_, &selection);
    job_.EndPrintJob();
    EXPECT_EQ(Count("302 "), 1);
    EXPECT_EQ(Count("403 "), 1);
    EXPECT_EQ(Count("301 "), 0);
    EXPECT_EQ(Count("204 "), 0);
    EXPECT_EQ(Count("Row 3"), 1);
    EXPECT_EQ(Count("Row 5"), 0);
}

// With subscripts shown, the headings print as the table window draws them: the
// parts of a name after "_" lowered and smaller, what follows "^" in units raised;
// without, as written.
TEST_F(TablePrintTest, HeadingsPrintWithTheirSubscriptsAsTheWindowShowsThem) {
    for (const uint8_t subscripts : {0, 1}) {
        Preferences.ShowSubscripts = subscripts;
        MakeLookup(1, 1);
        table_->Columns[0].Name = "T_in\r[m^3]";
        device_.texts.clear();
        ASSERT_TRUE(job_.BeginPrintJob(device_, "t", 1));
        PrintTable(job_, *table_);
        job_.EndPrintJob();
        EXPECT_EQ(Find("T_in") != nullptr, !subscripts);
        EXPECT_EQ(Find("[m^3]") != nullptr, !subscripts);
        if (!subscripts) continue;
        const test::PrintedText* base = Find("T");
        const test::PrintedText* lowered = Find("in");
        ASSERT_TRUE(base && lowered);
        EXPECT_GT(lowered->Y, base->Y);
        EXPECT_LT(lowered->Font.Height, base->Font.Height);
        EXPECT_EQ(lowered->X, base->X + 10);  // right after the base
        const test::PrintedText* m = Find("[m");
        const test::PrintedText* cube = Find("3");
        ASSERT_TRUE(m && cube);
        EXPECT_LT(cube->Y, m->Y);
        EXPECT_LT(cube->Font.Height, m->Font.Height);
    }
}

}  // namespace
}  // namespace qel
