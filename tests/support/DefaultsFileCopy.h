// A program folder of the test's own with a copy of the shipped QEL.DFT: a Store of
// the settings dialogs writes there, never into the build's program folder.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "core/base/WholeFiles.h"
#include "support/QelTest.h"

namespace qel::test {

struct DefaultsFileCopy {
    std::string folder;
    // Makes the folder and the copy; the test points the program folder at it.
    void Make() {
        folder = MakeTempFolder();
        std::filesystem::copy_file(ProgramDataFolder() + "/QEL.DFT", Path());
    }
    std::string Path() const { return folder + "/QEL.DFT"; }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(Path(), bytes)) << Path();
        return bytes;
    }
};

}  // namespace qel::test
