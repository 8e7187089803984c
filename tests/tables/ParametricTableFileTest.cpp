// The stored-table file of the Parametric table: its layout byte for byte, a table
// stored and retrieved, the question when it comes from another document, and files
// that are cut short or lie about their counts, which change nothing.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "support/QelTest.h"
#include "support/RecordingTableViews.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableFile.h"

namespace qel {
namespace {

// Each test starts from a real three-by-three Parametric table built in the shared globals: two
// number columns, then a string column. Tests store it in a temporary folder, then read the bytes
// back or pass the file, whole or damaged, to the retrieval. The form reads its size and variables
// from globals, so tests that alter those build or retrieve another form. ExpectTableUntouched
// compares form and globals with the values SetUp gave them, so the two must change together.
class ParametricTableFileTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // VersionString is a global shared with other tests; it is saved here and put back in
        // TearDown, so the fixed version does not leak.
        savedVersion_ = VersionString;
        VersionString = "5.213";
        folder_ = test::MakeTempFolder();
        ASSERT_NE(CreateMainModule(), nullptr);
        views_.Install();
        t_ = AddVariable("T");
        p_ = AddVariable("P");
        s_ = AddVariable("Fluid$");
        VariableAt(MainModule, s_)->IsString = 1;
        // Create is given nothing but the kind, so column variables and table size must stand in
        // the globals before it is called.
        ParametricColumnVars = {static_cast<int16_t>(t_), static_cast<int16_t>(p_), static_cast<int16_t>(s_)};
        TableRows[ParametricTableKind] = 3;
        TableCols[ParametricTableKind] = 3;
        table_ = KeepTableForm(TTableForm::Create(ParametricTableKind));
        ASSERT_NE(table_, nullptr);
        // Row r holds 300 + r as an entered value, 1.5 * r as a value not entered, and a fluid
        // name. Row 2 gives 302, 3.0 and "Air". Mixing both flags and both cell types lets a round
        // trip show that each survives.
        for (int32_t r = 1; r <= 3; ++r) {
            table_->SetmyCell(ParametricTableKind, r, 1, 300 + r, 1);
            table_->SetmyCell(-1, r, 2, 1.5L * r, 0);
            table_->SetmyCell(ParametricTableKind, r, 3, PoolString(r == 2 ? "Air" : "Water"), 1);
        }
        // A range starting at 2 differs from the 1 to 3 that a successful retrieval sets, so an
        // unwanted reset shows up.
        FirstRun = 2;
        LastRun = 3;
    }
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        VersionString = savedVersion_;
        QelTest::TearDown();
    }
    std::string Path(const std::string& name) const { return platform::JoinPath(folder_, name); }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        // The function returns a value, so a fatal ASSERT cannot be used here; after a failed read
        // the caller goes on with whatever bytes there are.
        EXPECT_TRUE(ReadWholeFile(path, bytes));
        return bytes;
    }
    void ExpectTableUntouched(const std::string& what) {
        EXPECT_EQ(TableForms[ParametricTableKind], table_) << what;
        EXPECT_EQ(TableRows[ParametricTableKind], 3) << what;
        EXPECT_EQ(TableCols[ParametricTableKind], 3) << what;
        EXPECT_EQ(ParametricColumnVars.size(), 3u) << what;
        EXPECT_EQ(FirstRun, 2) << what;
        EXPECT_EQ(LastRun, 3) << what;
        // Values is indexed by run number from 1, so index 3 is the last run: 300 + 3 = 303.
        EXPECT_EQ(table_->Columns[0].Values[3], 303) << what;
    }
    std::string folder_, savedVersion_;
    int32_t t_ = 0, p_ = 0, s_ = 0;
    TTableForm* table_ = nullptr;
    test::RecordingTableViews views_;
};

TEST_F(ParametricTableFileTest, TheFileHoldsVersionDocumentPlaceSectionAndTenZeros) {
    views_.rect = TTableWindowRect{10, 20, 300, 200};
    ASSERT_TRUE(StoreTable(*table_, Path("t.par"), "/home/user/Models/Heater.qel")) << MessageText;
    const std::vector<uint8_t> bytes = Bytes(Path("t.par"));
    ByteWriter section;
    WriteTableSection(section, table_->MakeSection());
    // A short string takes its length byte plus its full capacity, whatever the text: 15 + 1 and
    // 255 + 1. Four 32-bit window numbers make 16, and the ten closing zeros 40.
    ASSERT_EQ(bytes.size(), 16 + 256 + 16 + section.Size() + 40);
    ByteReader in(bytes);
    EXPECT_EQ(in.ShortString(15), VersionString);
    // The folder is dropped and the name upper-cased before it is written.
    EXPECT_EQ(in.ShortString(255), "HEATER.QEL");
    EXPECT_EQ(in.I32(), 10);
    EXPECT_EQ(in.I32(), 20);
    EXPECT_EQ(in.I32(), 300);
    EXPECT_EQ(in.I32(), 200);
    EXPECT_TRUE(std::equal(section.Data().begin(), section.Data().end(), bytes.begin() + 288));
    EXPECT_TRUE(std::all_of(bytes.end() - 40, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ParametricTableFileTest, ARetrievedTableIsTheStoredOneAndStoresTheSameBytes) {
    ASSERT_TRUE(StoreTable(*table_, Path("t.par"), "Heater.qel"));
    TTableWindowRect rect;
    // Folder and letter case both differ from the name given when storing, yet the documents count
    // as the same.
    std::unique_ptr<TTableForm> back = RetrieveParametricTable(Path("t.par"), "/elsewhere/HEATER.QEL", rect);
    ASSERT_NE(back, nullptr) << ErrorBoxText(ErrorCode);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << "the same document name asks nothing";
    EXPECT_EQ(TableForms[ParametricTableKind], back.get());
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 3);
    for (int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(back->Columns[0].Values[static_cast<std::size_t>(r)], 300 + r);
        EXPECT_EQ(back->Columns[0].Entered[static_cast<std::size_t>(r)], 1);
        EXPECT_EQ(back->Columns[1].Entered[static_cast<std::size_t>(r)], 0);
        std::string fluid;
        back->GetMyCell(r, 3, CellWantsString, &fluid);
        EXPECT_EQ(fluid, r == 2 ? "Air" : "Water");
    }
    // The table list already points at the form that back owns. Ownership must pass on before back
    // goes out of scope, or that entry would dangle.
    table_ = KeepTableForm(std::move(back));
    ASSERT_TRUE(StoreTable(*table_, Path("again.par"), "Heater.qel"));
    EXPECT_EQ(Bytes(Path("again.par")), Bytes(Path("t.par")));
}

TEST_F(ParametricTableFileTest, AFileFromAnotherDocumentAsksFirst) {
    ASSERT_TRUE(StoreTable(*table_, Path("t.par"), "Heater.qel"));
    struct Case {
        const char* document;
        int32_t answer;
        bool retrieved;
    } cases[] = {{"Boiler.qel", platform::mrNo, false}, {"", platform::mrNo, false}, {"Boiler.qel", platform::mrYes, true}};
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        TTableWindowRect rect;
        std::unique_ptr<TTableForm> back = RetrieveParametricTable(Path("t.par"), c.document, rect);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.document;
        EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgTableFromOtherDocument));
        EXPECT_EQ(back != nullptr, c.retrieved) << c.document;
        // Declining is a choice and not a failure, so no error code is left.
        EXPECT_EQ(ErrorCode, 0) << c.document;
        if (!c.retrieved) ExpectTableUntouched(c.document);
    }
}

TEST_F(ParametricTableFileTest, DamagedFilesGiveAMessageAndLeaveTheTableAlone) {
    ASSERT_TRUE(StoreTable(*table_, Path("t.par"), "Heater.qel"));
    const std::vector<uint8_t> good = Bytes(Path("t.par"));
    // Overwrites bytes in a copy without changing its length; the patch must fit inside the file.
    auto with = [&](std::size_t at, std::vector<uint8_t> patch) {
        std::vector<uint8_t> bytes = good;
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    const std::size_t section = 288;
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        int32_t error;
    };
    // Numbers are stored low byte first. The column count lies at 288, the rows at 288 + 18 = 306
    // and the variable at 308. So F0 7F is 32752 rows, 00 80 is -32768, 39 30 is variable 12345
    // and FF FF is -1.
    std::vector<Case> cases = {
        {"version no number", with(0, {3, 'x', '.', '1'}), ErrUnexpectedIO},
        {"no columns", with(section, {0, 0}), ErrLookupFileRead},
        // A string column: the count is negated, then a 16-byte tag; rows follow.
        {"rows beyond the bytes", with(section + 2 + 16, {0xF0, 0x7F}), ErrLookupFileRead},
        {"most negative rows", with(section + 2 + 16, {0x00, 0x80}), ErrLookupFileRead},
        {"most negative columns", with(section, {0x00, 0x80}), ErrLookupFileRead},
        {"no variable of the model", with(section + 2 + 16 + 2, {0x39, 0x30}), ErrLookupFileRead},
        {"negative variable", with(section + 2 + 16 + 2, {0xFF, 0xFF}), ErrLookupFileRead},
    };
    // The first string cell's length (6 for "Water": its length byte and text) made
    // far larger than the file.
    {
        std::vector<uint8_t> bytes = good;
        // The length fields of the string column are the last int32s before each text.
        for (std::size_t i = section; i + 4 < bytes.size() - 40; ++i) {
            if (bytes[i] == 6 && bytes[i + 1] == 0 && bytes[i + 2] == 0 && bytes[i + 3] == 0 && bytes[i + 4] == 5) {
                // Changing the first and fourth bytes turns 6 into 0x7F0000FF, still positive but
                // over two thousand million.
                bytes[i] = 0xFF;
                bytes[i + 3] = 0x7F;
                break;
            }
        }
        cases.push_back({"string length beyond the file", bytes, ErrLookupFileRead});
    }
    // Cuts start with an empty file and go up in steps of 7 through header and section. They stop
    // before the 40 closing zeros, so a file short only of those is not covered.
    for (std::size_t cut = 0; cut < good.size() - 40; cut += 7)
        cases.push_back({"cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)),
                         ErrLookupFileRead});
    for (const Case& c : cases) {
        ClearErrorState();
        ASSERT_EQ(WriteFileAtomically(Path("bad.par"), c.bytes), 0);
        TTableWindowRect rect;
        // With yes queued, a question about the document could not itself be the reason for a null
        // result.
        platform_.answers = {platform::mrYes};
        EXPECT_EQ(RetrieveParametricTable(Path("bad.par"), "Heater.qel", rect), nullptr) << c.name;
        EXPECT_EQ(ErrorCode, c.error) << c.name;
        ExpectTableUntouched(c.name);
    }
}

TEST_F(ParametricTableFileTest, ATableTooLargeForTheFileIsRefusedAndAFailedWriteReported) {
    ParametricColumnVars = {static_cast<int16_t>(t_)};
    // Row counts are signed 16-bit in the file, so 40000 exceeds the limit of 32767.
    TableRows[ParametricTableKind] = 40000;
    TableCols[ParametricTableKind] = 1;
    TTableForm* big = KeepTableForm(TTableForm::Create(ParametricTableKind));
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(StoreTable(*big, Path("big.par"), "x.qel"));
    EXPECT_EQ(ErrorCode, ErrTableTooLargeToStore);
    // The refusal must leave no partial file behind.
    EXPECT_FALSE(platform::FileExists(Path("big.par")));
    ClearErrorState();
    // Three rows fit the format, which leaves the nonexistent folder as the cause of the second
    // failure.
    TableRows[ParametricTableKind] = 3;
    EXPECT_FALSE(StoreTable(*big, Path("no folder/t.par"), "x.qel"));
    EXPECT_GT(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
