#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "platform/FileNames.h"
#include "support/QelTest.h"

namespace qel::platform {
namespace {

TEST(FileNamesTest, WindowsNamesResolveCaseInsensitively) {
    std::string dir = test::MakeTempFolder();
    std::filesystem::create_directories(dir + "/Sub");
    std::ofstream(dir + "/Sub/Model.TXT") << "x=1";
    struct Case { std::string given, expected; };
    const Case cases[] = {
        {dir + "\\sub\\model.txt", dir + "/Sub/Model.TXT"},
        {dir + "/SUB/MODEL.TXT", dir + "/Sub/Model.TXT"},
        // A file that does not exist keeps the user's case (for new files).
        {dir + "\\sub\\New.txt", dir + "/Sub/New.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveFileName(c.given), c.expected) << c.given;
    EXPECT_TRUE(FileExists(ResolveFileName(dir + "\\SUB\\model.txt")));
    std::filesystem::remove_all(dir);
}

// A write goes to the name as written: the folders are found in any case, the file
// never; the files of the same letters beside it are named for the messages.
TEST(FileNamesTest, WritesKeepTheFileNameAsWritten) {
    std::string dir = test::MakeTempFolder();
    std::filesystem::create_directories(dir + "/Sub");
    for (const char* name : {"Model.TXT", "MODEL.txt", "model.QEL"}) std::ofstream(dir + "/Sub/" + name) << "x=1";
    struct Case { std::string given, expected; };
    const Case cases[] = {
        {dir + "\\sub\\model.txt", dir + "/Sub/model.txt"},
        {dir + "/SUB/Model.TXT", dir + "/Sub/Model.TXT"},
        {dir + "/sub/New.txt", dir + "/Sub/New.txt"},
        {"plain.txt", "plain.txt"},
        {"/root.txt", "/root.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteFileName(c.given), c.expected) << c.given;
    EXPECT_EQ(CaseVariants(dir + "/Sub/model.txt"),
              (std::vector<std::string>{dir + "/Sub/MODEL.txt", dir + "/Sub/Model.TXT"}));
    EXPECT_EQ(CaseVariants(dir + "/Sub/Model.TXT"), std::vector<std::string>{dir + "/Sub/MODEL.txt"});
    EXPECT_TRUE(CaseVariants(dir + "/Sub/model.lib").empty());
    std::filesystem::remove_all(dir);
}

TEST(FileNamesTest, FileDateOfAMissingFileIsZero) {
    EXPECT_EQ(GetFileDateTime("/nonexistent/file.qel"), 0.0);
    std::string dir = test::MakeTempFolder();
    std::ofstream(dir + "/a.txt") << "x";
    double d = GetFileDateTime(dir + "/a.txt");
    // Days since 1899-12-30: a file made now lies after 2020 (43831).
    EXPECT_GT(d, 43831.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qel::platform
