// The Lookup table saved to a lookup file and opened again, in both forms, and read
// by the lookup functions.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/LookupFiles.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "support/QelTest.h"
#include "tables/LookupTableFiles.h"

namespace qel {
namespace {

class LookupTableFilesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
        TableRows[LookupTableKind] = 3;
        TableCols[LookupTableKind] = 3;
        table_ = TTableForm::Create(LookupTableKind);
        ASSERT_NE(table_, nullptr);
        table_->Columns[0].Name = "T\r[C]";
        table_->Columns[0].Format = {FormatFixed, 2};
        table_->Columns[1].Name = "P";
        table_->Columns[1].Format = {FormatExponential, 3};
        table_->Columns[2].Name = "Fluid";
        table_->Columns[2].Format = {FormatString, 0};
        const char* fluids[] = {"Water", "Dry air", "R134a"};
        for (int32_t r = 1; r <= 3; ++r) {
            table_->SetmyCell(LookupTableKind, r, 1, 10.5L * r, 1);
            if (r != 2) table_->SetmyCell(LookupTableKind, r, 2, 1.0L / 3 * r, 1);
            table_->SetmyCell(LookupTableKind, r, 3, PoolString(fluids[r - 1]), 1);
        }
    }
    void TearDown() override {
        table_.reset();
        while (LookupFiles) {
            TLookupFile* next = LookupFiles->Next;
            FreeLookupFile(LookupFiles);
            LookupFiles = next;
        }
        QelTest::TearDown();
    }
    void ExpectSameCells(TTableForm& back) {
        ASSERT_EQ(TableRows[LookupTableKind], 3);
        for (int32_t r = 1; r <= 3; ++r) {
            for (int32_t c = 1; c <= 2; ++c) {
                EXPECT_EQ(back.Columns[static_cast<std::size_t>(c - 1)].Values[static_cast<std::size_t>(r)],
                          expected_[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)])
                    << r << "," << c;
            }
        }
        std::string text;
        back.GetMyCell(2, 3, CellWantsString, &text);
        EXPECT_EQ(text, "Dry air");
        std::string name, units;
        back.HeaderInfo(1, name, units);
        EXPECT_EQ(name, "T");
        EXPECT_EQ(units, "C");
        EXPECT_EQ(back.Columns[1].Format.Kind, FormatExponential);
    }
    void Remember() {
        expected_[0] = table_->Columns[0].Values;
        expected_[1] = table_->Columns[1].Values;
    }
    std::string folder_;
    std::unique_ptr<TTableForm> table_;
    std::vector<Extended> expected_[2];
};

TEST_F(LookupTableFilesTest, BinaryFileSavesAndOpensByteForByte) {
    Remember();
    const std::string path = platform::JoinPath(folder_, "Data.lkt");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    std::vector<uint8_t> first;
    ASSERT_TRUE(ReadWholeFile(path, first));
    table_.reset();
    std::unique_ptr<TTableForm> back = OpenLookupTable(platform::JoinPath(folder_, "DATA.LKT"));
    ASSERT_NE(back, nullptr) << MessageText;
    ExpectSameCells(*back);
    EXPECT_EQ(LookupFileName, platform::JoinPath(folder_, "DATA.LKT"));
    ASSERT_TRUE(SaveLookupTable(*back, path));
    std::vector<uint8_t> second;
    ASSERT_TRUE(ReadWholeFile(path, second));
    EXPECT_EQ(second, first);
}

TEST_F(LookupTableFilesTest, TextFileSavesExactValuesBlanksAndStrings) {
    Remember();
    const std::string text = LookupTableText(*table_);
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2), "3 -3\r\nF2 T [C]\r\n");
    const std::string path = platform::JoinPath(folder_, "data.txt");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    table_.reset();
    std::unique_ptr<TTableForm> back = OpenLookupTable(path);
    ASSERT_NE(back, nullptr) << MessageText;
    ExpectSameCells(*back);
    // The lookup functions read the same file.
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1) << MessageText;
    EXPECT_EQ(LookupColumnAt(file, 2)->Values[2], 1.0L);
    EXPECT_EQ(LookupColumnAt(file, 3)->IsString, 1);
}

TEST_F(LookupTableFilesTest, CommaSeparatedFileSavesValuesAndStrings) {
    Remember();
    const std::string path = platform::JoinPath(folder_, "data.csv");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::string text(bytes.begin(), bytes.end());
    // No header; every value followed by the separator.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "10.5,0.333333333333333333342,\"Water\",\r\n");
    table_.reset();
    std::unique_ptr<TTableForm> back = OpenLookupTable(path);
    ASSERT_NE(back, nullptr) << MessageText;
    for (int32_t r = 1; r <= 3; ++r) {
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(back->Columns[static_cast<std::size_t>(c)].Values[static_cast<std::size_t>(r)],
                      expected_[c][static_cast<std::size_t>(r)]);
    }
    std::string fluid;
    back->GetMyCell(2, 3, CellWantsString, &fluid);
    EXPECT_EQ(fluid, "Dry air");
}

TEST_F(LookupTableFilesTest, AFileThatCannotBeReadOpensNothing) {
    EXPECT_EQ(OpenLookupTable(platform::JoinPath(folder_, "none.lkt")), nullptr);
    EXPECT_EQ(ErrorCode, ErrLookupFileNotFound);
    EXPECT_NE(TableForms[LookupTableKind], nullptr) << "the open table stays";
}

}  // namespace
}  // namespace qel
