// The uncertainties that Uncertainty Propagation Table finds for the runs of the
// Parametric table: saved with the document (Save, the auto-save before a remote
// RUN), shown again when it is opened, and a damaged record of them refused.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/MessageIds.h"
#include "shell/DocumentFile.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/MainFrameState.h"
#include "shell/automation/AutomationHost.h"
#include "shell/macros/MacroHost.h"
#include "solver/UncertaintySettings.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "support/ParametricTableFixture.h"
#include "support/SolvedTextTest.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableAdapter.h"
#include "tables/SolveTable.h"

namespace qel::test {
namespace {

// Y = a * b with a known to 0.1 and b to 2 % of its value: dY/da = b, dY/db = a, so
// U(Y) = sqrt((0.1 b)^2 + (0.02 a b)^2), worked out here apart from the program.
struct Run {
    Extended a, b;
};
const std::vector<Run> kRuns = {{2, 3}, {4, 5}, {10, 0.5L}};
double ExpectedU(const Run& r) {
    const double a = static_cast<double>(r.a), b = static_cast<double>(r.b);
    return std::hypot(0.1 * b, 0.02 * a * b);
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

class DocumentRunUncertaintiesTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
    }
    void TearDown() override {
        SetCalculationMode(TCalculationMode::Plain);
        ResetUncertaintySettings();
        FreeTableForms();
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    static TTableForm* Table() { return TableFormOf(ParametricTableKind); }

    // Uncertainty Propagation Table over every run, as the command runs it once its
    // dialog has chosen Y and the measured a and b.
    void PropagateOverTheRuns() {
        editor_.SetText("Y = a * b\r\n");
        CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        KeepTableForm(MakeParametricTable({"a", "b", "Y"}, static_cast<int32_t>(kRuns.size())));
        for (std::size_t r = 0; r < kRuns.size(); ++r) {
            Table()->SetmyCell(ParametricTableKind, static_cast<int32_t>(r) + 1, 1, kRuns[r].a, 1);
            Table()->SetmyCell(ParametricTableKind, static_cast<int32_t>(r) + 1, 2, kRuns[r].b, 1);
        }
        Var("a")->Uncertainty = 0.1L;
        Var("b")->Uncertainty = 0.02L;
        Var("b")->UncertaintyRelative = 1;
        SetCalculationMode(TCalculationMode::UncertaintyTable);
        FirstRun = 1;
        LastRun = static_cast<int32_t>(kRuns.size());
        SetUncertaintyChoice(FindVariable("Y"), {FindVariable("a"), FindVariable("b")});
        PrepareRunUncertainties(FindVariable("Y"));
        ClearErrorState();
        RunSolveTable(editor_.Text());
        ASSERT_EQ(ErrorCode, 0) << MessageText;
    }

    // The cell's text and the uncertainty after its "±", which must be there.
    static double ShownUncertainty(int32_t run, int32_t column) {
        std::string text;
        Table()->GetMyCell(run, column, CellWantsEither, &text);
        const std::size_t pm = text.find('\xB1');
        EXPECT_NE(pm, std::string::npos) << "run " << run << " column " << column << ": " << text;
        return pm == std::string::npos ? -1 : std::stod(text.substr(pm + 1));
    }

    // The opened document shows each run's uncertainty as propagated, though no
    // propagation has run in this model.
    void ExpectTheRunsUncertainties() {
        ASSERT_NE(Table(), nullptr);
        EXPECT_EQ(UncertaintyTableMode, 0);
        ASSERT_EQ(Table()->RunUncertainties.size(), kRuns.size());
        for (std::size_t r = 0; r < kRuns.size(); ++r) {
            SCOPED_TRACE(r + 1);
            const auto run = static_cast<int32_t>(r) + 1;
            EXPECT_NEAR(static_cast<double>(Table()->RunUncertainties[r]), ExpectedU(kRuns[r]), 1E-7);
            // Y shows its run's, a its absolute 0.1 and b its 2 %, to the shown digits.
            EXPECT_NEAR(ShownUncertainty(run, 3), ExpectedU(kRuns[r]), 0.006 * ExpectedU(kRuns[r]));
            EXPECT_NEAR(ShownUncertainty(run, 1), 0.1, 1E-9);
            EXPECT_NEAR(ShownUncertainty(run, 2), 0.02 * static_cast<double>(kRuns[r].b), 1E-9);
        }
    }

    std::string folder_;
};

TEST_F(DocumentRunUncertaintiesTest, TheRunsKeepTheirUncertaintiesThroughSaveAndOpen) {
    PropagateOverTheRuns();
    DocumentSaved = 0;
    ASSERT_TRUE(SaveDocumentFile(Path("U.QEL"), false, false));
    SetCalculationMode(TCalculationMode::Plain);
    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("U.QEL")));
    ExpectTheRunsUncertainties();
}

// The auto-save a remote RUN makes of a changed document keeps them as a save does.
TEST_F(DocumentRunUncertaintiesTest, TheAutoSaveBeforeARemoteRunKeepsThem) {
    PropagateOverTheRuns();
    HeadlessFileWindows windows;
    windows.SetDocumentFile(Path("U.QEL"));
    MacroHost macroHost(editor_);
    ShellAutomationHost host(windows, macroHost, [] {});
    DocumentSaved = 0;
    ASSERT_TRUE(host.SaveChangedDocument().ok);
    SetCalculationMode(TCalculationMode::Plain);
    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, AutoSaveFileName(Path("U.QEL"))));
    ExpectTheRunsUncertainties();
}

// The record follows the preferences, where a reader that does not know it stops:
// the file is the one saved without results, then the record.
TEST_F(DocumentRunUncertaintiesTest, TheRecordFollowsEverythingAnOlderReaderReads) {
    PropagateOverTheRuns();
    ASSERT_TRUE(SaveDocumentFile(Path("WITH.QEL"), false, false));
    const std::vector<Extended> found = Table()->RunUncertainties;
    Table()->RunUncertainties.clear();
    ASSERT_TRUE(SaveDocumentFile(Path("WITHOUT.QEL"), false, false));
    const auto with = Bytes(Path("WITH.QEL")), without = Bytes(Path("WITHOUT.QEL"));
    ASSERT_EQ(with.size(), without.size() + 4 + 4 + 10 * kRuns.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin()));
    ByteReader tail(with);
    ASSERT_TRUE(tail.Seek(without.size()));
    EXPECT_EQ(tail.I32(), static_cast<int32_t>(4 + 10 * kRuns.size()));
    EXPECT_EQ(tail.I32(), 3);  // Y is the third column
    for (const Extended u : found) EXPECT_EQ(tail.Ext(), u);
}

// A plain Solve Table solves the runs anew without propagating: no uncertainty is
// left to show or to save.
TEST_F(DocumentRunUncertaintiesTest, APlainSolveTableLeavesNoUncertaintiesBehind) {
    PropagateOverTheRuns();
    SetCalculationMode(TCalculationMode::Plain);
    ClearErrorState();
    RunSolveTable(editor_.Text());
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    std::string text;
    Table()->GetMyCell(1, 3, CellWantsEither, &text);
    EXPECT_EQ(text.find('\xB1'), std::string::npos) << text;
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), false, false));
    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("P.QEL")));
    ASSERT_NE(Table(), nullptr);
    EXPECT_TRUE(Table()->RunUncertainties.empty());
}

TEST_F(DocumentRunUncertaintiesTest, ADamagedRecordIsReportedAndTheDocumentNotRead) {
    PropagateOverTheRuns();
    ASSERT_TRUE(SaveDocumentFile(Path("U.QEL"), false, false));
    const auto good = Bytes(Path("U.QEL"));
    const std::size_t record = good.size() - (4 + 4 + 10 * kRuns.size());
    struct Case {
        const char* what;
        std::size_t at;   // byte changed (from the record's start), or the bytes kept
        int32_t value;    // the int32 written there; -1 with cut: the file cut
        bool cut;
    };
    const Case cases[] = {
        {"cut inside the values", 4 + 4 + 10, 0, true},
        {"cut inside its length", 2, 0, true},
        {"a length beyond the file", 0, 4 + 4 + 10 * 4, false},
        {"a length no whole value", 0, 4 + 10 * 3 - 3, false},
        {"more runs than the table", 0, 0, false},  // written below: 4 runs
        {"a column beyond the table", 4, 4, false},
        {"a negative column", 4, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.cut) {
            bytes.resize(record + c.at);
        } else if (std::string(c.what) == "more runs than the table") {
            ByteWriter w;
            w.I32(4 + 10 * 4);
            w.I32(3);
            for (int i = 0; i < 4; ++i) w.Ext(0.5L);
            bytes.resize(record);
            bytes.insert(bytes.end(), w.Data().begin(), w.Data().end());
        } else {
            ByteWriter w;
            w.I32(c.value);
            std::copy(w.Data().begin(), w.Data().end(), bytes.begin() + static_cast<std::ptrdiff_t>(record + c.at));
        }
        WriteFileAtomically(Path("BAD.QEL"), bytes);
        editor_.SetText("kept = 1\r\n");
        platform_.shownBoxes.clear();
        EXPECT_FALSE(ReadDocumentFile(false, Path("BAD.QEL")));
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text,
                  "Unexpected error (the file ends too early: it was cut short or is damaged) occurred while reading " +
                      Path("BAD.QEL"));
        EXPECT_EQ(editor_.Text(), "kept = 1\r\n");
    }
    // A negative uncertainty is no uncertainty.
    std::vector<uint8_t> bytes = good;
    ByteWriter w;
    w.Ext(-0.5L);
    std::copy(w.Data().begin(), w.Data().end(), bytes.begin() + static_cast<std::ptrdiff_t>(record + 8));
    WriteFileAtomically(Path("BAD.QEL"), bytes);
    EXPECT_FALSE(ReadDocumentFile(false, Path("BAD.QEL")));
}

}  // namespace
}  // namespace qel::test
