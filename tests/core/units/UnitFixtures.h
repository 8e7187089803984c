// Loading unit lists for the unit tests: a fixture of tests/data/units is copied into
// a fresh program folder under a differently cased name and read by LoadUnitList.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/units/ConvertInfoDialogModel.h"
#include "core/units/UnitConversion.h"
#include "core/units/UnitTable.h"
#include "support/QelTest.h"

namespace qel::test {

class UnitListTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        DisposeUnitList();
        UnitSearchBackwards = 0;
        SelectedDimension = 0;
    }
    void TearDown() override {
        DisposeUnitList();
        SelectedDimension = 0;
        QelTest::TearDown();
    }
    // Returns the program folder that now holds the fixture as "Units.txt".
    std::string LoadFixture(const std::string& fixture) {
        std::string folder = MakeTempFolder();
        std::filesystem::copy_file(std::filesystem::path(TestDataFolder()) / "units" / fixture,
                                   std::filesystem::path(folder) / "Units.txt");
        platform_.programFolder = folder;
        LoadUnitList();
        return folder;
    }
    // The same for a unit list given as its bytes.
    std::string LoadText(const std::string& bytes) {
        std::string folder = MakeTempFolder();
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        EXPECT_EQ(WriteFileAtomically(folder + "/Units.txt", data), 0);
        platform_.programFolder = folder;
        LoadUnitList();
        return folder;
    }
    void LoadShippedUnits() {
        platform_.programFolder = ProgramDataFolder();
        LoadUnitList();
    }
};

}  // namespace qel::test
