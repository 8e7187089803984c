// The routine libraries built for the tests (tests/externals), placed in a test's
// folder under the names a user's files would have.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "support/QelTest.h"

namespace qel::test {

// The sets of name lists the test library is built with.
enum class TestLibrary { Sound = 0, FaultyLists = 1, NoLists = 2 };

inline std::string TestLibraryFile(TestLibrary variant) {
    // Built beside the program's folder.
    const char* dir = std::getenv("QEL_TEST_LIBRARIES_DIR");
    return (dir ? std::string(dir) : BuiltProgramFolder() + "/../testlibs") + "/qel_test_routines" +
           std::to_string(static_cast<int>(variant)) + ".so";
}

// Copies the library into folder as name; returns the new file's path. A copy is a
// file of its own, so each loads as a library of its own.
inline std::string PlaceTestLibrary(TestLibrary variant, const std::string& folder, const std::string& name) {
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(TestLibraryFile(variant), target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

}  // namespace qel::test
