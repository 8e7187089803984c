// Models solved with the table functions at hand: the Lookup table of squares and
// names open, lookup files in a folder of the test's own (short.txt, four.txt and
// steam.txt), warnings off, and a Parametric table of X and Y on request.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "core/lookup/LookupFileList.h"
#include "core/settings/Settings.h"
#include "platform/FileNames.h"
#include "support/LookupTableFixture.h"
#include "support/ParametricTableFixture.h"
#include "support/SolvedTextTest.h"
#include "tables/TableForm.h"

namespace qel::test {

class TableFunctionsFixture : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        LookupSearchFolders = [this] { return std::vector<std::string>{folder_}; };
        Preferences.ShowWarnings = 0;
        lookup_ = MakeSquaresLookupTable();
        ASSERT_NE(lookup_, nullptr);
        std::ofstream(platform::JoinPath(folder_, "short.txt"), std::ios::binary)
            << "3 2\r\n1 10\r\n2 20\r\n3 40\r\n";
        std::ofstream(platform::JoinPath(folder_, "four.txt"), std::ios::binary)
            << "4 2\r\n1 1\r\n2 8\r\n3 27\r\n4 64\r\n";
        std::ofstream(platform::JoinPath(folder_, "steam.txt"), std::ios::binary)
            << "-1 -2\r\nF2 Temperature [C]\r\nE3 Pressure\r\n10 1.2\r\n20 2.3\r\n30 4.2\r\n40 7.4\r\n50 12.3\r\n";
    }
    void TearDown() override {
        lookup_.reset();
        parametric_.reset();
        Preferences.ShowWarnings = 1;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    // X = 3 and 4 in rows 1 and 2, Y = 30 in row 1 (an estimate), after a model of X and Y.
    void MakeParametric() {
        Solve("X = 1\r\nY = 2\r\n");
        parametric_ = MakeParametricTable({"X", "Y"}, 2);
        ASSERT_NE(parametric_, nullptr);
        parametric_->SetmyCell(ParametricTableKind, 1, 1, 3, 1);
        parametric_->SetmyCell(ParametricTableKind, 2, 1, 4, 1);
        parametric_->SetmyCell(-1, 1, 2, 30, 0);
    }
    std::string folder_;
    std::unique_ptr<TTableForm> lookup_, parametric_;
};

}  // namespace qel::test
